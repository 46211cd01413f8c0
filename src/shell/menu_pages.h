// The pages of the menu's activity buttons, where there are more than one page holds: one page
// on show at a time, turned by the arrows beside it or by a swipe across the screen, with a
// dot for each page under the buttons (the dot of the page on show is filled).
#pragma once

#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

namespace wumblers {

class MenuPages : public engine::Behaviour {
 public:
  // The least a finger travels across for a swipe, in world units (the view is 10.8 high),
  // and how much more across than up or down.
  static constexpr float kSwipe = 1.4f;
  static constexpr float kAcross = 1.5f;

  std::vector<std::vector<engine::Ref<engine::GameObject>>> pages;  // the buttons of each page
  engine::Ref<engine::GameObject> previous;
  engine::Ref<engine::GameObject> next;
  std::vector<engine::Ref<engine::Image>> dots;

  void Update() override;

  // Shows page `page` (from 0; kept within the pages) and hides the others.
  void Show(int page);
  void Next() { Show(page_ + 1); }
  void Previous() { Show(page_ - 1); }
  int page() const { return page_; }

 private:
  int page_ = 0;
  std::optional<engine::Vector3> pressedAt_;
};

}  // namespace wumblers
