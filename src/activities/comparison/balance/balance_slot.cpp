/*
 * Moves a tile into a mark, swapping if the mark is full. OnTriggerEnter2D passes a tile to Take
 * only while its drag's create is false. Take changes the parents, then raises trig so that
 * BalanceSetup weighs the pans.
 */
#include "src/activities/comparison/balance/balance_slot.h"

#include "engine/physics2d/box_trigger.h"
#include "src/activities/comparison/balance/balance_drag.h"
#include "src/activities/comparison/balance/balance_setup.h"

namespace wumblers {

void BalanceSlot::OnTriggerEnter2D(engine::BoxTrigger& other) {
  auto* drag = other.gameObject().GetComponent<BalanceDrag>();
  if (drag && !drag->create) Take(other.gameObject());
}

void BalanceSlot::Take(engine::GameObject& tile) {
  auto* drag = tile.GetComponent<BalanceDrag>();
  engine::GameObject& mark = gameObject();
  // Only tiles enter; a tile already resting here has nowhere to go.
  if (!drag || tile.parent() == &mark) return;
  if (mark.childCount() >= 1 && mark.tag() == tile.tag()) {
    // Reopens the drop area of the place being left.
    if (engine::BoxTrigger* home = drag->col.get()) home->SetEnabled(true);
    engine::GameObject* from = tile.parent();
    if (mark.childCount() >= 2) {
      engine::GameObject& held = mark.GetChild(1);
      auto* heldDrag = held.GetComponent<BalanceDrag>();
      held.SetParent(from, false);
      if (heldDrag) {
        // The held tile takes over the newcomer's home and old position, so oldPos of the newcomer
        // may be overwritten only afterwards.
        heldDrag->col = from ? from->GetComponent<engine::BoxTrigger>() : nullptr;
        heldDrag->oldPos = drag->oldPos;
      }
      held.SetLocalPosition(drag->oldPos);
      tile.SetParent(&mark);
    } else {
      tile.SetParent(&mark);
      // An emptied tray slot goes off, while an emptied mark stays to show its "?".
      if (from && from->name() != BalanceSetup::kMarkName) from->SetActive(false);
    }
  }
  drag->oldPos = {0.0f, BalanceSetup::RestingY(tile), 0.0f};
  if (auto* setup = engine::FindObjectOfType<BalanceSetup>()) setup->trig = true;
}

void BalanceSlot::LateUpdate() {
  engine::GameObject& mark = gameObject();
  if (mark.childCount() == 0) return;
  engine::GameObject& frame = mark.GetChild(0);
  if (frame.childCount() > 0) frame.GetChild(0).SetActive(mark.childCount() < 2);
}

}  // namespace wumblers
