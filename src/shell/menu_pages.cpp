#include "src/shell/menu_pages.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/shell/ui_kit.h"

namespace wumblers {

namespace {

engine::Vector3 PointerPoint() {
  engine::Vector2 screen = engine::Input::mousePosition();
  return engine::Camera::ScreenToWorldPoint({screen.x, screen.y, 1.0f});
}

}  // namespace

void MenuPages::Update() {
  if (engine::Input::GetMouseButtonDown(0)) pressedAt_ = PointerPoint();
  if (!engine::Input::GetMouseButtonUp(0) || !pressedAt_) return;
  const engine::Vector3 from = *pressedAt_;
  const engine::Vector3 to = PointerPoint();
  pressedAt_.reset();
  const float across = to.x - from.x;
  if (std::abs(across) < kSwipe || std::abs(across) < kAcross * std::abs(to.y - from.y)) return;
  // The finger drags the page along: to the left brings the next one in.
  if (across < 0.0f) {
    Next();
  } else {
    Previous();
  }
}

void MenuPages::Show(int page) {
  const int count = static_cast<int>(pages.size());
  if (count == 0) return;
  page_ = std::clamp(page, 0, count - 1);
  for (int p = 0; p < count; ++p) {
    for (const auto& button : pages[static_cast<std::size_t>(p)]) {
      if (engine::GameObject* object = button.get()) object->SetActive(p == page_);
    }
  }
  if (engine::GameObject* arrow = previous.get()) arrow->SetActive(page_ > 0);
  if (engine::GameObject* arrow = next.get()) arrow->SetActive(page_ < count - 1);
  for (std::size_t d = 0; d < dots.size(); ++d) {
    if (engine::Image* dot = dots[d].get())
      dot->SetColor(static_cast<int>(d) == page_ ? UiKit::kInk : engine::Color::Hex(0xffffff));
  }
}

}  // namespace wumblers
