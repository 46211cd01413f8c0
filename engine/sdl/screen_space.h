// World units to screen pixels (origin top-left, y down) for the orthographic camera: the
// screen shows the canvas's height in world units from bottom to top (canvas.h), centred on
// the world origin.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/canvas.h"

namespace engine::sdl {

class ScreenSpace {
 public:
  explicit ScreenSpace(Vector2 screenPixels)
      : size_(screenPixels), pixelsPerUnit_(static_cast<float>(Camera::PixelsPerWorldUnit(screenPixels))) {}

  Vector2 ToScreen(Vector2 world) const {
    return {size_.x * 0.5f + world.x * pixelsPerUnit_, size_.y * 0.5f - world.y * pixelsPerUnit_};
  }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Vector2 size() const { return size_; }

 private:
  Vector2 size_;
  float pixelsPerUnit_;
};

}  // namespace engine::sdl
