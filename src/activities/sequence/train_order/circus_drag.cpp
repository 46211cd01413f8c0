/*
 * Moves a tile with the pointer: a press on the tile arms `create`, and Update then follows the
 * mouse button until its release. CircusNumberSlot may change the tile's parent and `oldPos` in
 * the middle of a drag, and the release uses whatever they are by then.
 */
#include "src/activities/sequence/train_order/circus_drag.h"

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "src/shell/question_set.h"

namespace wumblers {

void CircusDrag::OnCreate() {
  col = ParentArea();
  create = false;
}

void CircusDrag::OnPointerDown(const engine::PointerEventData&) { create = true; }

void CircusDrag::Update() {
  if (!create) return;
  // This holds in the frame of the press, so OnPointerDown has to arrive before Update in that
  // frame.
  if (engine::Input::GetMouseButtonDown(0)) {
    oldPos = gameObject().localPosition();
    gameObject().SetAsLastSibling();
    if (engine::BoxTrigger* area = col.get()) area->SetEnabled(false);
    if (!clip.empty()) PlaySFX(clip.at(0));
  }
  if (engine::Input::GetMouseButton(0)) {
    engine::Vector2 screen = engine::Input::mousePosition();
    gameObject().SetPosition(engine::Camera::ScreenToWorldPoint({screen.x, screen.y, 1.0f}));
  }
  if (engine::Input::GetMouseButtonUp(0)) {
    create = false;
    // A local position, so it is read against the parent the tile has now.
    gameObject().SetLocalPosition(oldPos);
    // The parent may have changed since the pick-up, so its area is looked up again before it is
    // enabled.
    col = ParentArea();
    if (engine::BoxTrigger* area = col.get(); area && !area->enabled()) area->SetEnabled(true);
    if (clip.size() > 1) PlaySFX(clip.at(1));
  }
}

void CircusDrag::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) { QuestionSet::PlaySFX(*this, c); }

engine::BoxTrigger* CircusDrag::ParentArea() const {
  engine::GameObject* parent = gameObject().parent();
  return parent ? parent->GetComponent<engine::BoxTrigger>() : nullptr;
}

}  // namespace wumblers
