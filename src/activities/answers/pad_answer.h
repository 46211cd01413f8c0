// The right answer of a drill that offers the drawing pad beside the tiles.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "src/handwriting/drawing_pad.h"
#include "src/shell/gesture.h"

namespace wumblers {

// While the child writes on the drawing pad its controls stand in the palette's place: a right
// answer with tiles first wipes the pad, which brings the palette back.
inline RightAnswer PadPutAwayFirst(RightAnswer tiles) {
  return [tiles = std::move(tiles)] {
    std::vector<Gesture> gestures = tiles();
    using Orvik::GlyphRecognition::DrawingPad;
    if (!gestures.empty() && engine::FindObject(DrawingPad::kControlsName)) {
      gestures.insert(gestures.begin(),
                      Gesture{std::string("Canvas/") + DrawingPad::kControlsName + "/Wipe", ""});
    }
    return gestures;
  };
}

}  // namespace wumblers
