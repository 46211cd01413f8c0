// The magnifier of Counting: a tap on a group of ten or of a hundred shows a big copy of it in
// the middle of the screen, over a dimmed scene, so its fruit can be counted. The next press
// anywhere, or a few seconds, puts it away; the press itself goes on to what it was on (a key
// of the palette, the pad), so the magnifier never stands in the way.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"

namespace wumblers {

class TrayZoom : public engine::Behaviour {
 public:
  static constexpr float kScale = 2.4f;
  static constexpr float kShown = 3.0f;  // seconds before it goes by itself

  engine::Ref<engine::GameObject> holder;  // where the copy stands

  // Shows a copy of `group`, built from `prefab` (the template `group` was made from). The
  // count badges of `group` and of the groups beside it wait hidden meanwhile: the copy shows
  // its count, large, and no other count shows through the dimming beside it.
  void Show(engine::GameObject& group, const engine::Prefab& prefab);
  void Hide();
  void Update() override;

 private:
  double shownSince_ = 0.0;
  std::vector<engine::Ref<engine::GameObject>> hiddenBadges_;
};

}  // namespace wumblers
