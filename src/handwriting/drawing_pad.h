// A drawing pad as the scenes show it: a square of paper that records strokes, the ribbons
// of the stroke under way, of the finished strokes and of the morph, and the drawing controls
// (done and wipe) that replace the number palette while the child writes. The done control
// casts what was written and, once it shows the digit read, judges it.
#pragma once

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {
class Button;
}

namespace Orvik::GlyphRecognition {

class CapStretchStrokeGraphic;
class DigitReader;
class GlyphDrawInput;
class SampleGlyphDrawer;
class SampleListener;

class DrawingPad {
 public:
  static constexpr const char* kPadName = "Pad";
  static constexpr const char* kControlsName = "Drawing";
  static constexpr float kStrokeWidth = 0.05f;  // of the ribbons' diagonal: a child's thick felt pen

  struct Pieces {
    GlyphDrawInput& pad;
    SampleListener& listener;
    SampleGlyphDrawer& drawer;
    engine::GameObject& controls;
    engine::Button& done;
    engine::Button& wipe;
  };

  // The pad, `size` canvas units, centred at `centre` under `canvas`; its controls centred at
  // `controls` (hidden until the child draws), in place of `numbers` (may be null). It reads
  // a number written digit beside digit (DigitSegmentation); a pad wider than tall gives
  // them the room, each digit read on its own as a pad of its height would read it.
  static Pieces Build(engine::GameObject& canvas, engine::Vector2 centre, engine::Vector2 size,
                      engine::Vector2 controls, engine::GameObject* numbers);

  // The reader of the scenes (their glyph sets, method and threshold), read once from the
  // assets folder of the resources, with the digits it has learned of the writer
  // (LearnedDigits); none, with the error logged, when the sets are missing.
  static std::shared_ptr<DigitReader> ScenesReader();
  // The same, without making it: none while no scene has asked for it.
  static std::shared_ptr<DigitReader> MadeScenesReader();
};

}  // namespace Orvik::GlyphRecognition
