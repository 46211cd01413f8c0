// A gentle breathing of the logo's mascot, so the first screen feels alive.
#pragma once

#include "engine/core/behaviour.h"

namespace wumblers {

class LogoBounce : public engine::Behaviour {
 public:
  float amplitude = 0.04f;  // share of the size
  float period = 1.4f;      // seconds

  void Update() override;
};

}  // namespace wumblers
