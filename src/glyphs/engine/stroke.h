// One pen-down-to-pen-up trace: the points in drawing order.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace Orvik::GlyphRecognition {

using Vector2 = engine::Vector2;
using Rect = engine::Rect;

class StrokeMatch;

// Strokes are shared by std::shared_ptr between glyphs, matches and graphics; the glyph
// operations (Translate, Scale, Resample) change them in place.
class Stroke {
 public:
  // Resampling below this spacing is refused: it would only multiply points.
  static constexpr float minSampleDistance = 0.001f;

  Stroke() = default;
  explicit Stroke(const std::vector<Vector2>& points);
  // A stroke of `pointCount` points at the origin (negative counts give none).
  explicit Stroke(int pointCount);

  int Length() const { return static_cast<int>(points_.size()); }
  const Vector2& operator[](int i) const { return points_[static_cast<std::size_t>(i)]; }
  const std::vector<Vector2>& points() const { return points_; }
  std::vector<Vector2>::const_iterator begin() const { return points_.begin(); }
  std::vector<Vector2>::const_iterator end() const { return points_.end(); }

  // The bounding rectangle; (0, 0, 0, 0) for a stroke without points.
  Rect Bounds() const;
  void Translate(Vector2 position);
  // Component by component.
  void Scale(Vector2 scale);
  // The length of the path through the points, summed segment by segment.
  float PathLength() const;
  // Respaces the points evenly along the path at about `sampleDistance` (see the .cpp).
  // Throws std::invalid_argument when the path's length is not finite.
  void Resample(float sampleDistance);
  // A new stroke with the points in reverse order.
  std::shared_ptr<Stroke> Inverse() const;
  // Sets the points to the in-between shape of a stroke match at `t`.
  void SetToMatchLerp(const StrokeMatch& strokeMatch, float t);

  // By value: the same point count and every pair of points equal (squared distance < 1e-10).
  bool operator==(const Stroke& other) const;
  bool operator!=(const Stroke& other) const { return !(*this == other); }
  // Equality of two shared strokes: the same object (or both missing) is equal, one missing is not.
  static bool Equals(const std::shared_ptr<Stroke>& a, const std::shared_ptr<Stroke>& b);
  int GetHashCode() const { return Length(); }

 private:
  std::vector<Vector2> points_;
};

using StrokePtr = std::shared_ptr<Stroke>;

}  // namespace Orvik::GlyphRecognition
