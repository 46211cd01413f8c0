/*
 * Handles taps on the fruit. A loose picture reacts to pointer down and up, raising the shared
 * CountingSetup::counter once and showing it in the bubble. A group only plays its sound there;
 * its button calls Clicked, which counts the active places, fills the badge and then opens the
 * magnifier.
 */
#include "src/activities/drills/counting/show_count.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "src/activities/drills/counting/counting_setup.h"
#include "src/activities/drills/counting/tray_zoom.h"

namespace wumblers {

namespace {

constexpr const char* kCount = "Count";

engine::Text* BubbleLabel(engine::GameObject& picture) {
  // The search includes inactive objects because the label is filled while the bubble is still
  // hidden.
  return picture.GetChild(0).GetComponentInChildren<engine::Text>(true);
}

void ShowSprite(engine::GameObject& object, const std::shared_ptr<engine::Sprite>& sprite) {
  if (auto* image = object.GetComponent<engine::Image>()) image->SetSprite(sprite);
}

}  // namespace

bool ShowCount::IsSinglePicture() const { return gameObject().childCount() == 1; }

void ShowCount::OnPointerDown(const engine::PointerEventData&) {
  if (auto* tap = GetComponent<engine::AudioSource>()) tap->Play();
  if (!IsSinglePicture()) return;
  // A second press does not count again and shows the running count, not the picture's own number:
  // after tapping A, B and A, the bubble reads 2.
  if (!click) {
    CountingSetup::counter += 1;
    click = true;
  }
  ShowSprite(gameObject(), clicked);
  if (engine::Text* label = BubbleLabel(gameObject())) label->SetText(std::to_string(CountingSetup::counter));
  gameObject().GetChild(0).SetActive(true);
}

void ShowCount::OnPointerUp(const engine::PointerEventData&) {
  if (IsSinglePicture()) {
    if (engine::Text* label = BubbleLabel(gameObject())) label->SetText("");
    gameObject().GetChild(0).SetActive(false);
  }
  ShowSprite(gameObject(), show);
}

void ShowCount::Clicked(int x) {
  engine::GameObject& group = gameObject();
  if (group.childCount() <= 1) return;
  int sum = 0;
  for (const auto& child : group.children()) {
    // Hidden places are not part of the question, and the badge is active after an earlier tap, so
    // both are skipped.
    if (!child->activeSelf() || child->name() == kCount) continue;
    // Here the children are bars, so the count goes one level deeper: two full bars and one with 3
    // give 23.
    if (x == 10) {
      for (const auto& picture : child->children())
        if (picture->activeSelf() && picture->name() != kCount) ++sum;
    } else {
      ++sum;
    }
  }
  for (const auto& child : group.children()) {
    if (child->name() != kCount) continue;
    child->SetActive(true);
    if (child->childCount() > 0) {
      if (auto* label = child->GetChild(0).GetComponent<engine::Text>()) label->SetText(std::to_string(sum));
    }
  }
  // And a big copy of it, so the child can count its fruit.
  auto* zoom = engine::FindObjectOfType<TrayZoom>(true);
  auto* counting = engine::FindObjectOfType<CountingSetup>();
  // The template must match the group's kind, because the copy is matched to it child by child.
  if (zoom && counting) zoom->Show(group, counting->question[x == 10 ? 2 : 1]);
}

}  // namespace wumblers
