/*
 * Keeps a glyph and hands its strokes to a graphic. Setting the glyph and enabling the component
 * both rebuild, and the lookup is repeated until a graphic has been found.
 */
#include "src/glyphs/engine/glyph_display.h"

#include "engine/core/log.h"

namespace Orvik::GlyphRecognition {

void GlyphDisplay::SetGlyph(std::shared_ptr<Glyph> glyph) {
  _glyph = std::move(glyph);
  RebuildGlyph();
}

void GlyphDisplay::RebuildGlyph() {
  if (!strokeGraphic) strokeGraphic = GetComponent<StrokeGraphic>();
  if (!strokeGraphic) {
    engine::Log::Error("A stroke graphic component is required to display the glyph.");
    return;
  }
  if (_glyph) {
    strokeGraphic->SetStrokes(*_glyph);
  } else {
    strokeGraphic->ClearStrokes();
    strokeGraphic->SetVerticesDirty();
  }
}

}  // namespace Orvik::GlyphRecognition
