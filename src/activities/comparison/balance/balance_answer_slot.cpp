#include "src/activities/comparison/balance/balance_answer_slot.h"

#include "engine/physics2d/box_trigger.h"
#include "src/activities/comparison/balance/balance_drag.h"
#include "src/activities/comparison/balance/balance_setup.h"

namespace wumblers {

void BalanceAnswerSlot::OnTriggerEnter2D(engine::BoxTrigger& other) {
  engine::GameObject& tile = other.gameObject();
  auto* drag = tile.GetComponent<BalanceDrag>();
  engine::GameObject& tray = gameObject();
  if (!drag || tile.IsChildOf(tray)) return;
  for (int k = 0; k < std::min(6, tray.childCount()); ++k) {
    engine::GameObject& slot = tray.GetChild(k);
    if (slot.childCount() > 0) continue;
    if (engine::BoxTrigger* home = drag->col.get()) home->SetEnabled(true);
    tile.SetParent(&slot);
    slot.SetActive(true);
    drag->oldPos = {0.0f, BalanceSetup::RestingY(tile), 0.0f};
    if (auto* setup = engine::FindObjectOfType<BalanceSetup>()) setup->trig = true;
    return;
  }
}

}  // namespace wumblers
