/*
 * Takes in a tile that enters the rack's trigger, closing up the row first. It sets the tile's
 * parent and `oldPos`; CircusDrag moves the tile there on release.
 */
#include "src/activities/sequence/train_order/circus_number_slot.h"

#include "engine/physics2d/box_trigger.h"
#include "src/activities/sequence/train_order/circus_drag.h"
#include "src/activities/sequence/train_order/circus_setup.h"

namespace wumblers {

void CircusNumberSlot::OnTriggerEnter2D(engine::BoxTrigger& other) {
  engine::GameObject& tile = other.gameObject();
  auto* drag = tile.GetComponent<CircusDrag>();
  // A tile already in a rack is ignored, or it would be appended again.
  if (!drag || tile.GetComponentInParent<CircusNumberSlot>(true)) return;
  engine::GameObject& rack = gameObject();
  for (int k = 0; k < rack.childCount(); ++k) {
    engine::GameObject& placed = rack.GetChild(k);
    if (auto* placedDrag = placed.GetComponent<CircusDrag>()) placedDrag->oldPos = CircusSetup::RackPlace(k);
    placed.SetLocalPosition(CircusSetup::RackPlace(k));
  }
  // This is the area switched off at pick-up. On release `col` will point at the rack, so the old
  // holder is enabled here.
  if (engine::BoxTrigger* area = drag->col.get()) area->SetEnabled(true);
  // Read before SetParent: with 3 tiles in the rack, the new one gets place 3.
  drag->oldPos = CircusSetup::RackPlace(rack.childCount());
  tile.SetParent(&rack, true);
}

}  // namespace wumblers
