// The answer entry shared by the drills: three answer slots in a row and the palette
// "Numbers" of ten digit keys along the bottom of the screen.
#pragma once

#include <array>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"

namespace wumblers {

class NumberPalette {
 public:
  static constexpr float kSlotSize = 150.0f;
  static constexpr float kSlotGap = 15.0f;
  static constexpr float kKeySize = 124.0f;
  static constexpr float kKeyPitch = 134.0f;
  static constexpr float kTileSize = 136.0f;

  using Slots = std::array<engine::GameObject*, 3>;

  // "Slot1", "Slot2" and "Slot3", hidden, in a row centred at `centre` (canvas units).
  static Slots BuildSlots(engine::GameObject& canvas, engine::Vector2 centre);
  // The palette with its keys "0" to "9", each making tiles for `slots`. Build it after the
  // slots, so a dragged tile is drawn over them.
  static engine::GameObject& BuildPalette(engine::GameObject& canvas, const Slots& slots);
  // The number tile: image, digit label, a small trigger area and a moving body.
  static engine::Prefab TileTemplate();
};

}  // namespace wumblers
