/*
 * Turns the events of a drawing pad into strokes on four displays. Start subscribes to the pad;
 * point and stroke events then update the displays of the current writing at once, while a cast
 * with a match starts Morph, a routine that goes on over later frames. The static helpers of
 * SampleGlyphDrawer do the setting and clearing and skip a null display, so each of the four may
 * be left unset.
 */
#include "src/glyphs/input/glyph_drawer.h"

#include "src/glyphs/engine/stroke_graphic.h"
#include "src/glyphs/input/glyph_draw_input.h"
#include "src/glyphs/input/sample_glyph_drawer.h"

namespace Orvik::GlyphRecognition {

void GlyphDrawer::Start() {
  auto* pad = glyphInput.get();
  if (!pad) return;
  if (!pad->OnGlyphCast.OnlyOf(this))
    pad->OnGlyphCast.Add(this, [this](int index, const GlyphMatchPtr& match) { OnGlyphCast(index, match); });
  if (!pad->OnStrokeDraw.OnlyOf(this))
    pad->OnStrokeDraw.Add(this, [this](const std::vector<StrokePtr>& strokes) { OnStrokeDraw(strokes); });
  if (!pad->OnPointDraw.OnlyOf(this))
    pad->OnPointDraw.Add(this, [this](const std::vector<Vector2>& points) { OnPointDraw(points); });
}

void GlyphDrawer::OnGlyphCast(int /*index*/, const GlyphMatchPtr& match) {
  if (match) {
    StartRoutine(Morph(match));
  } else {
    SampleGlyphDrawer::Clear(targetGlyphGraphic.get());
    SampleGlyphDrawer::Clear(castedGlyphGraphic.get());
  }
  SampleGlyphDrawer::Clear(currentGlyphGraphic.get());
}

// The match is taken by value because the routine outlives the event that started it: a reference
// would dangle after the first wait.
engine::Routine GlyphDrawer::Morph(GlyphMatchPtr match) {
  SampleGlyphDrawer::Clear(castedGlyphGraphic.get());
  std::vector<StrokePtr> strokes;
  // Counted in whole steps: 25 blends, 0.04 s apart.
  for (int i = 0; i * step < 1.0f; ++i) {
    match->SetLerpStrokes(i * step, strokes);
    SampleGlyphDrawer::Set(targetGlyphGraphic.get(), strokes);
    co_await engine::WaitForSeconds(step);
  }
  if (match->target) SampleGlyphDrawer::Set(targetGlyphGraphic.get(), *match->target);
  // What the child wrote comes back beside the result only if nothing new has been drawn during
  // the morph; an unset display counts as clear.
  if (SampleGlyphDrawer::IsClear(currentStrokeGraphic.get()) &&
      SampleGlyphDrawer::IsClear(currentGlyphGraphic.get()) && match->source)
    SampleGlyphDrawer::Set(castedGlyphGraphic.get(), *match->source);
}

void GlyphDrawer::OnStrokeDraw(const std::vector<StrokePtr>& strokes) {
  SampleGlyphDrawer::Clear(currentStrokeGraphic.get());
  if (strokes.empty()) {
    SampleGlyphDrawer::Clear(currentGlyphGraphic.get());
  } else {
    SampleGlyphDrawer::Set(currentGlyphGraphic.get(), strokes);
  }
}

void GlyphDrawer::OnPointDraw(const std::vector<Vector2>& points) {
  SampleGlyphDrawer::Clear(castedGlyphGraphic.get());
  if (points.empty()) {
    SampleGlyphDrawer::Clear(currentStrokeGraphic.get());
  } else {
    SampleGlyphDrawer::Set(currentStrokeGraphic.get(), {std::make_shared<Stroke>(points)});
  }
}

}  // namespace Orvik::GlyphRecognition
