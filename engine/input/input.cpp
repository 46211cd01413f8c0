#include "engine/input/input.h"

#include "engine/core/runtime.h"

namespace engine {
namespace {

struct PointerState {
  bool held = false;
  bool down = false;  // this frame
  bool up = false;    // this frame
  bool back = false;  // this frame
  Vector2 position;
  bool textInput = false;
  std::string typed;  // this frame
};

PointerState& pointer() {
  static PointerState p;
  return p;
}

}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && pointer().down; }
bool Input::GetMouseButton(int button) { return button == 0 && pointer().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && pointer().up; }
Vector2 Input::mousePosition() { return pointer().position; }
bool Input::backKeyDown() { return pointer().back; }

void Input::BeginFrame() {
  PointerState& p = pointer();
  p.down = p.up = p.back = false;
  p.typed.clear();
}

void Input::ApplyPointer(int type, Vector2 screen) {
  PointerState& p = pointer();
  p.position = screen;
  switch (static_cast<PointerEvent::Type>(type)) {
    case PointerEvent::Type::Down:
      p.held = true;
      p.down = true;
      break;
    // A press and release within one frame leave down and up both true and held false, so a quick
    // tap isn't lost.
    case PointerEvent::Type::Up:
      p.held = false;
      p.up = true;
      break;
    case PointerEvent::Type::Move:
      break;
  }
}

void Input::ApplyBackKey() { pointer().back = true; }
void Input::ApplyText(const std::string& text) {
  if (pointer().textInput) pointer().typed += text;
}
void Input::StartTextInput() { pointer().textInput = true; }
void Input::StopTextInput() { pointer().textInput = false; }
bool Input::textInputActive() { return pointer().textInput; }
const std::string& Input::inputString() { return pointer().typed; }
void Input::Reset() { pointer() = PointerState(); }

}  // namespace engine
