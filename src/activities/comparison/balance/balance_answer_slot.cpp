/*
 * Puts a tile into an empty slot of the tray and tells the setup that something moved. It changes
 * the tile's parent and resting position, which BalanceDrag then uses to settle it; with no empty
 * slot the tile stays where it was.
 */
#include "src/activities/comparison/balance/balance_answer_slot.h"

#include "engine/physics2d/box_trigger.h"
#include "src/activities/comparison/balance/balance_drag.h"
#include "src/activities/comparison/balance/balance_setup.h"

namespace wumblers {

void BalanceAnswerSlot::OnTriggerEnter2D(engine::BoxTrigger& other) {
  auto* drag = other.gameObject().GetComponent<BalanceDrag>();
  if (drag && !drag->create) Take(other.gameObject());
}

void BalanceAnswerSlot::Take(engine::GameObject& tile) {
  auto* drag = tile.GetComponent<BalanceDrag>();
  engine::GameObject& tray = gameObject();
  if (!drag || tile.IsChildOf(tray)) return;
  std::vector<engine::GameObject*> slots;
  // The tile's own slot is tried first; meeting it again among the children does no harm.
  if (engine::GameObject* own = drag->traySlot.get(); own && own->IsChildOf(tray)) slots.push_back(own);
  for (int k = 0; k < std::min(6, tray.childCount()); ++k) slots.push_back(&tray.GetChild(k));
  for (engine::GameObject* place : slots) {
    engine::GameObject& slot = *place;
    if (slot.childCount() > 0) continue;
    // Picking the tile up switched off the area it came from, so that place must be opened again
    // before the tile leaves it.
    if (engine::BoxTrigger* home = drag->col.get()) home->SetEnabled(true);
    tile.SetParent(&slot);
    slot.SetActive(true);
    drag->oldPos = {0.0f, BalanceSetup::RestingY(tile), 0.0f};
    if (auto* setup = engine::FindObjectOfType<BalanceSetup>()) setup->trig = true;
    return;
  }
}

}  // namespace wumblers
