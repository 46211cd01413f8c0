#include "src/activities/drills/counting/tray_zoom.h"

#include <functional>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "src/activities/drills/counting/show_count.h"

namespace wumblers {

namespace {

// The copy shows what the group shows: the same places active, the same pictures.
void CopyLook(const engine::GameObject& from, engine::GameObject& to) {
  to.SetActive(from.activeSelf());
  const auto* image = from.GetComponent<engine::Image>();
  if (auto* copy = to.GetComponent<engine::Image>(); image && copy) {
    copy->SetSprite(image->sprite());
    copy->SetRaycastTarget(false);
  }
  const auto* label = from.GetComponent<engine::Text>();
  if (auto* copy = to.GetComponent<engine::Text>(); label && copy) copy->SetText(label->text());
  // Children are paired by index, so both trees must come from the same template.
  for (int i = 0; i < from.childCount() && i < to.childCount(); ++i)
    CopyLook(from.GetChild(i), to.GetChild(i));
}

}  // namespace

void TrayZoom::Show(engine::GameObject& group, const engine::Prefab& prefab) {
  engine::GameObject* place = holder.get();
  if (!place) return;
  Hide();
  engine::GameObject* copy = engine::Instantiate(prefab, place);
  if (!copy) return;
  // A picture to look at, not a second group to tap.
  if (auto* button = copy->GetComponent<engine::Button>()) button->interactable = false;
  if (auto* count = copy->GetComponent<ShowCount>()) count->SetEnabled(false);
  CopyLook(group, *copy);
  copy->SetActive(true);
  copy->SetLocalPosition({0.0f, 0.0f});
  copy->SetLocalScale({kScale, kScale, 1.0f});
  engine::GameObject* grid = group.parent();
  for (const auto& shown : grid ? grid->children() : std::vector<engine::GameObjectPtr>{}) {
    if (engine::GameObject* badge = shown->FindChild("Count"); badge && badge->activeSelf()) {
      badge->SetActive(false);
      hiddenBadges_.emplace_back(badge);
    }
  }
  gameObject().SetAsLastSibling();
  gameObject().SetActive(true);
  shownSince_ = engine::Time::time();
}

void TrayZoom::Update() {
  // The time must have moved on since Show, so the press that opened the magnifier cannot close it
  // in the same frame.
  const bool pressed = engine::Input::GetMouseButtonDown(0) && engine::Time::time() > shownSince_;
  if (pressed || engine::Time::time() - shownSince_ >= kShown) Hide();
}

void TrayZoom::Hide() {
  if (engine::GameObject* place = holder.get()) {
    for (const auto& copy : place->children()) engine::Destroy(*copy);
  }
  for (const auto& hidden : hiddenBadges_)
    if (engine::GameObject* badge = hidden.get()) badge->SetActive(true);
  hiddenBadges_.clear();
  gameObject().SetActive(false);
}

}  // namespace wumblers
