/*
 * Checks the matching of strokes by their Legendre coefficients, from the bottom up. First come
 * the polynomials, their norms and inner products, then the moments and coefficients computed from
 * a stroke's points. On these rest the later tests: the difference between two coefficient lists,
 * the pairing of points by proportional index, and the choice of the best target glyph. The plain
 * and the Sobolev series are run side by side where they should differ.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "src/glyphs/engine/glyph_recognition.h"

using namespace Orvik::GlyphRecognition;

namespace {

TEST(LegendreSeriesTest, DegreeIsLimitedWithItsMessage) {
  // 1 and 21 lie just outside the range, whose ends 2 and 20 are themselves accepted below.
  for (int degree : {1, 21, -3}) {
    try {
      LegendreSeries series(degree);
      ADD_FAILURE() << "degree " << degree << " accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Legendre Series degree has been limited between 2 and 20.");
    }
  }
  EXPECT_NO_THROW(LegendreSeries(2));
  EXPECT_NO_THROW(LegendreSeries(20));
  // The same limit holds when the degree arrives through the Sobolev series or through the
  // matching method.
  EXPECT_THROW(LegendreSobolevSeries(21, 1), std::invalid_argument);
  EXPECT_THROW(LegendreMatchingMethod(1, 1.6f), std::invalid_argument);
}

TEST(LegendreSeriesTest, PolynomialTable) {
  LegendreSeries series(4);
  const auto& p = series.Polynomials();
  // Row k holds the k + 1 coefficients of Pk with the constant term first, so the third row reads
  // P2 = 1.5 t^2 - 0.5.
  const std::vector<std::vector<float>> expected{
      {1}, {0, 1}, {-0.5f, 0, 1.5f}, {0, -1.5f, 0, 2.5f}, {0.375f, 0, -3.75f, 0, 4.375f}};
  ASSERT_EQ(p.size(), expected.size());
  for (std::size_t k = 0; k < p.size(); ++k) {
    ASSERT_EQ(p[k].size(), expected[k].size());
    for (std::size_t i = 0; i < p[k].size(); ++i)
      EXPECT_FLOAT_EQ(p[k][i], expected[k][i]) << "P" << k << "[" << i << "]";
  }
}

struct NormCase {
  float mu;  // negative: the plain series
  int k;
  float norm;
};

TEST(LegendreSeriesTest, SquaredNormsAndInnerProducts) {
  LegendreSeries plain(12);
  LegendreSobolevSeries sobolev(12, 1);
  // The plain squared norm is 2 / (2k + 1), giving 2 / 5 = 0.4 for k = 2. The Sobolev norm adds mu
  // times the integral of the squared derivative, which is k (k + 1): 0.4 + 6 = 6.4 for k = 2, and
  // 2 / 7 + 12 for k = 3.
  const NormCase norms[] = {{-1, 0, 2}, {-1, 2, 0.4f}, {-1, 12, 2.0f / 25},
                            {1, 0, 2},  {1, 2, 6.4f},  {1, 3, 2.0f / 7 + 12}};
  for (const auto& c : norms) {
    // Both series are used through a reference to the base type, so the Sobolev norms must be
    // reached by virtual call.
    const LegendreSeries& s = c.mu < 0 ? plain : sobolev;
    EXPECT_FLOAT_EQ(s.LegendreSqrNorm(c.k), c.norm) << s.ToString() << " k " << c.k;
  }
  // The table's polynomials are orthogonal under the plain product, with the squared norms
  // on the diagonal; the Sobolev product keeps the norms but couples derivatives of one parity.
  for (int a = 0; a <= 6; ++a)
    for (int b = 0; b <= 6; ++b) {
      EXPECT_NEAR(plain.PolyInnerProduct(a, b), a == b ? plain.LegendreSqrNorm(a) : 0.0f, 1e-4f)
          << a << ", " << b;
      // Off the diagonal the Sobolev product need not vanish, so only the diagonal is compared
      // here; chosen other pairs follow the loop.
      if (a == b) {
        EXPECT_NEAR(sobolev.PolyInnerProduct(a, b), sobolev.LegendreSqrNorm(a), 1e-3f) << a;
      }
    }
  EXPECT_NEAR(sobolev.PolyInnerProduct(1, 3), 2.0f, 1e-5f);  // int P1' P3' = int (7.5 t^2 - 1.5) = 2
  EXPECT_NEAR(sobolev.PolyInnerProduct(0, 2), 0.0f, 1e-5f);  // no derivative term with P0
  // P1' P2' = 3t is odd, so its integral from -1 to 1 is zero.
  EXPECT_NEAR(sobolev.PolyInnerProduct(1, 2), 0.0f, 1e-5f);
  EXPECT_NEAR(plain.PolyInnerProduct(2, 2), 0.4f, 1e-6f);
  EXPECT_NEAR(plain.PolyInnerProduct(1, 2), 0.0f, 1e-6f);
}

TEST(LegendreSeriesTest, NamesInPlainDecimals) {
  EXPECT_EQ(LegendreSeries(12).ToString(), "Legendre Series(12)");
  EXPECT_EQ(LegendreSobolevSeries(12, 1).ToString(), "Legendre-Sobolev Series(12, 1)");
  EXPECT_EQ(LegendreSobolevSeries(3, 0.5f).ToString(), "Legendre-Sobolev Series(3, 0.5)");
  // Very small and very large factors too, never in exponent form.
  EXPECT_EQ(LegendreSobolevSeries(3, 0.0001f).ToString(), "Legendre-Sobolev Series(3, 0.0001)");
  EXPECT_EQ(LegendreSobolevSeries(3, 100000).ToString(), "Legendre-Sobolev Series(3, 100000)");
  // The method has no name of its own: it reports that of its series, and a fixed text when it was
  // built without one.
  EXPECT_EQ(LegendreMatchingMethod(12, 1.6f).Name(), "Legendre Series(12)");
  EXPECT_EQ(LegendreMatchingMethod(std::make_shared<LegendreSobolevSeries>(12, 1.0f), 1.6f).Name(),
            "Legendre-Sobolev Series(12, 1)");
  EXPECT_EQ(LegendreMatchingMethod(std::shared_ptr<LegendreSeries>(), 1.6f).Name(), "[NullGenerator]");
}

// The x moments are checked apart from the coefficients, so a failure tells whether the summing or
// the step from moments to coefficients went wrong.
struct MomentCase {
  const char* name;
  float mu;  // negative: the plain series
  std::vector<Vector2> points;
  std::vector<float> xMoments;
  std::vector<Vector2> coefficients;
};

class LegendreMomentTest : public ::testing::TestWithParam<MomentCase> {};

TEST_P(LegendreMomentTest, MomentsAndCoefficients) {
  const auto& c = GetParam();
  std::shared_ptr<LegendreSeries> series =
      c.mu < 0 ? std::make_shared<LegendreSeries>(2) : std::make_shared<LegendreSobolevSeries>(2, c.mu);
  // Init comes before Compute, and the moments are read back from the series only after Compute
  // has run on the stroke.
  series->Init();
  const auto coefficients = series->Compute(Stroke(c.points));
  ASSERT_EQ(series->XMoments().size(), c.xMoments.size());
  for (std::size_t i = 0; i < c.xMoments.size(); ++i)
    EXPECT_NEAR(series->XMoments()[i], c.xMoments[i], 1e-5f) << i;
  ASSERT_EQ(coefficients.size(), c.coefficients.size());
  for (std::size_t k = 0; k < coefficients.size(); ++k) {
    EXPECT_NEAR(coefficients[k].x, c.coefficients[k].x, 1e-5f) << "c" << k;
    EXPECT_NEAR(coefficients[k].y, c.coefficients[k].y, 1e-5f) << "c" << k;
  }
}

// For these cases each coefficient is its moment divided by the squared norm. ThreePoints: 2 /
// (2/3) = 3. With mu = 1 the moment is 4 and the norm 2/3 + 2 = 8/3, giving 1.5. OnePoint: 2 / 2 =
// 1, -2 / (2/3) = -3 and 2 / (2/5) = 5 in x. An empty stroke must give zeros and not NaN.
INSTANTIATE_TEST_SUITE_P(
    Cases, LegendreMomentTest,
    ::testing::Values(
        MomentCase{"ThreePoints", -1, {{-1, 0}, {0, 0}, {1, 0}}, {0, 2, 0}, {{0, 0}, {3, 0}, {0, 0}}},
        MomentCase{
            "ThreePointsSobolev", 1, {{-1, 0}, {0, 0}, {1, 0}}, {0, 4, 0}, {{0, 0}, {1.5f, 0}, {0, 0}}},
        // One point: only t = -1 is used, so moment i is (-1)^i p.
        MomentCase{"OnePoint", -1, {{2, 3}}, {2, -2, 2}, {{1, 1.5f}, {-3, -4.5f}, {5, 7.5f}}},
        MomentCase{"NoPoints", -1, {}, {0, 0, 0}, {{0, 0}, {0, 0}, {0, 0}}},
        MomentCase{"NoPointsSobolev", 1, {}, {0, 0, 0}, {{0, 0}, {0, 0}, {0, 0}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Samples one fixed curve at n evenly spaced values of t from 0 to 1, so different n give the same
// shape with other point counts. n must be at least 2, as n = 1 would divide zero by zero. The
// curve is not symmetric, so its reverse is a truly different stroke.
std::shared_ptr<Stroke> Wave(int n) {
  std::vector<Vector2> points;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    points.emplace_back(t - 0.5f, 0.3f * std::sin(6.0f * t));
  }
  return std::make_shared<Stroke>(points);
}

TEST(LegendreMatchingTest, CoefficientDifferencesAndReversal) {
  LegendreMatchingMethod method(12, 1.6f);
  auto& series = *method.Generator();
  auto stroke = Wave(30);
  const auto forward = series.Compute(*stroke);
  const auto backward = series.Compute(*stroke->Inverse());
  EXPECT_FLOAT_EQ(method.StrokeCoeffDiff(forward, forward), 0.0f);
  // Up to float rounding: the parameter t is summed step by step in each direction.
  EXPECT_NEAR(method.InvStrokeCoeffDiff(backward, forward), 0.0f, 1e-3f);
  // Without the correction for direction, the same stroke written backwards counts as far off.
  EXPECT_GT(method.StrokeCoeffDiff(backward, forward), 1.0f);

  // A stroke written backwards pairs as reversed, from its last point.
  auto src = std::make_shared<Glyph>(std::vector<StrokePtr>{stroke->Inverse()});
  auto tgt = std::make_shared<Glyph>(std::vector<StrokePtr>{stroke});
  auto match = method.Match(src, tgt);
  ASSERT_TRUE(match);
  // The source has 30 points, so the pairing starts at index 29, its last.
  EXPECT_EQ(match->strokeMatches()[0]->aIndices().front(), 29);
  EXPECT_NEAR(match->Cost(), 0.0f, 0.01f);
}

struct ProportionalCase {
  const char* name;
  int n, m;
  bool direct;
  std::vector<int> a, b;
};

// Exposes the stroke pair under construction.
class ProbeMethod : public LegendreMatchingMethod {
 public:
  ProbeMethod() : LegendreMatchingMethod(3, 1.6f) {}
  // GetStrokeMatch reads the two strokes from the object's own fields, so both must be set before
  // the call. Only their point counts, n and m, matter for the pairs, since the distance is passed
  // in. The result is empty if either stroke has a single point.
  std::shared_ptr<StrokeMatch> Pairs(int n, int m, float distance, bool direct) {
    srcStroke = std::make_shared<Stroke>(n);
    tgtStroke = std::make_shared<Stroke>(m);
    return GetStrokeMatch(distance, direct);
  }
};

class ProportionalPairsTest : public ::testing::TestWithParam<ProportionalCase> {};

TEST_P(ProportionalPairsTest, PairsByProportionalIndex) {
  const auto& c = GetParam();
  auto match = ProbeMethod().Pairs(c.n, c.m, 1.0f, c.direct);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->aIndices(), c.a);
  EXPECT_EQ(match->bIndices(), c.b);
}

// The longer stroke is walked point by point, and the index in the shorter one agrees with i *
// shorter / longer rounded down: for 3 against 5, i = 3 gives 9 / 5, so 1. Reversed, the source
// index is counted from the end: 2 - 1 = 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProportionalPairsTest,
    ::testing::Values(ProportionalCase{"ThreeFiveDirect", 3, 5, true, {0, 0, 1, 1, 2}, {0, 1, 2, 3, 4}},
                      ProportionalCase{"ThreeFiveReversed", 3, 5, false, {2, 2, 1, 1, 0}, {0, 1, 2, 3, 4}},
                      ProportionalCase{"FourFour", 4, 4, true, {0, 1, 2, 3}, {0, 1, 2, 3}},
                      ProportionalCase{"FiveTwo", 5, 2, true, {0, 1, 2, 3, 4}, {0, 0, 0, 1, 1}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(LegendreMatchingTest, DirectionsWeighDifferently) {
  ProbeMethod method;  // d = 3
  auto forward = method.Pairs(3, 5, 8, true);
  auto backward = method.Pairs(3, 5, 8, false);
  // The values agree with 8 / 5 = 1.6 for the direct pairing and 8 / 4 = 2 for the reversed one,
  // so at equal distance the reversed pairing costs more.
  EXPECT_FLOAT_EQ(std::sqrt(forward->cost / forward->weight), std::sqrt(1.6f));
  EXPECT_FLOAT_EQ(std::sqrt(backward->cost / backward->weight), std::sqrt(2.0f));
  EXPECT_FALSE(method.Pairs(1, 5, 8, true));
  EXPECT_FALSE(method.Pairs(5, 1, 8, true));
}

TEST(LegendreMatchingTest, KeepsTargetCoefficientsByGlyphIdentity) {
  auto a = std::make_shared<Glyph>(std::vector<StrokePtr>{Wave(20)}, "a");
  auto b = std::make_shared<Glyph>(std::vector<StrokePtr>{Wave(25), Wave(10)}, "b");
  GlyphSet set({a, b, nullptr});
  LegendreMatchingMethod method(12, 1.6f);
  GlyphMatchPtr best;
  EXPECT_EQ(method.MultiMatch(a, set.Glyphs(), best), 0);
  // One stroke of a and two of b. Those of b count although its stroke number rules it out as a
  // match for a, and the null entry adds nothing.
  EXPECT_EQ(method.TargetStrokesComputed(), 3);
  EXPECT_EQ(method.MultiMatch(b, set.Glyphs(), best), 1);
  EXPECT_EQ(method.TargetStrokesComputed(), 3) << "a fresh copy of the same glyphs reuses them";
  ASSERT_TRUE(best);
  EXPECT_EQ(best->target, b);

  auto c = std::make_shared<Glyph>(std::vector<StrokePtr>{Wave(20)}, "c");
  // c has the same points as a but is another object, so its stroke is computed afresh. b stays at
  // index 1 and is not computed again, which makes 3 + 1 = 4.
  EXPECT_EQ(method.MultiMatch(a, {c, b}, best), 0);
  EXPECT_EQ(method.TargetStrokesComputed(), 4) << "only the new glyph at index 0 is computed";
}

TEST(LegendreMatchingTest, NothingToMatchGivesMinusOne) {
  LegendreMatchingMethod method(12, 1.6f);
  auto glyph = std::make_shared<Glyph>(std::vector<StrokePtr>{Wave(20)});
  GlyphMatchPtr best;
  // This form takes no target list, and this method has not been given one yet.
  EXPECT_EQ(method.MultiMatch(glyph, best), -1);
  EXPECT_EQ(
      method.MultiMatch(glyph, {std::make_shared<Glyph>(std::vector<StrokePtr>{Wave(20), Wave(9)})}, best),
      -1);
  EXPECT_FALSE(best);
  // A stroke of one point, as a tap leaves, cannot be matched even though the stroke counts agree.
  auto tap = std::make_shared<Glyph>(std::vector<StrokePtr>{std::make_shared<Stroke>(1)});
  EXPECT_FALSE(method.Match(tap, glyph));

  // A method without a series can still be built and called; it finds nothing, even for a glyph
  // against itself.
  LegendreMatchingMethod none(std::shared_ptr<LegendreSeries>(), 1.6f);
  EXPECT_FALSE(none.Match(glyph, glyph));
  EXPECT_EQ(none.MultiMatch(glyph, {glyph}, best), -1);
}

}  // namespace
