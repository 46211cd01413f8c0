// SDL events to the runtime's platform input: the mouse's left button and the first finger
// on a touch screen are the one primary pointer; Escape and the Android back key are the
// back key. Positions are in drawable pixels (on high-DPI screens the window's coordinates
// are scaled up), origin top-left.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

union SDL_Event;

namespace engine {
class Runtime;
}

namespace engine::sdl {

class EventTranslator {
 public:
  explicit EventTranslator(Runtime& runtime) : runtime_(runtime) {}
  // Drawable pixels and window coordinates, for scaling mouse positions.
  void SetSizes(Vector2 drawablePixels, Vector2 windowSize);
  // Hands one event to the runtime. Returns true when the event asks the app to close.
  bool Handle(const SDL_Event& event);

 private:
  Vector2 FromWindow(float x, float y) const { return {x * scale_.x, y * scale_.y}; }
  Vector2 FromTouch(float x, float y) const { return {x * drawable_.x, y * drawable_.y}; }

  Runtime& runtime_;
  Vector2 drawable_{1, 1};
  Vector2 scale_{1, 1};
  bool fingerDown_ = false;
  std::int64_t finger_ = 0;
};

}  // namespace engine::sdl
