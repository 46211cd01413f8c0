// Keeps a full-screen picture covering the whole canvas at every shape, scaled evenly (its
// circles stay round): the picture grows until both sides cover the canvas, and what
// passes the edges of the screen is cut off, equally on both sides.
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
