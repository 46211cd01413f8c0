// The cheap shortlist before the costly matcher: stroke profiles, their distance, and the
// nearest targets of the written glyph's stroke count.
#include "src/glyphs/engine/glyph_shortlist.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Orvik::GlyphRecognition;

namespace {

// Each inner list becomes one stroke, in the order given; names are left at their default.
GlyphPtr MakeGlyph(const std::vector<std::vector<Vector2>>& strokes) {
  std::vector<StrokePtr> made;
  for (const auto& points : strokes) made.push_back(std::make_shared<Stroke>(points));
  return std::make_shared<Glyph>(made);
}

TEST(GlyphShortlistTest, ProfilesAreEvenlySpacedAlongThePath) {
  // The path is 0.2 + 0.8 + 0.5 = 1.5 long. Its points are unevenly spread on purpose: a profile
  // taken by point index instead of by length would miss the expected places.
  const auto profile = GlyphShortlist::MakeProfile(Stroke({{0, 0}, {0.2f, 0}, {1, 0}, {1, 0.5f}}));
  for (int k = 0; k < GlyphShortlist::profilePoints; ++k) {
    const float at = 1.5f * static_cast<float>(k) / (GlyphShortlist::profilePoints - 1);
    // The first unit of the path runs along x and the rest goes up, so 1.25 along it is (1, 0.25).
    // The first and last k fall on the stroke's two ends.
    const Vector2 expected = at <= 1 ? Vector2(at, 0) : Vector2(1, at - 1);
    EXPECT_NEAR(profile[static_cast<std::size_t>(k)].x, expected.x, 1e-5f) << k;
    EXPECT_NEAR(profile[static_cast<std::size_t>(k)].y, expected.y, 1e-5f) << k;
  }
  // A stroke of zero length has no path to divide, yet its profile must still hold the point
  // itself and not NaN.
  const auto still = GlyphShortlist::MakeProfile(Stroke({{0.3f, 0.3f}, {0.3f, 0.3f}}));
  EXPECT_EQ(still.back(), Vector2(0.3f, 0.3f));
}

// Strokes in either direction and either order are as near as the same strokes.
TEST(GlyphShortlistTest, DistanceTakesEachStrokeInItsCloserDirectionAndOrder) {
  const Stroke down({{0, 0.5f}, {0, -0.5f}});
  const Stroke across({{-0.5f, 0}, {0.5f, 0}});
  const auto p = [](const Stroke& s) { return GlyphShortlist::MakeProfile(s); };
  EXPECT_NEAR(GlyphShortlist::Distance({p(down)}, {p(*down.Inverse())}), 0.0f, 1e-9f);
  EXPECT_NEAR(GlyphShortlist::Distance({p(down), p(across)}, {p(across), p(down)}), 0.0f, 1e-9f);
  // Needs a real reordering among three strokes: the first pairs with the second, the second with
  // the first, and the third with itself.
  EXPECT_FLOAT_EQ(GlyphShortlist::Distance({p(down), p(across), p(down)}, {p(across), p(down), p(down)}),
                  0.0f);
  EXPECT_GT(GlyphShortlist::Distance({p(down)}, {p(across)}), 0.1f);
  // Unequal stroke counts are no error; the distance is infinite, so such a pair can never be the
  // nearer one.
  EXPECT_EQ(GlyphShortlist::Distance({p(down)}, {p(down), p(across)}),
            std::numeric_limits<float>::infinity());
}

TEST(GlyphShortlistTest, NearestListsTargetsOfTheSameStrokeCountNearestFirst) {
  const GlyphShortlist shortlist({
      MakeGlyph({{{-0.5f, 0}, {0.5f, 0}}}),                           // 0: across
      MakeGlyph({{{0, 0.5f}, {0, -0.5f}}}),                           // 1: down
      MakeGlyph({{{0, 0.5f}, {0, -0.5f}}, {{-0.5f, 0}, {0.5f, 0}}}),  // 2: two strokes
      MakeGlyph({{{0.1f, 0.5f}, {0.1f, -0.5f}}}),                     // 3: down, beside
      MakeGlyph({{{0, -0.5f}, {0, 0.5f}}}),                           // 4: up, as near as 1
      MakeGlyph({{{0, 0}}}),                                          // 5: a point, never listed
      nullptr,                                                        // 6: missing, never listed
  });
  EXPECT_EQ(shortlist.Length(), 7);
  const auto written = MakeGlyph({{{0, 0.5f}, {0, 0}, {0, -0.5f}}});
  // The extra middle point leaves the path unchanged, so targets 1 and 4 both lie at distance zero
  // and the lower index comes first. Target 3 is 0.1 to the side and 0 lies crosswise. The limit
  // of 10 is an upper bound, not a promised length.
  EXPECT_EQ(shortlist.Nearest(*written, 10), (std::vector<int>{1, 4, 3, 0}));
  EXPECT_EQ(shortlist.Nearest(*written, 2), (std::vector<int>{1, 4}));
  EXPECT_TRUE(shortlist.Nearest(*written, 0).empty());
  // The only target with two strokes is listed although it is drawn differently: the count limits
  // the list, and no distance cuts it off.
  EXPECT_EQ(shortlist.Nearest(*MakeGlyph({{{0, 1}, {0, 0}}, {{0, 0}, {1, 0}}}), 10), std::vector<int>{2});
  EXPECT_TRUE(
      shortlist.Nearest(*MakeGlyph({{{0, 1}, {0, 0}}, {{0, 0}, {1, 0}}, {{0, 0}, {1, 1}}}), 10).empty());
}

}  // namespace
