// Buttons: a click list, a programmatic click and the current selection.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/event_system.h"

namespace engine {

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
 public:
  // Listeners called in order on every click.
  std::vector<std::function<void()>> onClick;
  void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
  bool interactable = true;
  // Runs the click list (as a tap would, though regardless of `interactable`), making this
  // button the current selection first.
  void Click();
  // The tint multiplied on the object's image while pressed.
  Color pressedTint = Color(0.85f, 0.85f, 0.85f, 1.0f);
  bool pressed() const { return pressed_; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  void RunClickList();
  void ApplyPressedTint();
  void RestoreTint();

  bool pressed_ = false;
  Color releasedColor_;
  Color tintedColor_;
};

}  // namespace engine
