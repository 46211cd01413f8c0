#include "engine/sdl/event_translator.h"

#include <SDL.h>

#include "engine/core/runtime.h"

namespace engine::sdl {

void EventTranslator::SetSizes(Vector2 drawablePixels, Vector2 windowSize) {
  drawable_ = drawablePixels;
  // 2560 drawable pixels over a window 1280 wide give 2, so x = 100 becomes 200; a zero window
  // size gives 1, avoiding a division by zero.
  scale_ = {windowSize.x > 0 ? drawablePixels.x / windowSize.x : 1.0f,
            windowSize.y > 0 ? drawablePixels.y / windowSize.y : 1.0f};
}

bool EventTranslator::Handle(const SDL_Event& event) {
  using Type = PointerEvent::Type;
  switch (event.type) {
    case SDL_QUIT:
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as synthetic mouse events; the finger events below carry them.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      runtime_.QueuePointer(
          {event.type == SDL_MOUSEBUTTONDOWN ? Type::Down : Type::Up,
           FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y))});
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      runtime_.QueuePointer(
          {Type::Move, FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))});
      break;
    case SDL_FINGERDOWN:
      if (fingerDown_) break;  // only the first finger is the pointer
      fingerDown_ = true;
      finger_ = event.tfinger.fingerId;
      runtime_.QueuePointer({Type::Down, FromTouch(event.tfinger.x, event.tfinger.y)});
      break;
    case SDL_FINGERMOTION:
      if (fingerDown_ && event.tfinger.fingerId == finger_)
        runtime_.QueuePointer({Type::Move, FromTouch(event.tfinger.x, event.tfinger.y)});
      break;
    case SDL_FINGERUP:
      if (fingerDown_ && event.tfinger.fingerId == finger_) {
        fingerDown_ = false;
        runtime_.QueuePointer({Type::Up, FromTouch(event.tfinger.x, event.tfinger.y)});
      }
      break;
    case SDL_KEYDOWN:
      if (!event.key.repeat && (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                event.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
        runtime_.QueueBackKey();
      if (event.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) runtime_.QueueText("\b");
      if (event.key.keysym.scancode == SDL_SCANCODE_RETURN ||
          event.key.keysym.scancode == SDL_SCANCODE_KP_ENTER)
        runtime_.QueueText("\n");
      break;
    case SDL_TEXTINPUT:
      runtime_.QueueText(event.text.text);
      break;
    default:
      break;
  }
  return false;
}

}  // namespace engine::sdl
