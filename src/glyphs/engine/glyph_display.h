// Shows one glyph on the stroke graphic of the same object.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "src/glyphs/engine/glyph.h"
#include "src/glyphs/engine/stroke_graphic.h"

namespace Orvik::GlyphRecognition {

class GlyphDisplay : public engine::Behaviour {
 public:
  const std::shared_ptr<Glyph>& glyph() const { return _glyph; }
  void SetGlyph(std::shared_ptr<Glyph> glyph);
  // Hands the glyph's strokes to the graphic, or clears it when there is no glyph; logs an
  // error when the object has no stroke graphic.
  void RebuildGlyph();

  void OnEnable() override { RebuildGlyph(); }

 private:
  std::shared_ptr<Glyph> _glyph;
  StrokeGraphic* strokeGraphic = nullptr;  // found on the same object when first needed
};

}  // namespace Orvik::GlyphRecognition
