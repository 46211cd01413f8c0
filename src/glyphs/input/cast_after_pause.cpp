/*
 * A finished stroke starts the countdown to Done, and newly drawn points stop it.
 */
#include "src/glyphs/input/cast_after_pause.h"

#include "src/glyphs/input/glyph_draw_input.h"

namespace Orvik::GlyphRecognition {

void CastAfterPause::Start() {
  GlyphDrawInput* input = pad.get();
  if (!input) return;
  input->OnStrokeDraw.Add(this, [this](const std::vector<StrokePtr>&) {
    // Dropping the pending call first makes the pause count from the latest stroke.
    CancelInvoke(kCast);
    Invoke(kCast, seconds, [this] {
      if (auto* writing = pad.get()) writing->Done();
    });
  });
  input->OnPointDraw.Add(this, [this](const std::vector<Vector2>& points) {
    if (!points.empty()) CancelInvoke(kCast);
  });
}

}  // namespace Orvik::GlyphRecognition
