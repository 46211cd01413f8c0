/*
 * Checks the four matchers that compare strokes point by point: a greedy walk and dynamic time
 * warping, each with a plain squared distance and with one that remembers earlier offsets. A
 * factory builds the matcher for a case, which then pairs points within strokes, strokes within
 * glyphs, and a glyph with the best of several targets. The expected pairs pin down how ties are
 * settled at each of these levels. The last tests cover the match objects themselves: validity,
 * strokes interpolated between source and target, and index checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "src/glyphs/engine/glyph_recognition.h"

using namespace Orvik::GlyphRecognition;

namespace {

GlyphPtr OneStroke(const std::vector<Vector2>& points) {
  return std::make_shared<Glyph>(std::vector<StrokePtr>{std::make_shared<Stroke>(points)});
}

GlyphPtr Strokes(const std::vector<std::vector<Vector2>>& strokes) {
  std::vector<StrokePtr> list;
  for (auto& s : strokes) list.push_back(std::make_shared<Stroke>(s));
  return std::make_shared<Glyph>(list);
}

enum class Kind { SqrDistance, SqrMemory, DTW, DTWMemory };

std::unique_ptr<MatchingMethod> Make(Kind kind, float alpha) {
  switch (kind) {
    case Kind::SqrDistance:
      return std::make_unique<SqrDistanceMatchingMethod>(0.09f);
    case Kind::SqrMemory:
      return std::make_unique<SqrMemoryMatchingMethod>(alpha, 0.09f);
    case Kind::DTW:
      return std::make_unique<SqrDistanceDTWMatchingMethod>(0.09f);
    case Kind::DTWMemory:
      return std::make_unique<SqrDTWMatchingMemoryCostMethod>(alpha, 0.09f);
  }
  // Reached only by a value outside the enum, as every named kind returns above.
  return nullptr;
}

struct PairCase {
  const char* name;
  Kind kind;
  float alpha;
  std::vector<Vector2> source;
  std::vector<Vector2> target;
  float cost;  // the stroke pair's cost
  // The two lists are read together: entry k of each gives one pair of points. A source list that
  // counts down means the source was matched in reverse.
  std::vector<int> aIndices;
  std::vector<int> bIndices;
};

class StrokePairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(StrokePairTest, PairsPointsAndCosts) {
  const auto& c = GetParam();
  auto method = Make(c.kind, c.alpha);
  auto match = method->Match(OneStroke(c.source), OneStroke(c.target));
  ASSERT_TRUE(match);
  // Has to hold before the first stroke match is taken on the next line.
  ASSERT_EQ(match->strokeMatches().size(), 1u);
  const auto& sm = *match->strokeMatches()[0];
  EXPECT_NEAR(sm.cost, c.cost, 1e-6f);
  EXPECT_FLOAT_EQ(sm.weight, static_cast<float>(c.aIndices.size()));
  EXPECT_EQ(sm.aIndices(), c.aIndices);
  EXPECT_EQ(sm.bIndices(), c.bIndices);
  // The glyph's cost is the root of cost over weight, with the number of point pairs as the
  // weight. For WalkThreeAgainstTwo that is the root of 0.25 / 3, about 0.289.
  EXPECT_NEAR(match->Cost(), std::sqrt(c.cost / sm.weight), 1e-6f);
  EXPECT_FLOAT_EQ(match->Threshold(), 0.09f);
}

const std::vector<Vector2> kLine{{0, 0}, {1, 0}};
const std::vector<Vector2> kBackwards{{1, 0}, {0, 0}};
// The same path as kLine with a point in the middle, so any cost against kLine comes from the
// extra point alone.
const std::vector<Vector2> kThree{{0, 0}, {0.5f, 0}, {1, 0}};
const std::vector<Vector2> kUp{{0, 0}, {0, 1}};
// kUp moved by (1, 0): both point pairs differ by the same offset, which is what sets the memory
// methods apart from the plain ones.
const std::vector<Vector2> kUpShifted{{1, 0}, {1, 1}};

// Three against two pairs the middle point (0.5, 0) with (1, 0), costing 0.5^2 = 0.25. In the
// shifted cases the first pair costs 1 and the second, with the same offset, adds (1 - alpha)^2: 2
// in all for alpha 0, 1.25 for 0.5 and 1 for 1. The plain methods also give 2. In the tie cases
// each pair is 1 + 1 = 2 apart, so either direction costs 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrokePairTest,
    ::testing::Values(
        // Greedy walk: a tie of the single moves advances the target, a tie with the diagonal takes it.
        PairCase{"WalkSame", Kind::SqrDistance, 0, kLine, kLine, 0, {0, 1}, {0, 1}},
        PairCase{"WalkBackwards", Kind::SqrDistance, 0, kBackwards, kLine, 0, {1, 0}, {0, 1}},
        PairCase{"WalkThreeAgainstTwo", Kind::SqrDistance, 0, kThree, kLine, 0.25f, {0, 1, 2}, {0, 1, 1}},
        PairCase{"WalkShifted", Kind::SqrDistance, 0, kUp, kUpShifted, 2, {0, 1}, {0, 1}},
        PairCase{"MemoryShiftedAlpha1", Kind::SqrMemory, 1, kUp, kUpShifted, 1, {0, 1}, {0, 1}},
        PairCase{"MemoryShiftedAlphaHalf", Kind::SqrMemory, 0.5f, kUp, kUpShifted, 1.25f, {0, 1}, {0, 1}},
        PairCase{"MemoryShiftedAlpha0", Kind::SqrMemory, 0, kUp, kUpShifted, 2, {0, 1}, {0, 1}},
        // Warping: a tie of the single steps goes to PrevJ, a tie with the diagonal to the single step.
        PairCase{"DTWSame", Kind::DTW, 0, kLine, kLine, 0, {0, 1}, {0, 1}},
        PairCase{"DTWBackwards", Kind::DTW, 0, kBackwards, kLine, 0, {1, 0}, {0, 1}},
        PairCase{"DTWThreeAgainstTwo", Kind::DTW, 0, kThree, kLine, 0.25f, {0, 1, 2}, {0, 1, 1}},
        PairCase{
            "DTWMemoryThreeAgainstTwo", Kind::DTWMemory, 0.5f, kThree, kLine, 0.3125f, {0, 1, 2}, {0, 1, 1}},
        PairCase{"DTWShifted", Kind::DTW, 0, kUp, kUpShifted, 2, {0, 1}, {0, 1}},
        PairCase{"DTWMemoryShiftedAlpha1", Kind::DTWMemory, 1, kUp, kUpShifted, 1, {0, 1}, {0, 1}},
        PairCase{"DTWMemoryShiftedAlphaHalf", Kind::DTWMemory, 0.5f, kUp, kUpShifted, 1.25f, {0, 1}, {0, 1}},
        // A horizontal stroke against a vertical one through its middle: forwards and
        // backwards cost the same, and the tie goes to the reversed source.
        PairCase{"WalkTieTakesReverse",
                 Kind::SqrDistance,
                 0,
                 {{-1, 0}, {1, 0}},
                 {{0, -1}, {0, 1}},
                 4,
                 {1, 0},
                 {0, 1}},
        PairCase{
            "DTWTieTakesInverse", Kind::DTW, 0, {{-1, 0}, {1, 0}}, {{0, -1}, {0, 1}}, 4, {1, 0}, {0, 1}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class AllPointMethodsTest : public ::testing::TestWithParam<Kind> {};

// Two reasons for no match are covered: different stroke counts, and a stroke of a single point on
// either side. The result is then empty, and the same method object must stay usable.
TEST_P(AllPointMethodsTest, UncomparableGlyphsGiveNoMatch) {
  auto method = Make(GetParam(), 0.5f);
  auto two = Strokes({kLine, kUp});
  auto three = Strokes({kLine, kUp, kLine});
  EXPECT_FALSE(method->Match(two, three));
  EXPECT_FALSE(method->Match(OneStroke({{0, 0}}), OneStroke(kLine)));
  EXPECT_FALSE(method->Match(OneStroke(kLine), OneStroke({{0, 0}})));
  // The failed pair leaves no trace on the next match.
  EXPECT_TRUE(method->Match(OneStroke(kLine), OneStroke(kLine)));
}

TEST_P(AllPointMethodsTest, AssignsStrokesAcrossWritingOrder) {
  auto method = Make(GetParam(), 0.5f);
  auto source = Strokes({kUpShifted, kLine});
  auto target = Strokes({kLine, kUpShifted});
  auto match = method->Match(source, target);
  ASSERT_TRUE(match);
  // Stroke matches are listed in the source's order, so entry 0 belongs to the source's first
  // stroke and points to the target's second. Pointers are compared, so it must be the target's
  // own stroke and not a copy.
  EXPECT_EQ(match->strokeMatches()[0]->b(), (*target)[1]);
  EXPECT_EQ(match->strokeMatches()[1]->b(), (*target)[0]);
  EXPECT_FLOAT_EQ(match->Cost(), 0.0f);
}

TEST_P(AllPointMethodsTest, MultiMatchKeepsTheFirstOfEqualCosts) {
  auto method = Make(GetParam(), 0.5f);
  // Index 0 is null, 1 has the wrong stroke count and 2 lies farther off. 3 and 4 both cost zero,
  // so a later target must be strictly better to replace an earlier one.
  std::vector<GlyphPtr> targets{nullptr, Strokes({kLine, kUp}), OneStroke(kUpShifted), OneStroke(kLine),
                                OneStroke(kLine)};
  GlyphMatchPtr best;
  EXPECT_EQ(method->MultiMatch(OneStroke(kLine), targets, best), 3);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->target, targets[3]);

  // best still holds the match from the call above; a search without result must clear it.
  EXPECT_EQ(method->MultiMatch(OneStroke(kLine), {Strokes({kLine, kUp})}, best), -1);
  EXPECT_FALSE(best);
}

INSTANTIATE_TEST_SUITE_P(Methods, AllPointMethodsTest,
                         ::testing::Values(Kind::SqrDistance, Kind::SqrMemory, Kind::DTW, Kind::DTWMemory));

TEST(MatchingMethodTest, NamesAndMemoryFeatureDistance) {
  EXPECT_EQ(SqrDistanceMatchingMethod(0.09f).Name(), "SqrDistance");
  EXPECT_EQ(SqrMemoryMatchingMethod(0.5f, 0.09f).Name(), "SqrMemory");
  EXPECT_EQ(SqrDistanceDTWMatchingMethod(0.09f).Name(), "DTW SqrDistance");
  EXPECT_EQ(SqrDTWMatchingMemoryCostMethod(0.5f, 0.09f).Name(), "SqrDistance DTW Matching - SqrMemory Cost");
  // alpha 1: |a - b|^2; alpha 0: (|a|^2 + |b|^2) / 2.
  EXPECT_FLOAT_EQ(SqrMemoryMatchingMethod(1, 0).FeatureDistance({1, 2}, {3, 5}), 13.0f);
  // For these points |a - b|^2 = 4 + 9 = 13, and (5 + 34) / 2 = 19.5.
  EXPECT_FLOAT_EQ(SqrMemoryMatchingMethod(0, 0).FeatureDistance({1, 2}, {3, 5}), 19.5f);
  EXPECT_FLOAT_EQ(SqrDTWMatchingMemoryCostMethod(1, 0).FeatureDistance({1, 2}, {3, 5}), 13.0f);
}

TEST(DTWNodeTest, ChoosesPredecessorWithTieRules) {
  using Node = SqrDistanceDTWMatchingMethod::DTWNode;
  using Prev = SqrDistanceDTWMatchingMethod::DTWPrev;
  struct Case {
    float pi, pj, pij;
    Prev prev;
    float cost;
  };
  // The first, second and fourth cases have one clear minimum. The others are ties: between the
  // two single steps PrevJ wins, and a single step wins over the diagonal.
  const Case cases[] = {{1, 2, 3, Prev::PrevI, 1},  {2, 1, 3, Prev::PrevJ, 1}, {1, 1, 3, Prev::PrevJ, 1},
                        {2, 3, 1, Prev::PrevIJ, 1}, {1, 3, 1, Prev::PrevI, 1}, {3, 1, 1, Prev::PrevJ, 1}};
  for (const auto& c : cases) {
    Node node(c.pi, c.pj, c.pij);
    EXPECT_EQ(node.prevNode, c.prev) << c.pi << " " << c.pj << " " << c.pij;
    EXPECT_FLOAT_EQ(static_cast<float>(node), c.cost);
    // Adding a cell's own distance raises the cost but must keep the chosen predecessor, or the
    // path could not be traced back.
    EXPECT_FLOAT_EQ((node + 2.0f).cost, c.cost + 2.0f);
    EXPECT_EQ((node + 2.0f).prevNode, c.prev);
  }
}

TEST(GlyphMatchTest, ValidityIncludesTheThresholdAndNeverNaN) {
  EXPECT_TRUE(GlyphMatch(nullptr, nullptr, {}, 0.09f, 0.09f).Valid());
  EXPECT_FALSE(GlyphMatch(nullptr, nullptr, {}, 0.1f, 0.09f).Valid());
  // Every ordered comparison with NaN is false, so validity has to be asked as cost within
  // threshold; asking whether the cost exceeds it and negating the answer would let NaN pass.
  EXPECT_FALSE(GlyphMatch(nullptr, nullptr, {}, std::nanf(""), 0.09f).Valid());
}

TEST(GlyphMatchTest, GlyphsWithoutStrokesMatchWithANaNCostThatNeverWins) {
  SqrDistanceMatchingMethod method(0.09f);
  auto empty = Strokes({});
  // Both glyphs have zero strokes, so the counts agree and a match is made, but there is no weight
  // to divide by. Callers therefore cannot take a non-empty result alone as a good match.
  auto match = method.Match(empty, empty);
  ASSERT_TRUE(match);
  EXPECT_TRUE(std::isnan(match->Cost()));
  EXPECT_FALSE(match->Valid());
  GlyphMatchPtr best;
  EXPECT_EQ(method.MultiMatch(empty, {empty}, best), -1);
}

TEST(GlyphMatchTest, LerpStrokesTraceSourceThenTarget) {
  SqrDistanceMatchingMethod method(0.09f);
  auto source = OneStroke(kThree);
  auto target = OneStroke({{0, 1}, {1, 1}});
  auto match = method.Match(source, target);
  ASSERT_TRUE(match);
  const auto& pairs = match->strokeMatches()[0];

  // At 0 the stroke lies on the source, with one point for each pair and not for each source
  // point; a point paired twice would appear twice.
  auto at0 = match->GetLerpStrokes(0);
  ASSERT_EQ(at0.size(), 1u);
  std::vector<Vector2> traced;
  for (int k = 0; k < pairs->Length(); ++k)
    traced.push_back(
        (*source)[0]->points()[static_cast<std::size_t>(pairs->aIndices()[static_cast<std::size_t>(k)])]);
  EXPECT_TRUE(*at0[0] == Stroke(traced));
  // Values above 1 are held at 1, so the stroke never runs past the target.
  EXPECT_TRUE(*match->GetLerpStrokes(1.5f)[0] == *match->GetLerpStrokes(1)[0]);
  // Halfway between the paired first points (0, 0) and (0, 1).
  EXPECT_EQ((*match->GetLerpStrokes(0.5f)[0])[0], Vector2(0, 0.5f));

  // The right length reuses each stroke, resizing only those whose point count differs.
  auto reused = std::make_shared<Stroke>(2);
  std::vector<StrokePtr> strokes{reused};
  match->SetLerpStrokes(1, strokes);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0], reused);
  EXPECT_EQ(reused->Length(), pairs->Length());
  EXPECT_TRUE(*reused == *match->GetLerpStrokes(1)[0]);
  // The wrong length replaces the array.
  std::vector<StrokePtr> wrong{reused, reused};
  match->SetLerpStrokes(0, wrong);
  ASSERT_EQ(wrong.size(), 1u);
  // The replacement holds new strokes, so the one passed in is no longer part of the array.
  EXPECT_NE(wrong[0], reused);
}

struct BadIndicesCase {
  std::vector<int> a, b;
  const char* message;
};

TEST(StrokeMatchTest, RejectsBadIndexArraysWithTheirMessages) {
  auto five = std::make_shared<Stroke>(5);
  auto two = std::make_shared<Stroke>(2);
  const BadIndicesCase cases[] = {
      {{0, 1}, {0}, "StrokeMatch: Indices arrays lengths do not match."},
      {{0, 5}, {0, 1}, "StrokeMatch: Indices in arrays are out of bounds."},
      {{0, -1}, {0, 1}, "StrokeMatch: Indices in arrays are out of bounds."},
      {{0, 1}, {0, 2}, "StrokeMatch: Indices in arrays are out of bounds."},
      // The length check comes first.
      {{9}, {}, "StrokeMatch: Indices arrays lengths do not match."},
  };
  for (const auto& c : cases) {
    try {
      [[maybe_unused]] StrokeMatch match(0, 0, five, two, c.a, c.b);
      // Reached only if the constructor accepted the indices; a throw goes straight to the
      // handler.
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // 4 and 1 are the last valid indices for five and two points. The descending order shows that
  // the indices need not rise.
  EXPECT_NO_THROW(StrokeMatch(0, 0, five, two, {4, 0}, {1, 0}));
}

}  // namespace
