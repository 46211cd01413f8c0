// The short drift of a new sphere: 0.75 s right, left, up or down, then it stands still.
#pragma once

#include "engine/core/behaviour.h"

namespace wumblers {

class SphereMov : public engine::Behaviour {
 public:
  static constexpr float kDrift = 0.75f;

  float speed = 60.0f;  // canvas units a second, set with the scene
  bool isMov = false;
  int rand = 0;  // 0 right, 1 left, 2 up, 3 down

  void OnCreate() override;
  void Update() override;
  void NotMov() { isMov = false; }
};

}  // namespace wumblers
