// Polled input: the primary pointer (mouse or touch, one and the same) and the back key.
#pragma once

#include "engine/core/math.h"

namespace engine {

class Input {
 public:
  // Button 0 is the primary pointer; other buttons are never pressed.
  static bool GetMouseButtonDown(int button);  // went down this frame
  static bool GetMouseButton(int button);      // held
  static bool GetMouseButtonUp(int button);    // went up this frame
  static Vector2 mousePosition();              // screen pixels, origin top-left
  static bool backKeyDown();                   // Escape / Android back pressed this frame

  // Used by the runtime at step 2 of a frame.
  static void BeginFrame();
  static void ApplyPointer(int type /* PointerEvent::Type */, Vector2 screen);
  static void ApplyBackKey();
  static void Reset();
};

}  // namespace engine
