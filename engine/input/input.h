// Polled input: the primary pointer (mouse or touch, one and the same), the back key, and the
// text typed on the device's keyboard while a text field asks for it.
#pragma once

#include <string>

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

  // A text field asks for the keyboard (on a phone or tablet, the on-screen one shows) until
  // it lets it go.
  static void StartTextInput();
  static void StopTextInput();
  static bool textInputActive();
  // What was typed this frame, as UTF-8: "\b" for each press of the erase key, "\n" for the
  // return key.
  static const std::string& inputString();

  // Used by the runtime at step 2 of a frame.
  static void BeginFrame();
  static void ApplyPointer(int type /* PointerEvent::Type */, Vector2 screen);
  static void ApplyBackKey();
  static void ApplyText(const std::string& text);
  static void Reset();
};

}  // namespace engine
