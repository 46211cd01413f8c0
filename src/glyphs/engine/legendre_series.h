// Turns a stroke into the coefficients of its projection onto the Legendre polynomials
// P_0 .. P_d, the stroke read as a curve p(t) with t running evenly from -1 to 1.
#pragma once

#include <string>
#include <vector>

#include "src/glyphs/engine/stroke.h"

namespace Orvik::GlyphRecognition {

// Construct, Init() once, then Compute any number of times; one computation at a time,
// since the moments are kept in fields.
class LegendreSeries {
 public:
  // Throws std::invalid_argument unless 2 <= degree <= 20.
  explicit LegendreSeries(int degree);
  virtual ~LegendreSeries() = default;

  // Fills the squared norms; must run before Compute.
  void Init();
  // The d + 1 coefficient vectors (x and y) of the stroke.
  std::vector<Vector2> Compute(const Stroke& stroke);
  int Degree() const { return degree; }

  virtual std::string ToString() const;
  // The squared norm of P_k under this series' inner product.
  virtual float LegendreSqrNorm(int k) const;
  // The inner product of P_polyA and P_polyB under this series' inner product.
  virtual float PolyInnerProduct(int polyA, int polyB) const;
  // Fills the moment arrays from the stroke.
  virtual void GetMoments(const Stroke& stroke);

  const std::vector<std::vector<float>>& Polynomials() const { return legendrePolynomials; }
  const std::vector<float>& XMoments() const { return xMomentIntegrals; }
  const std::vector<float>& YMoments() const { return yMomentIntegrals; }

 protected:
  // Zeroes both moment arrays.
  void Reset();
  // The integral over [-1, 1] of the product of two polynomials given by their coefficients
  // (constant term first) and degrees, using only the terms of each one's parity.
  static float ProductIntegral(const std::vector<float>& pa, int a, const std::vector<float>& pb, int b);

  int degree;
  std::vector<std::vector<float>> legendrePolynomials;  // entry k: the k + 1 coefficients of P_k
  std::vector<float> legendreSqrNorms;
  std::vector<float> xMomentIntegrals;
  std::vector<float> yMomentIntegrals;
};

}  // namespace Orvik::GlyphRecognition
