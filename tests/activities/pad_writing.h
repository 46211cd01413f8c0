// Writing on a drawing pad through the pointer, as a child's finger would.
#pragma once

#include <vector>

#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "src/glyphs/engine/glyph_set_loader.h"

namespace wumblers::testing {

// The screen point of a point in a pad's normalised coordinates (one unit is the share
// `normalizedGlyphSize` of the pad's height, across as up).
inline engine::Vector2 PadScreenPoint(const engine::GameObject& pad, engine::Vector2 p,
                                      float normalizedGlyphSize = 0.8f) {
  const engine::Rect r = pad.rect();
  const float unit = r.height * normalizedGlyphSize;
  const engine::Vector2 local{r.center().x + p.x * unit, r.center().y + p.y * unit};
  const engine::Vector2 world = pad.localToWorld().MultiplyPoint(local);
  return engine::Camera::WorldToScreenPoint({world.x, world.y, 0.0f});
}

// One stroke: pressed at the first point, moved through the others, released at the last.
inline void WriteStroke(engine::testing::Harness& h, const engine::GameObject& pad,
                        const std::vector<engine::Vector2>& points) {
  h.PressScreen(PadScreenPoint(pad, points.front()));
  for (std::size_t i = 1; i < points.size(); ++i) h.MoveScreen(PadScreenPoint(pad, points[i]));
  h.ReleaseScreen(PadScreenPoint(pad, points.back()));
}

// The strokes of the first stored digit `name` with `strokes` strokes, at 90 % of its size.
inline std::vector<std::vector<engine::Vector2>> StoredDigit(const std::string& name, int strokes) {
  for (const auto& glyph : Orvik::GlyphRecognition::GlyphSetLoader::Load("glyphs/Digits")->Glyphs()) {
    if (glyph->name != name || glyph->Length() != strokes) continue;
    std::vector<std::vector<engine::Vector2>> written;
    for (const auto& stroke : *glyph) {
      auto& points = written.emplace_back();
      for (const engine::Vector2& p : *stroke) points.push_back(p * 0.9f);
    }
    return written;
  }
  return {};
}

// The strokes of the first stored digit `name`, `height` pad units high, its middle at x.
inline std::vector<std::vector<engine::Vector2>> PlacedDigit(const std::string& name, float x,
                                                             float height = 0.55f) {
  for (const auto& glyph : Orvik::GlyphRecognition::GlyphSetLoader::Load("glyphs/Digits")->Glyphs()) {
    if (glyph->name != name) continue;
    std::vector<std::vector<engine::Vector2>> written;
    for (const auto& stroke : *glyph) {
      auto& points = written.emplace_back();
      for (const engine::Vector2& p : *stroke) points.push_back({x + p.x * height, p.y * height});
    }
    return written;
  }
  return {};
}

// A number written digit beside digit, 0.45 pad units apart, each digit after a lift of
// `lift` seconds (0.2 s between the strokes of one digit).
inline void WriteNumber(engine::testing::Harness& h, const engine::GameObject& pad, const std::string& digits,
                        double lift = 0.2) {
  const float first = -0.225f * static_cast<float>(digits.size() - 1);
  for (std::size_t k = 0; k < digits.size(); ++k) {
    if (k > 0) h.StepSeconds(lift);
    bool begun = false;
    for (const auto& stroke : PlacedDigit(std::string(1, digits[k]), first + 0.45f * static_cast<float>(k))) {
      if (begun) h.StepSeconds(0.2);
      WriteStroke(h, pad, stroke);
      begun = true;
    }
  }
}

// A scribble no digit looks like, its middle at x.
inline std::vector<engine::Vector2> Scribble(float x) {
  std::vector<engine::Vector2> points;
  for (int k = 0; k < 24; ++k)
    points.push_back({x + (k % 2 == 0 ? -0.12f : 0.12f) + 0.004f * k, 0.25f - 0.02f * k});
  return points;
}

}  // namespace wumblers::testing
