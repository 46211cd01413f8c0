// Holds a scene's title and menu panels for the scene's buttons; it has no behaviour.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace wumblers {

class GamesManager : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> titlePanel;
  engine::Ref<engine::GameObject> menuPanel;
};

}  // namespace wumblers
