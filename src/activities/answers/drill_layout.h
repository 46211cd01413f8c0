// The layout the drills answered in a left column share: the question fills the right of the
// safe area, between the top bar and the palette, the mascot beside it.
#pragma once

#include "engine/core/math.h"

namespace wumblers {

struct DrillLayout {
  // The left column: the answer slots on top; the square below them (about 420 units) is kept
  // free for a drawing pad. Tiles dragged up from the palette to the second or third slot come
  // from below or the right, so they do not brush the first slot on the way.
  static constexpr engine::Vector2 kSlots{-445.0f, 270.0f};
  static constexpr engine::Vector2 kMascot{615.0f, -250.0f};
  // The drawing pad below the slots, wide enough for three digits side by side; its controls
  // take the palette's place while the child writes.
  static constexpr engine::Vector2 kPad{-445.0f, -45.0f};
  static constexpr engine::Vector2 kPadSize{475.0f, 380.0f};
  static constexpr engine::Vector2 kPadControls{-445.0f, -440.0f};
};

}  // namespace wumblers
