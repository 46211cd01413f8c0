// The Legendre series under the Sobolev inner product <f, g> = int f g + mu int f' g', which
// also weighs the stroke's direction of travel.
#pragma once

#include <string>

#include "src/glyphs/engine/legendre_series.h"

namespace Orvik::GlyphRecognition {

class LegendreSobolevSeries : public LegendreSeries {
 public:
  // `mu` >= 0 is the Sobolev factor.
  LegendreSobolevSeries(int degree, float mu);

  std::string ToString() const override;
  float LegendreSqrNorm(int k) const override;
  float PolyInnerProduct(int polyA, int polyB) const override;
  void GetMoments(const Stroke& stroke) override;

  float Mu() const { return mu; }

 private:
  float mu;
};

}  // namespace Orvik::GlyphRecognition
