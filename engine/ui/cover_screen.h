// Keeps a full-screen picture covering its parent (the canvas: the whole screen) at every
// shape, scaled evenly so that its circles stay round: the picture grows until both sides
// cover the parent, and what passes the edges of the screen is cut off, equally on both sides.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

class CoverScreen : public Behaviour {
 public:
  Vector2 artSize{1920.0f, 1080.0f};  // the picture's own shape

  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  void Fit();
};

}  // namespace engine
