// Keeps an object's place among its siblings while it is dragged: the place is remembered
// when the primary button goes down and given back when it is released, so an object raised
// to the top for drawing during the drag returns to its own place.
#pragma once

#include "engine/core/behaviour.h"

namespace wumblers {

class SiblingSetup : public engine::Behaviour {
 public:
  int sibling = 0;

  void Update() override;
};

}  // namespace wumblers
