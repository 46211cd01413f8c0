// Marks a panel that the back key closes while it is open (a dialog over a scene), before
// the back key does anything else.
#pragma once

#include "engine/core/behaviour.h"

namespace wumblers {

class ClosesOnBack : public engine::Behaviour {};

}  // namespace wumblers
