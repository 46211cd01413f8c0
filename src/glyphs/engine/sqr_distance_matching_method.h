// Compares strokes by the squared distances of points paired by the greedy walk.
#pragma once

#include <string>

#include "src/glyphs/engine/stroke_to_stroke_matching_method.h"

namespace Orvik::GlyphRecognition {

class SqrDistanceMatchingMethod : public StrokeToStrokeMatchingMethod {
 public:
  explicit SqrDistanceMatchingMethod(float threshold = defaultThreshold);
  std::string Name() const override { return "SqrDistance"; }

 protected:
  // The cheaper of the forward walk and the walk over the reversed source (a tie: reversed).
  std::shared_ptr<StrokeMatch> GetStrokeMatch() override;
};

}  // namespace Orvik::GlyphRecognition
