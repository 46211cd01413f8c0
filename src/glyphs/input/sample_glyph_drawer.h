// The pad's display in the answering scenes: the stroke under way and the finished strokes
// as ribbons; the palette swapped for the drawing controls as soon as the child draws; an
// accepted glyph morphs from where it was written into the stored digit and fades out white,
// a refused one fades out red.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "src/glyphs/engine/glyph.h"
#include "src/glyphs/engine/glyph_match.h"

namespace engine {
struct Sprite;
}

namespace Orvik::GlyphRecognition {

class GlyphDrawInput;
class StrokeGraphic;
struct DigitCast;

// The look of a stroke display: its ribbon texture and colour.
struct StrokeMaterial {
  std::shared_ptr<engine::Sprite> texture;
  engine::Color color = engine::Color::white();
};

class SampleGlyphDrawer : public engine::Behaviour {
 public:
  // The share of a fade spent turning to its colour; the rest fades it out in that colour.
  static constexpr float kFadeTurn = 0.3f;
  static constexpr float step = 0.05f;  // seconds between two blends of the morph
  static constexpr const char* kDonePicture = "Wumblers/Wumblers__done_button";

  engine::Ref<engine::GameObject> drawingUI;  // the drawing controls, hidden until the child draws
  engine::Ref<engine::GameObject> clear;      // a control among them
  engine::Ref<engine::GameObject> target;     // the done control: an image, its child 0 a label
  engine::Ref<engine::GameObject> numbers;    // the number palette
  engine::Ref<GlyphDrawInput> glyphInput;
  engine::Ref<StrokeGraphic> targetGlyphGraphic;
  engine::Ref<StrokeGraphic> currentGlyphGraphic;
  engine::Ref<StrokeGraphic> currentStrokeGraphic;
  // Shows the refused digits of a number fading red while the others stay; when not set,
  // currentGlyphGraphic does.
  engine::Ref<StrokeGraphic> refusedGlyphGraphic;
  StrokeMaterial drawMaterial;
  StrokeMaterial morphMaterial;
  // Morph time (0 to 1) to morph progress; the default eases in and out.
  std::function<float(float)> morph = [](float t) { return t * t * (3.0f - 2.0f * t); };
  float morphDuration = 1.0f;
  float fadeOutDuration = 0.5f;
  engine::Rect drawingBounds;

  void Start() override;

  static void Set(StrokeGraphic* g, const Glyph& glyph);
  static void Set(StrokeGraphic* g, std::vector<StrokePtr> strokes);
  static void Clear(StrokeGraphic* g);
  static bool IsClear(StrokeGraphic* g);

  void OnGlyphCast(int index, const GlyphMatchPtr& match);
  void OnStrokeDraw(const std::vector<StrokePtr>& strokes);
  void OnPointDraw(const std::vector<Vector2>& points);
  // A number cast: the digits read settle where they were written (the morph's colour fading
  // out white), unless the pad keeps them written for the next cast; the refused ones fade
  // out red, each alone.
  void OnNumberCast(const std::vector<DigitCast>& digits);

  engine::Routine Morph(GlyphMatchPtr match);
  engine::Routine FadeOut(engine::Ref<StrokeGraphic> g, engine::Color targetColor);
  void GetBounds(const std::vector<StrokePtr>& strokes);
  void OnDrawingUI();

  // One frame of the morph: the blend at progress p, sized and placed from where the child
  // wrote (p = 0) to the stored glyph at the origin (p = 1), into `strokes`.
  void Blend(const GlyphMatch& match, float p, std::vector<StrokePtr>& strokes) const;

 private:
  // Stops the fade of a display that gets new strokes, and gives it back its own colour.
  void StopFade(engine::RoutineHandle& fade, StrokeGraphic* g, const StrokeMaterial& material);

  engine::RoutineHandle morphing_;
  engine::RoutineHandle targetFade_;
  engine::RoutineHandle currentFade_;
  engine::RoutineHandle refusedFade_;
};

}  // namespace Orvik::GlyphRecognition
