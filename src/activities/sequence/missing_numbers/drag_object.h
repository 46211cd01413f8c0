// A palette key of Missing numbers: a press makes a number tile with the key's digit (its
// object name) that follows the pointer until a drop area takes it. A tile let go anywhere
// else glides back into its key.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/ui/event_system.h"

namespace wumblers {

class DragObject : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  static constexpr const char* kPaletteName = "Numbers";
  static constexpr float kHomeTime = 0.25f;

  engine::Prefab draggableObject;     // the tile: hidden; its child 1 carries the label
  engine::Ref<engine::GameObject> g;  // the tile of the last press
  bool create = false;

  void OnPointerDown(const engine::PointerEventData& e) override;
  void Update() override;

 private:
  bool TileOnPalette() const;
  engine::Routine GoHome(engine::Ref<engine::GameObject> tile);
};

}  // namespace wumblers
