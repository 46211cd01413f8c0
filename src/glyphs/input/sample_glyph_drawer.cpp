/*
 * Shows the writing on a pad and plays out the result of a cast. Points and finished strokes go
 * straight to their displays, while a cast starts routines that run over later frames: Morph
 * blends an accepted glyph into the stored one and then starts FadeOut, and a refusal goes to
 * FadeOut directly. The routine handles are shared by the handlers, which stop a display's running
 * fade before giving it new strokes, since that fade would go on recolouring them and finally
 * clear them. Each stroke event also stores the bounds of the writing, from which Blend places the
 * morph.
 */
#include "src/glyphs/input/sample_glyph_drawer.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "engine/ui/graphic.h"
#include "src/glyphs/engine/stroke_graphic.h"
#include "src/glyphs/input/glyph_draw_input.h"

namespace Orvik::GlyphRecognition {

namespace {

void Apply(StrokeGraphic* g, const StrokeMaterial& material) {
  if (!g) return;
  g->SetTexture(material.texture);
  g->SetColor(material.color);
}

}  // namespace

void SampleGlyphDrawer::Start() {
  if (auto* pad = glyphInput.get()) {
    if (!pad->OnGlyphCast.OnlyOf(this))
      pad->OnGlyphCast.Add(this,
                           [this](int index, const GlyphMatchPtr& match) { OnGlyphCast(index, match); });
    if (!pad->OnStrokeDraw.OnlyOf(this))
      pad->OnStrokeDraw.Add(this, [this](const std::vector<StrokePtr>& strokes) { OnStrokeDraw(strokes); });
    if (!pad->OnPointDraw.OnlyOf(this))
      pad->OnPointDraw.Add(this, [this](const std::vector<Vector2>& points) { OnPointDraw(points); });
    if (!pad->OnNumberCast.OnlyOf(this))
      pad->OnNumberCast.Add(this, [this](const std::vector<DigitCast>& digits) { OnNumberCast(digits); });
  }
  Apply(targetGlyphGraphic.get(), morphMaterial);
  Apply(refusedGlyphGraphic.get(), drawMaterial);
  Apply(currentGlyphGraphic.get(), drawMaterial);
  Apply(currentStrokeGraphic.get(), drawMaterial);
}

void SampleGlyphDrawer::Set(StrokeGraphic* g, const Glyph& glyph) {
  if (g) g->SetStrokes(glyph);
}

void SampleGlyphDrawer::Set(StrokeGraphic* g, std::vector<StrokePtr> strokes) {
  if (g) g->SetStrokes(std::move(strokes));
}

void SampleGlyphDrawer::Clear(StrokeGraphic* g) {
  if (g) g->ClearStrokes();
}

bool SampleGlyphDrawer::IsClear(StrokeGraphic* g) { return !g || g->IsClear(); }

void SampleGlyphDrawer::OnPointDraw(const std::vector<Vector2>& points) {
  StopFade(currentFade_, currentGlyphGraphic.get(), drawMaterial);
  if (points.empty()) {
    Clear(currentStrokeGraphic.get());
  } else {
    Set(currentStrokeGraphic.get(), {std::make_shared<Stroke>(points)});
  }
  OnDrawingUI();
}

// Runs on every point event. The first one finds the controls hidden and swaps them in for the
// palette; later ones find them active and reset the done control, emptying its label and
// restoring its picture, so that an earlier reading does not stay on it during new writing.
void SampleGlyphDrawer::OnDrawingUI() {
  engine::GameObject* controls = drawingUI.get();
  if (!controls) return;
  if (controls->activeSelf()) {
    engine::GameObject* done = target.get();
    if (done && done->childCount() > 0) {
      if (auto* label = done->GetChild(0).GetComponent<engine::Text>()) label->SetText("");
      if (auto* image = done->GetComponent<engine::Image>())
        image->SetSprite(engine::Resources::LoadSprite(kDonePicture));
    }
  } else {
    controls->SetActive(true);
    if (auto* palette = numbers.get()) palette->SetActive(false);
  }
}

// Joins the bounds of all strokes into one rectangle. An empty list keeps the previous rectangle,
// because a running morph reads it again at every blend.
void SampleGlyphDrawer::GetBounds(const std::vector<StrokePtr>& strokes) {
  if (strokes.empty()) return;
  Vector2 lo = strokes.front()->Bounds().min(), hi = strokes.front()->Bounds().max();
  for (const auto& s : strokes) {
    const engine::Rect b = s->Bounds();
    lo = {std::min(lo.x, b.xMin()), std::min(lo.y, b.yMin())};
    hi = {std::max(hi.x, b.xMax()), std::max(hi.y, b.yMax())};
  }
  drawingBounds = engine::Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

void SampleGlyphDrawer::OnStrokeDraw(const std::vector<StrokePtr>& strokes) {
  StopFade(currentFade_, currentGlyphGraphic.get(), drawMaterial);
  GetBounds(strokes);
  Clear(currentStrokeGraphic.get());
  if (strokes.empty()) {
    Clear(currentGlyphGraphic.get());
  } else {
    Set(currentGlyphGraphic.get(), strokes);
  }
}

void SampleGlyphDrawer::OnGlyphCast(int /*index*/, const GlyphMatchPtr& match) {
  // The cost must be strictly below the threshold: a cost equal to it is refused, as is a null
  // match.
  if (match && match->Cost() < match->Threshold()) {
    // A morph left running would keep overwriting the target display and start a fade of its own
    // at the end.
    if (morphing_) StopRoutine(morphing_);
    StopFade(targetFade_, targetGlyphGraphic.get(), morphMaterial);
    morphing_ = StartRoutine(Morph(match));
    Clear(currentGlyphGraphic.get());
  } else {
    Clear(targetGlyphGraphic.get());
    StopFade(currentFade_, currentGlyphGraphic.get(), drawMaterial);
    currentFade_ = StartRoutine(FadeOut(currentGlyphGraphic, engine::Color(1.0f, 0.25f, 0.2f)));
  }
}

void SampleGlyphDrawer::OnNumberCast(const std::vector<DigitCast>& digits) {
  const GlyphDrawInput* pad = glyphInput.get();
  std::vector<StrokePtr> kept;
  if (pad && pad->strokeList) kept = *pad->strokeList;
  // Compares pointers, not shapes: a stroke counts as kept only if the pad's list holds that same
  // object.
  const auto isKept = [&kept](const StrokePtr& s) {
    return std::find(kept.begin(), kept.end(), s) != kept.end();
  };
  // Sorts the strokes by digit. An accepted digit whose strokes are still on the pad goes into
  // neither list and simply stays visible; an accepted one no longer there settles; a refused one
  // goes to the red fade, whether kept or not.
  std::vector<StrokePtr> settled, refused;
  for (const DigitCast& digit : digits)
    for (const StrokePtr& s : digit.strokes) {
      if (!digit.reading.accepted) {
        refused.push_back(s);
      } else if (!isKept(s)) {
        settled.push_back(s);
      }
    }
  StopFade(currentFade_, currentGlyphGraphic.get(), drawMaterial);
  if (!settled.empty()) {
    if (morphing_) StopRoutine(morphing_);
    StopFade(targetFade_, targetGlyphGraphic.get(), morphMaterial);
    Set(targetGlyphGraphic.get(), settled);
    targetFade_ = StartRoutine(FadeOut(targetGlyphGraphic, engine::Color::white()));
  }
  const engine::Color fadeRed(1.0f, 0.25f, 0.2f);
  const auto showKept = [this, &kept] {
    if (kept.empty()) {
      Clear(currentGlyphGraphic.get());
    } else {
      Set(currentGlyphGraphic.get(), kept);
    }
  };
  StrokeGraphic* red = refusedGlyphGraphic.get();
  if (!red) {
    // One display for both: the refused digits fade on the finished strokes' own.
    if (refused.empty()) {
      showKept();
    } else {
      Set(currentGlyphGraphic.get(), refused);
      currentFade_ = StartRoutine(FadeOut(currentGlyphGraphic, fadeRed));
    }
    return;
  }
  showKept();
  StopFade(refusedFade_, red, drawMaterial);
  if (refused.empty()) {
    Clear(red);
  } else {
    Set(red, refused);
    refusedFade_ = StartRoutine(FadeOut(refusedGlyphGraphic, fadeRed));
  }
}

// Size and place follow the bounds of the writing. For bounds 0.4 wide and 0.6 high, centred at
// (0.2, -0.1), p = 0 gives scale 0.6 and that centre, p = 0.5 gives 0.8 and (0.1, -0.05), and p =
// 1 gives 1 and the origin. Only t is clamped, so a morph curve that overshoots bends the shape
// but not its size or place.
void SampleGlyphDrawer::Blend(const GlyphMatch& match, float p, std::vector<StrokePtr>& strokes) const {
  match.SetLerpStrokes(p, strokes);
  const float t = std::clamp(p, 0.0f, 1.0f);
  const float s = std::max(drawingBounds.width, drawingBounds.height);
  const float k = s + (1.0f - s) * t;
  const Vector2 move = Vector2::Lerp(drawingBounds.center(), Vector2::zero(), t);
  for (const auto& stroke : strokes) {
    stroke->Scale({k, k});
    stroke->Translate(move);
  }
}

// With the defaults, step 5 is at time 0.25 and progress 0.156, and the last blend, step 19, at
// 0.95 and 0.993; the stored glyph is then set so that the morph ends exactly on it. A duration of
// 0 skips the loop, and with it the division.
engine::Routine SampleGlyphDrawer::Morph(GlyphMatchPtr match) {
  std::vector<StrokePtr> strokes;
  // Counted in whole steps, so that a duration of 1 s shows exactly 20 blends.
  for (int i = 0; i * step < morphDuration; ++i) {
    Blend(*match, morph(i * step / morphDuration), strokes);
    Set(targetGlyphGraphic.get(), strokes);
    co_await engine::WaitForSeconds(step);
  }
  if (match->target) Set(targetGlyphGraphic.get(), *match->target);
  targetFade_ = StartRoutine(FadeOut(targetGlyphGraphic, engine::Color::white()));
}

// With the default 0.5 s, the colour turns for 0.15 s, alpha then falls to 0.5 at 0.325 s and to 0
// at 0.5 s, and the strokes are cleared at 0.75 s. A duration of 0 takes the last branch, which
// avoids dividing by zero, and ends in the first pass.
engine::Routine SampleGlyphDrawer::FadeOut(engine::Ref<StrokeGraphic> g, engine::Color targetColor) {
  // First the strokes take the colour (a refusal turns plainly red), then they fade away in it.
  targetColor.a = 1.0f;
  const engine::Color from = g ? g->color() : engine::Color::white();
  const double start = engine::Time::unscaledTime();
  const float turn = fadeOutDuration * kFadeTurn;
  const float hold = fadeOutDuration * 1.5f;
  for (;;) {
    const float elapsed = static_cast<float>(engine::Time::unscaledTime() - start);
    if (auto* graphic = g.get()) {
      engine::Color colour = targetColor;
      if (elapsed < turn) {
        colour = engine::Color::Lerp(from, targetColor, elapsed / turn);
      } else if (fadeOutDuration > turn) {
        colour.a = 1.0f - std::min((elapsed - turn) / (fadeOutDuration - turn), 1.0f);
      } else {
        colour.a = 0.0f;
      }
      graphic->SetColor(colour);
    }
    if (elapsed >= hold) break;
    co_await engine::NextFrame();
  }
  if (auto* graphic = g.get()) {
    graphic->ClearStrokes();
    // Back to its own look (the material's colour), ready for the next glyph.
    graphic->SetColor(graphic == targetGlyphGraphic.get() ? morphMaterial.color : drawMaterial.color);
  }
}

// Does nothing for a fade that has ended, as FadeOut has already restored the colour. A stopped
// one never reaches that last step, so the colour, perhaps half red or half transparent, is put
// back here; the strokes are left to the caller.
void SampleGlyphDrawer::StopFade(engine::RoutineHandle& fade, StrokeGraphic* g,
                                 const StrokeMaterial& material) {
  if (!fade || fade->done) return;
  StopRoutine(fade);
  fade.reset();
  if (g) g->SetColor(material.color);
}

}  // namespace Orvik::GlyphRecognition
