#include "src/glyphs/engine/legendre_sobolev_series.h"

#include <charconv>
#include <cmath>

namespace Orvik::GlyphRecognition {

namespace {
// The plain, shortest decimal form of a float: 1 -> "1", 0.5 -> "0.5", 0.0001 -> "0.0001"
// (never an exponent). The buffer holds the longest fixed form of a float.
std::string PlainDecimal(float value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

// The coefficients of the derivative of a polynomial of degree `a`.
std::vector<float> Derivative(const std::vector<float>& p, int a) {
  std::vector<float> d(static_cast<std::size_t>(a));
  for (int k = 0; k < a; ++k)
    d[static_cast<std::size_t>(k)] = p[static_cast<std::size_t>(k + 1)] * static_cast<float>(k + 1);
  return d;
}
}  // namespace

LegendreSobolevSeries::LegendreSobolevSeries(int seriesDegree, float sobolevMu)
    : LegendreSeries(seriesDegree), mu(sobolevMu) {}

std::string LegendreSobolevSeries::ToString() const {
  return "Legendre-Sobolev Series(" + std::to_string(degree) + ", " + PlainDecimal(mu) + ")";
}

float LegendreSobolevSeries::LegendreSqrNorm(int k) const {
  return 2.0f / static_cast<float>(k * 2 + 1) + mu * static_cast<float>(k + 1) * static_cast<float>(k);
}

float LegendreSobolevSeries::PolyInnerProduct(int polyA, int polyB) const {
  float product = LegendreSeries::PolyInnerProduct(polyA, polyB);
  if (polyA != 0 && polyB != 0) {
    const auto da = Derivative(legendrePolynomials[static_cast<std::size_t>(polyA)], polyA);
    const auto db = Derivative(legendrePolynomials[static_cast<std::size_t>(polyB)], polyB);
    product += mu * ProductIntegral(da, polyA - 1, db, polyB - 1);
  }
  return product;
}

// The Sobolev product of the curve with t^i, the derivative term integrated by parts:
// t^i - mu i (i - 1) t^(i-2) at every point, plus mu i (p(1) - (-1)^(i-1) p(-1)) once. The
// t^(i-2) factor is formed as t^i / t^2, which is NaN at t = 0; there t^i itself is used.
// A stroke without points has no ends, so it gets no boundary terms either.
void LegendreSobolevSeries::GetMoments(const Stroke& stroke) {
  Reset();
  float t = -1.0f;
  const float step = 2.0f / static_cast<float>(stroke.Length() - 1);
  for (const Vector2& p : stroke) {
    float f = 1.0f;
    for (int i = 0; i <= degree; ++i) {
      float g = f - (f * mu * static_cast<float>(i) * static_cast<float>(i - 1)) / (t * t);
      if (std::isnan(g)) g = f;
      xMomentIntegrals[static_cast<std::size_t>(i)] += g * p.x;
      yMomentIntegrals[static_cast<std::size_t>(i)] += g * p.y;
      f *= t;
    }
    t += step;
  }
  if (stroke.Length() == 0) return;
  const Vector2 first = stroke[0];
  const Vector2 last = stroke[stroke.Length() - 1];
  float c = -1.0f;
  for (int i = 0; i <= degree; ++i) {
    const float weight = mu * static_cast<float>(i);
    xMomentIntegrals[static_cast<std::size_t>(i)] += weight * (last.x - c * first.x);
    yMomentIntegrals[static_cast<std::size_t>(i)] += weight * (last.y - c * first.y);
    c = -c;
  }
}

}  // namespace Orvik::GlyphRecognition
