// Compares strokes by how the offset between paired points changes from one step of the
// greedy walk to the next, so a well-shaped but displaced stroke costs less.
#pragma once

#include <string>

#include "src/glyphs/engine/memory_cost.h"
#include "src/glyphs/engine/stroke_to_stroke_matching_method.h"

namespace Orvik::GlyphRecognition {

class SqrMemoryMatchingMethod : public StrokeToStrokeMatchingMethod {
 public:
  // `alpha` in [0, 1] weighs the memory of the previous offset.
  SqrMemoryMatchingMethod(float alpha, float threshold = defaultThreshold);
  std::string Name() const override { return "SqrMemory"; }

  // See MemoryCost::FeatureDistance.
  float FeatureDistance(Vector2 a, Vector2 b) const { return memoryCost.FeatureDistance(a, b); }

 protected:
  std::shared_ptr<StrokeMatch> GetStrokeMatch() override;

 private:
  MemoryCost memoryCost;
};

}  // namespace Orvik::GlyphRecognition
