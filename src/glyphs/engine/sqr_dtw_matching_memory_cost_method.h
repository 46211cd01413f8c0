// Follows the squared-distance warping path but reports the memory cost along it.
#pragma once

#include <string>

#include "src/glyphs/engine/memory_cost.h"
#include "src/glyphs/engine/sqr_distance_dtw_matching_method.h"

namespace Orvik::GlyphRecognition {

class SqrDTWMatchingMemoryCostMethod : public SqrDistanceDTWMatchingMethod {
 public:
  SqrDTWMatchingMemoryCostMethod(float alpha, float threshold = defaultThreshold);
  std::string Name() const override { return "SqrDistance DTW Matching - SqrMemory Cost"; }

  // See MemoryCost::FeatureDistance.
  float FeatureDistance(Vector2 a, Vector2 b) const { return memoryCost.FeatureDistance(a, b); }

 protected:
  std::shared_ptr<StrokeMatch> GetStrokeMatch() override;

 private:
  MemoryCost memoryCost;
};

}  // namespace Orvik::GlyphRecognition
