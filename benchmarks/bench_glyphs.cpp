// The recogniser's cost per cast: a written digit read as the scenes read it (DigitReader: the
// network, the shipped sets, the shortlist, dynamic time warping), the network alone, one matched against the
// hand-made digit set by each method, and the making of the written glyph from the pad's strokes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/resources/resources.h"
#include "src/glyphs/engine/glyph_recognition.h"
#include "src/glyphs/input/digit_reader.h"

using namespace Orvik::GlyphRecognition;

namespace {

std::shared_ptr<GlyphSet> Digits() {
  static const auto set = [] {
    std::ifstream in(std::string(WUMBLERS_ASSETS_DIR) + "/glyphs/Digits.json");
    std::stringstream text;
    text << in.rdbuf();
    return GlyphSetLoader::FromJson(text.str());
  }();
  return set;
}

// Points along a polyline, about one pad sample distance apart (a digit about 1 high).
std::vector<Vector2> PadPoints(const std::vector<Vector2>& corners) {
  std::vector<Vector2> points;
  for (std::size_t k = 0; k + 1 < corners.size(); ++k) {
    const int steps = std::max(1, static_cast<int>(Vector2::Distance(corners[k], corners[k + 1]) / 0.05f));
    for (int s = 0; s < steps; ++s)
      points.push_back(
          Vector2::Lerp(corners[k], corners[k + 1], static_cast<float>(s) / static_cast<float>(steps)));
  }
  points.push_back(corners.back());
  return points;
}

std::vector<Vector2> Arc(float cx, float cy, float r, float from, float to) {
  std::vector<Vector2> points;
  for (int k = 0; k <= 40; ++k) {
    const float a = (from + (to - from) * static_cast<float>(k) / 40.0f) * std::numbers::pi_v<float> / 180;
    points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return points;
}

// A "3" in one stroke and a "4" in two, as the pad records them.
std::vector<std::vector<Vector2>> WrittenDigit(int strokes) {
  if (strokes == 1) {
    auto upper = Arc(0.3f, 0.75f, 0.26f, 160, -90);
    auto lower = Arc(0.3f, 0.25f, 0.29f, 90, -160);
    upper.insert(upper.end(), lower.begin(), lower.end());
    return {PadPoints(upper)};
  }
  if (strokes == 3)  // a 7 with a bar: the top, the stem and the bar
    return {PadPoints({{0.05f, 0.98f}, {0.6f, 1.0f}}), PadPoints({{0.6f, 0.98f}, {0.22f, 0.0f}}),
            PadPoints({{0.2f, 0.5f}, {0.58f, 0.5f}})};
  return {PadPoints({{0.44f, 0.98f}, {0.02f, 0.32f}, {0.6f, 0.32f}}),
          PadPoints({{0.46f, 1.0f}, {0.45f, 0.0f}})};
}

GlyphPtr MakeGlyph(const std::vector<std::vector<Vector2>>& points) {
  std::vector<StrokePtr> strokes;
  for (const auto& p : points) strokes.push_back(std::make_shared<Stroke>(p));
  return Glyph::CreateGlyph(strokes, 0.05f);
}

std::shared_ptr<MatchingMethod> MakeMethod(int kind) {
  switch (kind) {
    case 0:
      return std::make_shared<SqrDistanceDTWMatchingMethod>(0.09f);
    case 1:
      return std::make_shared<SqrDTWMatchingMemoryCostMethod>(0.5f, 0.09f);
    case 2:
      return std::make_shared<SqrDistanceMatchingMethod>(0.09f);
    case 3:
      return std::make_shared<SqrMemoryMatchingMethod>(0.5f, 0.09f);
    case 4:
      return std::make_shared<LegendreMatchingMethod>(std::make_shared<LegendreSobolevSeries>(12, 1.0f),
                                                      1.6f);
    default:
      return std::make_shared<LegendreMatchingMethod>(std::make_shared<LegendreSeries>(12), 1.6f);
  }
}

// Args: method kind, stroke count of the written digit. The glyph set hands out a new copy
// of its list on every cast, as the pad reads it; the Legendre method keeps the targets'
// coefficients from the first cast on.
void BM_MultiMatch(benchmark::State& state) {
  const auto set = Digits();
  const auto glyph = MakeGlyph(WrittenDigit(static_cast<int>(state.range(1))));
  const auto method = MakeMethod(static_cast<int>(state.range(0)));
  GlyphMatchPtr best;
  method->MultiMatch(glyph, set->Glyphs(), best);
  for (auto _ : state) {
    const int index = method->MultiMatch(glyph, set->Glyphs(), best);
    benchmark::DoNotOptimize(index);
  }
  state.SetLabel(method->Name() + " -> " + (best ? best->target->name : "none"));
}
BENCHMARK(BM_MultiMatch)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1, 2}})->Unit(benchmark::kMicrosecond);

