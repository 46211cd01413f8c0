// A plain display for a pad: the strokes as they are drawn, and every cast glyph morphed into
// its best match, with no threshold test and no palette.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "src/glyphs/engine/glyph_match.h"

namespace Orvik::GlyphRecognition {

class GlyphDrawInput;
class StrokeGraphic;

class GlyphDrawer : public engine::Behaviour {
 public:
  static constexpr float step = 0.04f;  // seconds, and morph progress, per step

  engine::Ref<GlyphDrawInput> glyphInput;
  engine::Ref<StrokeGraphic> targetGlyphGraphic;
  engine::Ref<StrokeGraphic> castedGlyphGraphic;
  engine::Ref<StrokeGraphic> currentGlyphGraphic;
  engine::Ref<StrokeGraphic> currentStrokeGraphic;

  void Start() override;

  void OnGlyphCast(int index, const GlyphMatchPtr& match);
  void OnStrokeDraw(const std::vector<StrokePtr>& strokes);
  void OnPointDraw(const std::vector<Vector2>& points);
  engine::Routine Morph(GlyphMatchPtr match);
};

}  // namespace Orvik::GlyphRecognition
