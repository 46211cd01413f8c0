/*
 * Checks strokes, the glyphs built from them and glyph sets by comparing points, counts and
 * pointers with worked values. Resampling and normalising run from tables of cases, each case
 * becoming a test of its own, and ExpectPoints does the comparing for both. Strokes are held by
 * shared pointer and changed in place, so a test can look at its own stroke after CreateGlyph to
 * see what was done to it. CreateGlyph first fits all strokes into a box around the origin and
 * then, if given a distance, resamples them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "src/glyphs/engine/glyph_recognition.h"

using namespace Orvik::GlyphRecognition;

namespace {

StrokePtr MakeStroke(const std::vector<Vector2>& points) { return std::make_shared<Stroke>(points); }

// The length check stops only this helper, which keeps the loop from indexing past either list;
// the calling test carries on. The tolerance is absolute, so it suits coordinates of about unit
// size.
void ExpectPoints(const Stroke& s, const std::vector<Vector2>& expected) {
  ASSERT_EQ(s.Length(), static_cast<int>(expected.size()));
  for (int i = 0; i < s.Length(); ++i) {
    EXPECT_NEAR(s[i].x, expected[static_cast<std::size_t>(i)].x, 1e-6f) << "point " << i;
    EXPECT_NEAR(s[i].y, expected[static_cast<std::size_t>(i)].y, 1e-6f) << "point " << i;
  }
}

TEST(StrokeTest, ConstructorsBoundsAndTransforms) {
  Stroke zeros(3);
  EXPECT_EQ(zeros.Length(), 3);
  EXPECT_EQ(zeros[2], Vector2(0, 0));
  EXPECT_EQ(Stroke().Bounds(), Rect(0, 0, 0, 0));

  Stroke s({{1, 2}, {-1, 5}, {3, 0}});
  // Rect takes the lowest corner and then the size: x runs from -1 to 3, so the width is 4, not
  // the right edge.
  EXPECT_EQ(s.Bounds(), Rect(-1, 0, 4, 5));
  s.Translate({1, -1});
  s.Scale({2, 3});
  // The order matters: (1, 2) moves to (2, 1) and is then scaled to (4, 3). Scaling first would
  // give (3, 5).
  ExpectPoints(s, {{4, 3}, {0, 12}, {8, -3}});
  // Inverse returns a new stroke with the points in reverse order; the last check makes sure the
  // source keeps its own order.
  auto inverse = s.Inverse();
  ExpectPoints(*inverse, {{8, -3}, {0, 12}, {4, 3}});
  ExpectPoints(s, {{4, 3}, {0, 12}, {8, -3}});
}

struct ResampleCase {
  const char* name;
  std::vector<Vector2> points;
  float distance;
  std::vector<Vector2> expected;
};

class StrokeResampleTest : public ::testing::TestWithParam<ResampleCase> {};

TEST_P(StrokeResampleTest, SpacesPointsEvenly) {
  const auto& c = GetParam();
  Stroke s(c.points);
  s.Resample(c.distance);
  ExpectPoints(s, c.expected);
}

// The number of steps is the path length over the distance, rounded down, and the step is then
// stretched so that both end points stay: 1 / 0.3 gives 3 steps of 1/3. When it rounds down to 0,
// as 0.2 / 0.25 does, only the last point is left. A distance that is too small, negative or NaN
// leaves the points as they were. The names must be unique and free of spaces, since they become
// part of the test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrokeResampleTest,
    ::testing::Values(
        ResampleCase{"ThirdSteps", {{0, 0}, {1, 0}}, 0.3f, {{0, 0}, {1.0f / 3, 0}, {2.0f / 3, 0}, {1, 0}}},
        ResampleCase{"OnePointKept", {{0.3f, 0.4f}}, 0.05f, {{0.3f, 0.4f}}},
        ResampleCase{"ShorterThanDistance", {{0, 0}, {0.2f, 0}}, 0.25f, {{0.2f, 0}}},
        ResampleCase{"BelowMinimum", {{0, 0}, {1, 0}}, 0.0005f, {{0, 0}, {1, 0}}},
        ResampleCase{"Negative", {{0, 0}, {1, 0}}, -1.0f, {{0, 0}, {1, 0}}},
        ResampleCase{"NaN", {{0, 0}, {1, 0}}, std::numeric_limits<float>::quiet_NaN(), {{0, 0}, {1, 0}}},
        ResampleCase{"Empty", {}, 0.1f, {}},
        // L = 2 around a corner: count 4, step 0.5; the corner lies on a sample.
        ResampleCase{
            "AroundCorner", {{0, 0}, {1, 0}, {1, 1}}, 0.45f, {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}}},
        // A zero-length segment gets no samples and divides nothing by zero.
        ResampleCase{"RepeatedPoint", {{0, 0}, {0, 0}, {1, 0}}, 0.5f, {{0, 0}, {0.5f, 0}, {1, 0}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct NormalizeCase {
  const char* name;
  std::vector<std::vector<Vector2>> strokes;
  std::vector<std::vector<Vector2>> expected;
};

class GlyphNormalizeTest : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(GlyphNormalizeTest, CentresAndScalesLargerSideToOne) {
  const auto& c = GetParam();
  std::vector<StrokePtr> strokes;
  for (const auto& points : c.strokes) strokes.push_back(MakeStroke(points));
  auto glyph = Glyph::CreateGlyph(strokes);
  ASSERT_EQ(glyph->Length(), static_cast<int>(c.expected.size()));
  for (int i = 0; i < glyph->Length(); ++i) {
    // This compares pointers, so normalising has to write into the caller's strokes rather than
    // into copies of them.
    EXPECT_EQ((*glyph)[i], strokes[static_cast<std::size_t>(i)]) << "strokes are shared, not copied";
    ExpectPoints(*(*glyph)[i], c.expected[static_cast<std::size_t>(i)]);
  }
}

// The factor is 1 over the larger side of the box around all strokes. In OneStroke the box is 2 x
// 1 with its centre at (1, 0.5), so (0, 0) becomes (-1, -0.5) and, halved, (-0.5, -0.25).
INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphNormalizeTest,
    ::testing::Values(NormalizeCase{"NoStrokes", {}, {}},
                      NormalizeCase{"OneStroke", {{{0, 0}, {2, 1}}}, {{{-0.5f, -0.25f}, {0.5f, 0.25f}}}},
                      // The joint box is 4 x 2: both axes scale by 0.25.
                      NormalizeCase{"SameFactorOnBothAxes",
                                    {{{0, 0}, {4, 0}}, {{2, 2}, {2, 0}}},
                                    {{{-0.5f, -0.25f}, {0.5f, -0.25f}}, {{0, 0.25f}, {0, -0.25f}}}},
                      // The empty stroke counts as the origin: the box is (0, 0)-(2, 4).
                      NormalizeCase{
                          "EmptyStrokePullsInOrigin", {{}, {{1, 2}, {2, 4}}}, {{}, {{0, 0}, {0.25f, 0.5f}}}},
                      // Zero extent would give an infinite factor: left centred, unscaled.
                      NormalizeCase{"AllPointsOnOneSpot", {{{3, 3}, {3, 3}}}, {{{0, 0}, {0, 0}}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(GlyphTest, CreateGlyphWithDistanceNormalisesBeforeResampling) {
  // The distance applies to the normalised size: the line shrinks from 10 to 1, and 1 / 0.25 gives
  // 4 steps, hence 5 points. Resampling first would leave 41.
  auto glyph = Glyph::CreateGlyph({MakeStroke({{0, 0}, {10, 0}})}, 0.25f);
  ExpectPoints(*(*glyph)[0], {{-0.5f, 0}, {-0.25f, 0}, {0, 0}, {0.25f, 0}, {0.5f, 0}});
  EXPECT_EQ(glyph->name, "");
  glyph->name = "1";
  EXPECT_EQ(glyph->ToString(), "1");
}

// A point that is not a number or infinite is refused before the glyph is touched; resampling
// a path of infinite length directly is refused as well.
TEST(GlyphTest, NonFinitePointsAreRefused) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (const Vector2 bad : {Vector2(kNan, 0), Vector2(0, kInf), Vector2(-kInf, -kInf)}) {
    const auto stroke = MakeStroke({{0, 0}, bad, {1, 1}});
    try {
      // The bad stroke comes second, so the check has to cover all strokes before the first one is
      // changed.
      Glyph::CreateGlyph({MakeStroke({{0, 0}, {0, 1}}), stroke}, 0.05f);
      ADD_FAILURE() << "no error for (" << bad.x << ", " << bad.y << ")";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Glyph: a point is not a finite number.");
    }
    // The stroke is shared with the glyph, so a normalisation already begun would show in this
    // point.
    EXPECT_EQ((*stroke)[2], Vector2(1, 1)) << "left as it was";
    EXPECT_THROW(stroke->Resample(0.05f), std::invalid_argument);
  }
  // Finite but so far apart that the distance overflows.
  Stroke wide({{-3e38f, 0}, {3e38f, 0}});
  // The gap of 6e38 is beyond the largest float, about 3.4e38, so the length is infinite although
  // each coordinate is finite.
  EXPECT_THROW(wide.Resample(0.05f), std::invalid_argument);
}

int PointCount(const Glyph& glyph) {
  int count = 0;
  for (const auto& stroke : glyph) count += stroke->Length();
  return count;
}

// A scribble of 100,000 points back and forth is resampled to at most the bound; a digit-sized
// glyph keeps the pad's spacing; a glyph of more strokes than the bound keeps one point each.
TEST(GlyphTest, ResamplingKeepsAGlyphWithinTheBound) {
  // Each segment is about 1 long, so at a spacing of 0.05 the path would need about two million
  // points. The joint box is 1 x 1, so normalising does not shorten it, and only a wider spacing
  // can meet the bound.
  std::vector<Vector2> zigzag;
  for (int k = 0; k < 100000; ++k)
    zigzag.emplace_back(static_cast<float>(k % 2), static_cast<float>(k) * 1e-5f);
  const auto scribble = Glyph::CreateGlyph({MakeStroke(zigzag), MakeStroke({{0, 0}, {1, 1}})}, 0.05f);
  EXPECT_LE(PointCount(*scribble), Glyph::maxResampledPoints);
  // The lower limit catches a spacing widened further than needed; the slack of 4 allows for step
  // counts being rounded down.
  EXPECT_GE(PointCount(*scribble), Glyph::maxResampledPoints - 4);

  const auto line = Glyph::CreateGlyph({MakeStroke({{0, 0}, {0, 10}})}, 0.05f);
  // The line is 1 long after normalising: 20 steps of 0.05, so 21 points.
  EXPECT_EQ(PointCount(*line), 21);

  // With 5 strokes more than the bound even one point each exceeds it, so here the total may pass
  // the bound, but no stroke may vanish.
  std::vector<StrokePtr> dots;
  for (int k = 0; k < Glyph::maxResampledPoints + 5; ++k)
    dots.push_back(MakeStroke({{static_cast<float>(k), 0}, {static_cast<float>(k), 1}}));
  const auto many = Glyph::CreateGlyph(dots, 0.05f);
  for (const auto& stroke : *many) EXPECT_EQ(stroke->Length(), 1);
}

TEST(GlyphTest, EqualityByValueIgnoresName) {
  auto a = std::make_shared<Glyph>(
      std::vector<StrokePtr>{MakeStroke({{0, 0}, {1, 1}}), MakeStroke({{2, 2}, {3, 3}})}, "a");
  auto b = std::make_shared<Glyph>(
      std::vector<StrokePtr>{MakeStroke({{0, 0}, {1, 1.000005f}}), MakeStroke({{2, 2}, {3, 3}})}, "b");
  auto c = std::make_shared<Glyph>(
      std::vector<StrokePtr>{MakeStroke({{0, 0}, {1, 1.01f}}), MakeStroke({{2, 2}, {3, 3}})});
  // Its only stroke equals the first one of `a`, so nothing but the number of strokes tells them
  // apart.
  auto shorter = std::make_shared<Glyph>(std::vector<StrokePtr>{MakeStroke({{0, 0}, {1, 1}})});
  EXPECT_TRUE(*a == *b);
  EXPECT_TRUE(*a != *c);
  EXPECT_FALSE(*a == *shorter);
  EXPECT_TRUE(Glyph::Equals(nullptr, nullptr));
  EXPECT_FALSE(Glyph::Equals(a, nullptr));
  EXPECT_TRUE(Glyph::Equals(a, b));
  // The 2 matches the number of strokes, and for the stroke below the number of points. A hash of
  // the coordinates could differ between values that compare equal within the tolerance.
  EXPECT_EQ(a->GetHashCode(), 2);

  Stroke s({{0, 0}, {1, 0}});
  EXPECT_TRUE(s == Stroke({{0.000005f, 0}, {1, 0.000005f}}));
  EXPECT_FALSE(s == Stroke({{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_FALSE(Stroke::Equals(std::make_shared<Stroke>(s), nullptr));
  EXPECT_EQ(s.GetHashCode(), 2);
}

TEST(GlyphSetTest, GlyphsReadsAFreshCopyOfTheSameGlyphs) {
  auto g0 = std::make_shared<Glyph>(std::vector<StrokePtr>{}, "0");
  auto g1 = std::make_shared<Glyph>(std::vector<StrokePtr>{}, "1");
  GlyphSet set({g0, g1});
  auto first = set.Glyphs();
  auto second = set.Glyphs();
  // The two vectors have separate storage but hold the same glyph pointers, so emptying one cannot
  // change the set.
  EXPECT_NE(first.data(), second.data());
  EXPECT_EQ(first, second);
  first.clear();
  EXPECT_EQ(set.Length(), 2);
  EXPECT_EQ(set[1], g1);
  std::vector<GlyphPtr> converted = set;
  EXPECT_EQ(converted, second);
}

}  // namespace
