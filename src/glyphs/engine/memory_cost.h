// The memory cost of the methods that compare how the offset between paired points changes
// from one pair to the next, so a well-shaped but displaced stroke costs less.
#pragma once

#include "src/glyphs/engine/stroke.h"

namespace Orvik::GlyphRecognition {

class MemoryCost {
 public:
  // `alpha` in [0, 1] weighs the memory of the previous offset.
  explicit MemoryCost(float alpha);

  // ((1 + alpha^2) / 2)(|a|^2 + |b|^2) - 2 alpha (a . b), that is
  // (|a - alpha b|^2 + |b - alpha a|^2) / 2.
  float FeatureDistance(Vector2 a, Vector2 b) const;

  // Where the cost starts: the mean squared offset of the two end pairs of a source read from
  // `sourceStart` to `sourceEnd` against a target from `targetStart` to `targetEnd`.
  static float StartCost(Vector2 sourceStart, Vector2 sourceEnd, Vector2 targetStart, Vector2 targetEnd);

 private:
  float half1PlusSqrAlpha;
  float half4TimesAlpha;
};

}  // namespace Orvik::GlyphRecognition
