// The answer entry shared by the drills: three answer slots in a row and the palette
// "Numbers" of ten digit keys along the bottom of the screen.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "src/shell/gesture.h"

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
  // The palette "Numbers": a tray along the bottom of the screen with the keys "0" to "9",
  // each given its drag behaviour by `dressKey`. Build it last, so a dragged tile is drawn
  // over everything.
  static engine::GameObject& BuildTray(engine::GameObject& canvas,
                                       const std::function<void(engine::GameObject& key)>& dressKey);
  // The palette with its keys "0" to "9", each making tiles for `slots`. Build it after the
  // slots, so a dragged tile is drawn over them.
  static engine::GameObject& BuildPalette(engine::GameObject& canvas, const Slots& slots);
  // The drags that write `value` digit by digit, the most significant first: from the key of
  // each digit to its slot.
  static std::vector<Gesture> Gestures(int value);
  // The number tile: image, digit label, a small trigger area and a moving body.
  static engine::Prefab TileTemplate();
};

}  // namespace wumblers
