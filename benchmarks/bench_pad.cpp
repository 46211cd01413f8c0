// One frame of the pad's morph: the blend of a written digit into the stored one, sized and
// placed between where it was written and the origin, and the ribbon mesh rebuilt from it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "src/glyphs/engine/cap_stretch_stroke_graphic.h"
#include "src/glyphs/input/digit_reader.h"
#include "src/glyphs/input/sample_glyph_drawer.h"

namespace {

using namespace Orvik::GlyphRecognition;

// A written 4 in two strokes (the stored one, slanted and squashed as a child's hand would),
// matched by the scenes' reader.
GlyphMatchPtr WrittenFour() {
  DigitReader reader = DigitReader::Default(WUMBLERS_ASSETS_DIR);
  DigitReader::Strokes written = {
      {{-0.30f, 0.45f}, {-0.35f, 0.20f}, {-0.38f, -0.02f}, {-0.10f, -0.03f}, {0.15f, -0.02f}, {0.35f, 0.00f}},
      {{0.10f, 0.40f}, {0.08f, 0.15f}, {0.06f, -0.10f}, {0.05f, -0.30f}, {0.04f, -0.48f}}};
  GlyphMatchPtr match;
  reader.Read(reader.MakeGlyph(written), match);
  return match;
}

void BM_MorphFrame(benchmark::State& state) {
  const GlyphMatchPtr match = WrittenFour();
  if (!match) {
    state.SkipWithError("the written 4 matched nothing");
    return;
  }
  auto object = engine::GameObject::Create("Morph");
  object->SetSizeDelta({320.0f, 320.0f});
  auto& graphic = object->AddComponent<CapStretchStrokeGraphic>();
  auto& drawer = object->AddComponent<SampleGlyphDrawer>();
  drawer.drawingBounds = {-0.3f, -0.4f, 0.6f, 0.8f};
  std::vector<StrokePtr> strokes;
  float t = 0.0f;
  for (auto _ : state) {
    drawer.Blend(*match, drawer.morph(t), strokes);
    graphic.SetStrokes(strokes);
    benchmark::DoNotOptimize(graphic.mesh().vertexCount());
    t = t >= 1.0f ? 0.0f : t + SampleGlyphDrawer::step;
  }
}
BENCHMARK(BM_MorphFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
