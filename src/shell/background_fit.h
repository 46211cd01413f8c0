// Keeps a full-screen picture covering the screen's width: wider screens than the art
// stretch it sideways, narrower ones crop its sides. Its height stays the canvas height.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace wumblers {

class BackgroundFit : public engine::Behaviour {
 public:
  engine::Vector2 artSize{1920.0f, 1080.0f};

  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  void Fit();
};

}  // namespace wumblers
