// A palette key: a press makes the next answer slot appear and creates a number tile with the
// key's digit (its object name) that follows the pointer until a slot takes it. A tile released
// anywhere else is thrown away with every tile already placed.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/ui/event_system.h"

namespace wumblers {

class AnswerSlot;

class DraggableObject : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  static constexpr const char* kPaletteName = "Numbers";

  engine::Prefab draggableObject;  // the tile: child 0 an image, child 1 the digit label
  engine::Ref<engine::GameObject> _Slot1;
  engine::Ref<engine::GameObject> _Slot2;
  engine::Ref<engine::GameObject> _Slot3;
  engine::Ref<engine::GameObject> g;  // the tile of the last press
  bool create = false;
  engine::Ref<AnswerSlot> slot;

  void OnPointerDown(const engine::PointerEventData& e) override;
  void Update() override;

  // The world point under the pointer (its screen position at depth 1).
  static engine::Vector3 PointerWorldPoint();

 private:
  void CreateTile();
  void FollowPointer();
  void Drop();
  bool TileOnPalette() const;
  // The active slot the tile is let go over, if any.
  AnswerSlot* SlotUnder(const engine::GameObject& tile) const;
  void ShowNextSlot();
  void HidePlacedSlots();
};

}  // namespace wumblers
