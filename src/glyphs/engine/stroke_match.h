// The point pairs of one source stroke and the target stroke assigned to it.
#pragma once

#include <memory>
#include <vector>

#include "src/glyphs/engine/stroke.h"

namespace Orvik::GlyphRecognition {

// Pair k joins point aIndices[k] of `a` with point bIndices[k] of `b`. Immutable; it keeps
// the two strokes alive. Also known as GlyphMatch::StrokeMatch.
class StrokeMatch {
 public:
  // Throws std::invalid_argument when the index arrays differ in length or leave their strokes.
  StrokeMatch(float c, float w, std::shared_ptr<Stroke> a, std::shared_ptr<Stroke> b,
              std::vector<int> aIndices, std::vector<int> bIndices);

  float cost;
  float weight;

  int Length() const { return static_cast<int>(aIndices_.size()); }
  // Pair k in between: from the source point (t = 0) to the target point (t = 1), t clamped.
  Vector2 operator()(int k, float t) const;
  // A new stroke of Length() points, point k = (*this)(k, t).
  std::shared_ptr<Stroke> Lerp(float t) const;

  const std::shared_ptr<Stroke>& a() const { return a_; }
  const std::shared_ptr<Stroke>& b() const { return b_; }
  const std::vector<int>& aIndices() const { return aIndices_; }
  const std::vector<int>& bIndices() const { return bIndices_; }

 private:
  std::shared_ptr<Stroke> a_;
  std::shared_ptr<Stroke> b_;
  std::vector<int> aIndices_;
  std::vector<int> bIndices_;
};

}  // namespace Orvik::GlyphRecognition
