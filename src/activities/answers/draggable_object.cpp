/*
 * Turns a press on a key into a dragged tile by polling the mouse in Update. Creating, following
 * and dropping are tried in that order, so a new tile already follows the pointer in the frame
 * that made it. A tile counts as being dragged while its parent is the key's parent; once a slot
 * has taken it, that test fails and the key leaves it alone.
 */
#include "src/activities/answers/draggable_object.h"

#include "engine/input/input.h"
#include "engine/physics2d/box_trigger.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/activities/answers/answer_slot.h"

namespace wumblers {

void DraggableObject::OnPointerDown(const engine::PointerEventData&) { create = true; }

void DraggableObject::Update() {
  if (engine::Input::GetMouseButtonDown(0) && create) CreateTile();
  if (engine::Input::GetMouseButton(0) && TileOnPalette()) FollowPointer();
  if (engine::Input::GetMouseButtonUp(0) && TileOnPalette()) Drop();
}

engine::Vector3 DraggableObject::PointerWorldPoint() {
  engine::Vector2 screen = engine::Input::mousePosition();
  return engine::Camera::ScreenToWorldPoint({screen.x, screen.y, 1.0f});
}

void DraggableObject::CreateTile() {
  create = false;
  // The slot has to be showing before the drop, because SlotUnder skips inactive ones.
  ShowNextSlot();
  engine::Vector3 point = PointerWorldPoint();
  engine::GameObject* tile = engine::Instantiate(draggableObject, point, 0.0f);
  g = tile;
  if (!tile) return;
  tile->GetChild(1).GetComponent<engine::Text>()->SetText(gameObject().name());
  tile->SetParent(engine::FindObject(kPaletteName), false);
  // The tile is built inactive. If the move to the palette shifted it off the point, it stays
  // hidden until FollowPointer has placed it.
  if (tile->position() == point) tile->SetActive(true);
}

void DraggableObject::FollowPointer() {
  engine::Vector3 point = PointerWorldPoint();
  g->SetPosition(point);
  if (g->position() == point) g->SetActive(true);
}

void DraggableObject::Drop() {
  slot = gameObject().GetComponentInParent<AnswerSlot>();
  if (slot) return;
  // The slot it is let go over takes it; slots it only passed on the way took nothing.
  if (AnswerSlot* under = SlotUnder(*g)) {
    under->Take(*g);
    return;
  }
  HidePlacedSlots();
  engine::Destroy(g.get());
}

// The first overlap is kept unless a later slot contains the tile's middle. With slots 150 wide
// and 165 apart, Slot2 spans -75 to 75 in the row: a 60 wide trigger centred at -70 touches Slot1
// and Slot2 and goes to Slot2, while one centred at -80, in the gap, stays with Slot1.
AnswerSlot* DraggableObject::SlotUnder(const engine::GameObject& tile) const {
  const auto* area = tile.GetComponent<engine::BoxTrigger>();
  if (!area) return nullptr;
  const engine::Rect box = area->worldBox();
  AnswerSlot* best = nullptr;
  for (const auto* place : {&_Slot1, &_Slot2, &_Slot3}) {
    engine::GameObject* slotObject = place->get();
    if (!slotObject || !slotObject->activeInHierarchy()) continue;
    const auto* slotArea = slotObject->GetComponent<engine::BoxTrigger>();
    if (!slotArea || !slotArea->enabled()) continue;
    const engine::Rect slotBox = slotArea->worldBox();
    if (!slotBox.Overlaps(box)) continue;
    // Of two it overlaps, the one its middle is over.
    if (!best || slotBox.Contains(box.center())) best = slotObject->GetComponent<AnswerSlot>();
  }
  return best;
}

bool DraggableObject::TileOnPalette() const {
  engine::GameObject* tile = g.get();
  return tile && !tile->isDestroyed() && tile->parent() == gameObject().parent();
}

// With all three slots showing nothing changes, and the new tile can only replace one already
// placed.
void DraggableObject::ShowNextSlot() {
  for (const auto* next : {&_Slot1, &_Slot2, &_Slot3}) {
    if (!next->get()->activeSelf()) {
      next->get()->SetActive(true);
      return;
    }
  }
}

void DraggableObject::HidePlacedSlots() {
  if (!_Slot1->activeSelf()) return;
  _Slot1->SetActive(false);
  if (!_Slot2->activeSelf()) return;
  _Slot2->SetActive(false);
  if (_Slot3->activeSelf()) _Slot3->SetActive(false);
}

}  // namespace wumblers
