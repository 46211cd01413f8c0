/*
 * Moves a tile with the pointer and hands it to the place under it on release. PickUp, following
 * and Settle run from Update while `create` is set, and the trigger callbacks keep the list of
 * places touched meanwhile. On release the chosen place may change the tile's parent and `oldPos`;
 * Settle then moves the tile to `oldPos`, so a refused tile goes back to where it was picked up.
 */
#include "src/activities/comparison/balance/balance_drag.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/physics2d/box_trigger.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "src/activities/comparison/balance/balance_answer_slot.h"
#include "src/activities/comparison/balance/balance_setup.h"
#include "src/activities/comparison/balance/balance_slot.h"
#include "src/shell/question_set.h"

namespace wumblers {

namespace {

// Null for a tile in a tray slot, since the trigger belongs to the tray and not to its slots;
// callers check for that.
engine::BoxTrigger* AreaOfParent(const engine::GameObject& tile) {
  return tile.parent() ? tile.parent()->GetComponent<engine::BoxTrigger>() : nullptr;
}

}  // namespace

void BalanceDrag::Start() {
  create = false;
  col = AreaOfParent(gameObject());
  ans = engine::FindObjectOfType<engine::HorizontalLayout>();
  engine::GameObject* place = gameObject().parent();
  if (place && place->parent() && place->parent()->GetComponent<BalanceAnswerSlot>()) traySlot = place;
}

void BalanceDrag::OnTriggerEnter2D(engine::BoxTrigger& other) {
  if (!create) return;
  engine::GameObject& place = other.gameObject();
  if (place.GetComponent<BalanceSlot>() || place.GetComponent<BalanceAnswerSlot>())
    under_.emplace_back(&place);
}

void BalanceDrag::OnTriggerExit2D(engine::BoxTrigger& other) {
  // Leaving a place makes the one entered before it the last again: after entering A and then B,
  // leaving B while still over A gives the drop to A. Places that no longer exist are dropped here
  // too.
  std::erase_if(under_, [&other](const engine::Ref<engine::GameObject>& place) {
    return !place.get() || place.get() == &other.gameObject();
  });
}

void BalanceDrag::OnPointerDown(const engine::PointerEventData&) { create = true; }

void BalanceDrag::Update() {
  if (create) {
    if (engine::Input::GetMouseButtonDown(0)) PickUp();
    if (engine::Input::GetMouseButton(0)) {
      engine::Vector2 screen = engine::Input::mousePosition();
      gameObject().SetPosition(engine::Camera::ScreenToWorldPoint({screen.x, screen.y, 1.0f}));
    }
    if (engine::Input::GetMouseButtonUp(0)) Settle();
  }
  if (auto* animator = GetComponent<engine::Animator>()) {
    engine::GameObject* parent = gameObject().parent();
    // The parent does not change during a drag, so a tile lifted from a mark keeps shaking until
    // another place takes it.
    animator->SetBool("Shake", parent && parent->name() == BalanceSetup::kMarkName);
  }
}

// Needs both clips set, as `at` throws on a missing one. The ranks are read before the raise,
// since Settle puts the place and its group back by them.
void BalanceDrag::PickUp() {
  engine::GameObject& tile = gameObject();
  oldPos = tile.localPosition();
  PlaySFX(clip.at(0));
  raisedPlace_ = tile.parent();
  raisedGroup_ = tile.parent() ? tile.parent()->parent() : nullptr;
  if (engine::GameObject* place = raisedPlace_.get()) {
    placeRank_ = place->GetSiblingIndex();
    place->SetAsLastSibling();
  }
  if (engine::GameObject* group = raisedGroup_.get()) {
    groupRank_ = group->GetSiblingIndex();
    group->SetAsLastSibling();
  }
  // With the layout on, the tray slot made last in order would also be moved to the end of the
  // row.
  if (engine::HorizontalLayout* layout = ans.get()) layout->SetEnabled(false);
  // The home area is switched off so that the tile does not find its own place under it.
  if (engine::BoxTrigger* home = col.get()) home->SetEnabled(false);
}

void BalanceDrag::Settle() {
  create = false;
  // The place it is let go over takes it (and sets where it rests there).
  if (!under_.empty()) {
    if (engine::GameObject* place = under_.back().get()) {
      if (auto* mark = place->GetComponent<BalanceSlot>()) mark->Take(gameObject());
      if (auto* tray = place->GetComponent<BalanceAnswerSlot>()) tray->Take(gameObject());
    }
    under_.clear();
  }
  if (engine::HorizontalLayout* layout = ans.get()) layout->SetEnabled(true);
  // Must follow Take, which can change both the parent and `oldPos`.
  gameObject().SetLocalPosition(oldPos);
  // Read again because the parent may be a new one; the next PickUp switches off this area.
  col = AreaOfParent(gameObject());
  // The place the tile rests in takes tiles again (a swap, or this tile back after a move).
  if (engine::BoxTrigger* home = col.get()) home->SetEnabled(true);
  // Raised only to draw the tile on top: the tray and the pans keep their order.
  if (engine::GameObject* group = raisedGroup_.get()) group->SetSiblingIndex(groupRank_);
  if (engine::GameObject* place = raisedPlace_.get()) place->SetSiblingIndex(placeRank_);
  raisedPlace_.reset();
  raisedGroup_.reset();
  PlaySFX(clip.at(1));
}

void BalanceDrag::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) { QuestionSet::PlaySFX(*this, c); }

}  // namespace wumblers
