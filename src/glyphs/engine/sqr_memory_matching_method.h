// Compares strokes by how the offset between paired points changes from one step of the
// greedy walk to the next, so a well-shaped but displaced stroke costs less.
#pragma once

#include <string>

#include "src/glyphs/engine/stroke_to_stroke_matching_method.h"

namespace Orvik::GlyphRecognition {

class SqrMemoryMatchingMethod : public StrokeToStrokeMatchingMethod {
 public:
  // `alpha` in [0, 1] weighs the memory of the previous offset.
  SqrMemoryMatchingMethod(float alpha, float threshold = defaultThreshold);
  std::string Name() const override { return "SqrMemory"; }

  // ((1 + alpha^2) / 2)(|a|^2 + |b|^2) - 2 alpha (a . b), that is
  // (|a - alpha b|^2 + |b - alpha a|^2) / 2.
  float FeatureDistance(Vector2 a, Vector2 b) const;

 protected:
  std::shared_ptr<StrokeMatch> GetStrokeMatch() override;

 private:
  float half1PlusSqrAlpha;
  float half4TimesAlpha;
};

}  // namespace Orvik::GlyphRecognition
