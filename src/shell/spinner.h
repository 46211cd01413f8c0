// Turns its object steadily (the loading panel's ring of dots).
#pragma once

#include "engine/core/behaviour.h"

namespace wumblers {

class Spinner : public engine::Behaviour {
 public:
  float degreesPerSecond = -240.0f;  // clockwise

  void Update() override;
};

}  // namespace wumblers
