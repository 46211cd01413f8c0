#include "src/glyphs/engine/stroke.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "src/glyphs/engine/stroke_match.h"

namespace Orvik::GlyphRecognition {

Stroke::Stroke(const std::vector<Vector2>& points) : points_(points) {}

Stroke::Stroke(int pointCount) : points_(static_cast<std::size_t>(std::max(pointCount, 0))) {}

Rect Stroke::Bounds() const {
  if (points_.empty()) return {0.0f, 0.0f, 0.0f, 0.0f};
  Vector2 lo = points_.front();
  Vector2 hi = points_.front();
  for (const Vector2& p : points_) {
    lo = Vector2::Min(lo, p);
    hi = Vector2::Max(hi, p);
  }
  return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

void Stroke::Translate(Vector2 position) {
  for (Vector2& p : points_) p += position;
}

void Stroke::Scale(Vector2 scale) {
  for (Vector2& p : points_) p = Vector2::Scale(p, scale);
}

float Stroke::PathLength() const {
  float total = 0.0f;
  for (std::size_t k = 0; k + 1 < points_.size(); ++k) total += Vector2::Distance(points_[k], points_[k + 1]);
  return total;
}

// Samples at arc lengths 0, step, 2 step, ... with step = L / floor(L / d), so the spacing is
// even along the whole path, followed by the original end point. The negated comparison also
// refuses a NaN distance, whose sample count would be meaningless. A stroke without points
// has nothing to sample and stays empty. A path of infinite or NaN length (a point that is
// not finite, or coordinates so far apart that their distance overflows) has no sample count
// at all and is refused, as is one needing more samples than an int can count.
void Stroke::Resample(float sampleDistance) {
  if (!(sampleDistance >= minSampleDistance) || points_.empty()) return;
  const std::size_t n = points_.size();
  std::vector<float> len(n - 1);
  float total = 0.0f;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    len[k] = Vector2::Distance(points_[k], points_[k + 1]);
    total += len[k];
  }
  const float samples = std::floor(total / sampleDistance);
  if (!(samples < static_cast<float>(std::numeric_limits<int>::max())))
    throw std::invalid_argument("Stroke: the path is too long or not finite, it cannot be resampled.");
  const int count = static_cast<int>(samples);
  const float step = total / static_cast<float>(count);

  std::vector<Vector2> resampled(static_cast<std::size_t>(count) + 1);
  int j = 0;
  float off = 0.0f;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    while (off < len[k] && j < count) {
      resampled[static_cast<std::size_t>(j)] = Vector2::Lerp(points_[k], points_[k + 1], off / len[k]);
      off += step;
      ++j;
    }
    off -= len[k];
  }
  resampled[static_cast<std::size_t>(count)] = points_.back();
  points_ = std::move(resampled);
}

std::shared_ptr<Stroke> Stroke::Inverse() const {
  auto inverse = std::make_shared<Stroke>();
  inverse->points_.assign(points_.rbegin(), points_.rend());
  return inverse;
}

void Stroke::SetToMatchLerp(const StrokeMatch& strokeMatch, float t) {
  const int count = strokeMatch.Length();
  if (Length() != count) points_ = std::vector<Vector2>(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) points_[static_cast<std::size_t>(k)] = strokeMatch(k, t);
}

bool Stroke::operator==(const Stroke& other) const {
  if (this == &other) return true;
  if (points_.size() != other.points_.size()) return false;
  for (std::size_t i = 0; i < points_.size(); ++i)
    if (points_[i] != other.points_[i]) return false;
  return true;
}

bool Stroke::Equals(const std::shared_ptr<Stroke>& a, const std::shared_ptr<Stroke>& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return *a == *b;
}

}  // namespace Orvik::GlyphRecognition
