/*
 * Projects a stroke's x and y onto Legendre polynomials held as coefficient arrays, constant term
 * first. The constructor builds the polynomials, Init fills the norms, and Compute then gathers
 * power sums of the points through GetMoments, combines them with each polynomial's coefficients
 * and divides by its norm. The norms and moments come from virtual methods, so a derived series
 * can change the inner product while Compute stays the same.
 */
#include "src/glyphs/engine/legendre_series.h"

#include <algorithm>
#include <stdexcept>

namespace Orvik::GlyphRecognition {

// Bonnet's recurrence i P_i = (2i - 1) t P_(i-1) - (i - 1) P_(i-2), on the coefficient arrays.
LegendreSeries::LegendreSeries(int seriesDegree) : degree(seriesDegree) {
  if (seriesDegree < 2 || seriesDegree > 20)
    throw std::invalid_argument("Legendre Series degree has been limited between 2 and 20.");
  legendrePolynomials.resize(static_cast<std::size_t>(seriesDegree) + 1);
  legendrePolynomials[0] = {1.0f};
  legendrePolynomials[1] = {0.0f, 1.0f};
  for (int i = 2; i <= seriesDegree; ++i) {
    const auto& p1 = legendrePolynomials[static_cast<std::size_t>(i - 1)];
    const auto& p2 = legendrePolynomials[static_cast<std::size_t>(i - 2)];
    std::vector<float> p(static_cast<std::size_t>(i) + 1);
    const auto fi = static_cast<float>(i);
    // For i = 2 this gives 1 * (1 - 2) / 2 = -0.5, and the loop adds 0 and 1.5: P_2 = 1.5 t^2 -
    // 0.5.
    p[0] = p2[0] * (1.0f - fi) / fi;
    for (int j = 1; j <= i; ++j) {
      // P_(i-2) has no coefficient above i - 2, so reading further would leave its array.
      const float x = j <= i - 2 ? p2[static_cast<std::size_t>(j)] : 0.0f;
      p[static_cast<std::size_t>(j)] = (p1[static_cast<std::size_t>(j - 1)] * static_cast<float>(2 * i - 1) -
                                        x * static_cast<float>(i - 1)) /
                                       fi;
    }
    legendrePolynomials[static_cast<std::size_t>(i)] = std::move(p);
  }
}

void LegendreSeries::Init() {
  Reset();
  legendreSqrNorms.resize(static_cast<std::size_t>(degree) + 1);
  // Kept out of the constructor, where the virtual call would not reach a derived class's norm.
  for (int k = 0; k <= degree; ++k) legendreSqrNorms[static_cast<std::size_t>(k)] = LegendreSqrNorm(k);
}

void LegendreSeries::Reset() {
  xMomentIntegrals.assign(static_cast<std::size_t>(degree) + 1, 0.0f);
  yMomentIntegrals.assign(static_cast<std::size_t>(degree) + 1, 0.0f);
}

std::string LegendreSeries::ToString() const { return "Legendre Series(" + std::to_string(degree) + ")"; }

float LegendreSeries::LegendreSqrNorm(int k) const { return 2.0f / static_cast<float>(k * 2 + 1); }

float LegendreSeries::ProductIntegral(const std::vector<float>& pa, int a, const std::vector<float>& pb,
                                      int b) {
  float sum = 0.0f;
  // Each polynomial has only powers of its own parity, so their product has only powers of the
  // parity of a + b.
  for (int i = (a + b) % 2; i <= a + b; i += 2) {
    float coefficient = 0.0f;
    // Starting at this j keeps i - j at the parity of `a` and not negative. For t times t, i = 0
    // adds nothing and i = 2 adds 1 * 2 / 3, which equals LegendreSqrNorm(1).
    for (int j = std::min(b, i - a % 2); j >= 0 && i - j <= a; j -= 2)
      coefficient += pa[static_cast<std::size_t>(i - j)] * pb[static_cast<std::size_t>(j)];
    // The integral of t^i over [-1, 1]: 2 / (i + 1) for even i, 0 for odd i.
    sum += coefficient * (static_cast<float>((i + 1) % 2) * 2.0f / static_cast<float>(i + 1));
  }
  return sum;
}

float LegendreSeries::PolyInnerProduct(int polyA, int polyB) const {
  return ProductIntegral(legendrePolynomials[static_cast<std::size_t>(polyA)], polyA,
                         legendrePolynomials[static_cast<std::size_t>(polyB)], polyB);
}

// The moments are plain sums over the points, not scaled by the parameter spacing.
void LegendreSeries::GetMoments(const Stroke& stroke) {
  // The loop below adds to the arrays, so the previous stroke's sums must go first.
  Reset();
  float t = -1.0f;
  // Five points give a step of 0.5 and t = -1, -0.5, 0, 0.5, 1, whatever the distances between
  // them.
  const float step = 2.0f / static_cast<float>(stroke.Length() - 1);
  for (const Vector2& p : stroke) {
    float power = 1.0f;
    for (int i = 0; i <= degree; ++i) {
      xMomentIntegrals[static_cast<std::size_t>(i)] += power * p.x;
      yMomentIntegrals[static_cast<std::size_t>(i)] += power * p.y;
      power *= t;
    }
    t += step;
  }
}

std::vector<Vector2> LegendreSeries::Compute(const Stroke& stroke) {
  GetMoments(stroke);
  std::vector<Vector2> coefficients(static_cast<std::size_t>(degree) + 1);
  for (int k = 0; k <= degree; ++k) {
    const auto& poly = legendrePolynomials[static_cast<std::size_t>(k)];
    Vector2 c;
    for (int j = 0; j <= k; ++j) {
      const auto uj = static_cast<std::size_t>(j);
      c += Vector2(xMomentIntegrals[uj], yMomentIntegrals[uj]) * poly[uj];
    }
    // Two points at x = -1 and 1 have moments 0 and 2, so the x coefficient for k = 1 is 2 / (2 /
    // 3) = 3 with the plain norm.
    coefficients[static_cast<std::size_t>(k)] = c / legendreSqrNorms[static_cast<std::size_t>(k)];
  }
  return coefficients;
}

}  // namespace Orvik::GlyphRecognition
