#include "src/glyphs/engine/glyph.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Orvik::GlyphRecognition {

namespace {
// The larger of two values, NaN when either is NaN (std::max would hide a NaN on one side).
float LargerOrNaN(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<float>::quiet_NaN();
  return a > b ? a : b;
}
}  // namespace

Glyph::Glyph(std::vector<std::shared_ptr<Stroke>> strokes, std::string glyphName)
    : name(std::move(glyphName)), strokes_(std::move(strokes)) {}

std::shared_ptr<Glyph> Glyph::CreateGlyph(const std::vector<std::shared_ptr<Stroke>>& strokes) {
  for (const auto& stroke : strokes)
    if (stroke)
      for (const Vector2& p : *stroke)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
          throw std::invalid_argument("Glyph: a point is not a finite number.");
  auto glyph = std::make_shared<Glyph>(strokes);
  glyph->Normalize();
  return glyph;
}

std::shared_ptr<Glyph> Glyph::CreateGlyph(const std::vector<std::shared_ptr<Stroke>>& strokes,
                                          float sampleDistance) {
  auto glyph = CreateGlyph(strokes);
  glyph->Resample(sampleDistance);
  return glyph;
}

// A stroke without points counts as the rectangle at the origin, so it pulls the joint box
// to include (0, 0). A glyph of zero extent (all points on one spot) would get an infinite
// factor and NaN points; like a NaN factor it is left centred and unscaled.
void Glyph::Normalize() {
  if (strokes_.empty()) return;
  Rect first = strokes_.front()->Bounds();
  Vector2 min = first.min();
  Vector2 max = first.max();
  for (std::size_t i = 1; i < strokes_.size(); ++i) {
    Rect r = strokes_[i]->Bounds();
    min = Vector2::Min(min, r.min());
    max = Vector2::Max(max, r.max());
  }
  const Vector2 centre = (min + max) * 0.5f;
  for (const auto& stroke : strokes_) stroke->Translate(-centre);

  const Vector2 lo = min - centre;
  const Vector2 hi = max - centre;
  const float half = LargerOrNaN(LargerOrNaN(hi.x, -lo.x), LargerOrNaN(hi.y, -lo.y));
  const float factor = 1.0f / (2.0f * half);
  if (!std::isfinite(factor)) return;
  for (const auto& stroke : strokes_) stroke->Scale({factor, factor});
}

// Each stroke gets floor(L / d) + 1 points for its length L, so the glyph holds at most
// (total length) / d + (stroke count) points. When that exceeds the bound, d becomes the
// total length over the intervals left beside the strokes' end points, a thousandth larger
// so that float rounding cannot add a point.
void Glyph::Resample(float sampleDistance) {
  if (sampleDistance < Stroke::minSampleDistance) return;
  const int intervals = maxResampledPoints - Length();
  float total = 0.0f;
  for (const auto& stroke : strokes_) total += stroke->PathLength();
  float distance = sampleDistance;
  if (intervals <= 0)
    distance = std::numeric_limits<float>::infinity();
  else if (total / sampleDistance > static_cast<float>(intervals))
    distance = total / static_cast<float>(intervals) * 1.001f;
  for (const auto& stroke : strokes_) stroke->Resample(distance);
}

bool Glyph::operator==(const Glyph& other) const {
  if (this == &other) return true;
  if (strokes_.size() != other.strokes_.size()) return false;
  for (std::size_t i = 0; i < strokes_.size(); ++i)
    if (!Stroke::Equals(strokes_[i], other.strokes_[i])) return false;
  return true;
}

bool Glyph::Equals(const std::shared_ptr<Glyph>& a, const std::shared_ptr<Glyph>& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return *a == *b;
}

}  // namespace Orvik::GlyphRecognition
