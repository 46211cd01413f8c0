#include "engine/ui/button.h"

#include "engine/core/safe_call.h"
#include "engine/ui/graphic.h"

namespace engine {

void Button::Click() {
  // Selected first, so that listeners asking for the selection find the clicked button.
  EventSystem::SetSelectedGameObject(&gameObject());
  RunClickList();
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!interactable) return;
  EventSystem::SetSelectedGameObject(&gameObject());
  ApplyPressedTint();
}

void Button::OnPointerUp(const PointerEventData&) { RestoreTint(); }

void Button::OnPointerClick(const PointerEventData&) {
  if (interactable) RunClickList();
}

void Button::OnDisable() { RestoreTint(); }

void Button::RunClickList() {
  // A copy: listeners may add or clear listeners while the list runs.
  std::vector<std::function<void()>> listeners = onClick;
  // Outside a frame a listener may destroy this button's object (or unload its scene) at
  // once: the object, and so this button, must outlive the list.
  auto keepAlive = gameObject().shared_from_this();
  for (const auto& listener : listeners) {
    if (!listener) continue;
    CallSafely("Click listener of \"" + gameObject().name() + "\"", listener);
  }
}

void Button::ApplyPressedTint() {
  if (pressed_) return;
  pressed_ = true;
  Image* image = GetComponent<Image>();
  if (!image) return;
  releasedColor_ = image->color();
  tintedColor_ = releasedColor_ * pressedTint;
  image->SetColor(tintedColor_);
}

void Button::RestoreTint() {
  if (!pressed_) return;
  pressed_ = false;
  Image* image = GetComponent<Image>();
  // A colour set by someone else while pressed (an animation) is kept.
  if (image && image->color() == tintedColor_) image->SetColor(releasedColor_);
}

}  // namespace engine