// Without the kept coefficients: a new Legendre method for every cast.
void BM_LegendreFirstCast(benchmark::State& state) {
  const auto set = Digits();
  const auto glyph = MakeGlyph(WrittenDigit(1));
  for (auto _ : state) {
    LegendreMatchingMethod method(std::make_shared<LegendreSobolevSeries>(12, 1.0f), 1.6f);
    GlyphMatchPtr best;
    benchmark::DoNotOptimize(method.MultiMatch(glyph, set->Glyphs(), best));
  }
}
BENCHMARK(BM_LegendreFirstCast)->Unit(benchmark::kMicrosecond);

DigitReader::Strokes AsPairs(const std::vector<std::vector<Vector2>>& strokes) {
  DigitReader::Strokes pairs;
  for (const auto& stroke : strokes) {
    auto& points = pairs.emplace_back();
    for (const Vector2& p : stroke) points.emplace_back(p.x, p.y);
  }
  return pairs;
}

// The scenes' reading, from the pad's points to the digit. Arg: the stroke count of the
// written digit (1: a "3", 2: a "4", 3: a "7" with a bar), or 0 for a scribble of 100,000 points, the worst a
// cast can be (the glyph holds at most Glyph::maxResampledPoints).
void BM_DigitReader(benchmark::State& state) {
  static DigitReader reader = DigitReader::Default(WUMBLERS_ASSETS_DIR);
  DigitReader::Strokes strokes;
  if (state.range(0) > 0) {
    strokes = AsPairs(WrittenDigit(static_cast<int>(state.range(0))));
  } else {
    auto& scribble = strokes.emplace_back();
    for (int k = 0; k < 100000; ++k)
      scribble.emplace_back(static_cast<float>(k % 7) * 0.1f, static_cast<float>(k % 11) * 0.1f);
  }
  DigitReading reading{};
  for (auto _ : state) {
    reading = reader.Read(strokes);
    benchmark::DoNotOptimize(reading);
  }
  state.SetLabel("read " + std::to_string(reading.digit) + (reading.accepted ? ", accepted" : ", refused") +
                 " of " + std::to_string(reader.StoredCount()) + " stored");
}
BENCHMARK(BM_DigitReader)->Arg(1)->Arg(2)->Arg(3)->Arg(0)->Unit(benchmark::kMicrosecond);

// The network's part of a reading: the picture of the strokes and the inference.
void BM_DigitNet(benchmark::State& state) {
  static const auto net =
      DigitNet::Load(std::string(WUMBLERS_ASSETS_DIR) + "/" + DigitReaderSettings::kNetFile);
  const auto glyph = MakeGlyph(WrittenDigit(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(net->Read(*glyph));
}
BENCHMARK(BM_DigitNet)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// Loading the shipped sets and listing their profiles, once per run that reads digits: from
// their JSON (0), or from the binary form the build makes (1, as the app does).
void BM_DigitReaderDefault(benchmark::State& state) {
  engine::Resources::ClearRoots();
  if (state.range(0)) engine::Resources::AddRoot(WUMBLERS_GENERATED_ASSETS_DIR);
  for (auto _ : state) benchmark::DoNotOptimize(DigitReader::Default(WUMBLERS_ASSETS_DIR));
  engine::Resources::ClearRoots();
}
BENCHMARK(BM_DigitReaderDefault)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reading the prototypes: parsing their JSON (0), or their binary form (1), which the build
// makes and the app reads.
void BM_ReadPrototypes(benchmark::State& state) {
  const std::string dir = std::string(WUMBLERS_ASSETS_DIR) + "/glyphs/DigitPrototypes.json";
  std::ifstream in(dir, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string json = text.str();
  const std::string binary = GlyphSetLoader::ToBinary(*GlyphSetLoader::FromJson(json), json);
  for (auto _ : state)
    benchmark::DoNotOptimize(state.range(0) ? GlyphSetLoader::FromBinary(binary, json)
                                            : GlyphSetLoader::FromJson(json));
}
BENCHMARK(BM_ReadPrototypes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The pad's cast: new strokes from the recorded points, normalised and resampled.
void BM_CreateGlyph(benchmark::State& state) {
  const auto points = WrittenDigit(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(MakeGlyph(points));
}
BENCHMARK(BM_CreateGlyph)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
