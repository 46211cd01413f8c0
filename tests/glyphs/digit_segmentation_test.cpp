// Splitting what is written into digits: by where the strokes stand, by the lift only where
// the place does not tell, corrections written over a digit, and the reading asked about an
// open digit whose pieces stand apart.
#include "src/glyphs/input/digit_segmentation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

using namespace Orvik::GlyphRecognition;

namespace {

using Points = std::vector<std::pair<float, float>>;
using Groups = std::vector<std::vector<int>>;

Points Line(float x0, float y0, float x1, float y1) {
  Points points;
  for (int k = 0; k <= 10; ++k) {
    const float t = static_cast<float>(k) / 10.0f;
    points.emplace_back(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
  }
  return points;
}

// An oval about (cx, cy), as a 0 or the loop of a 6 is written.
Points Oval(float cx, float cy, float rx, float ry) {
  Points points;
  for (int k = 0; k <= 24; ++k) {
    const float a = static_cast<float>(k) / 24.0f * 2 * std::numbers::pi_v<float>;
    points.emplace_back(cx + rx * std::sin(a), cy + ry * std::cos(a));
  }
  return points;
}

// Strokes written one after another, each taking 0.3 s, with these lifts before them.
std::vector<TimedStroke> Written(const std::vector<Points>& strokes, const std::vector<double>& lifts) {
  std::vector<TimedStroke> timed;
  double t = 0.0;
  for (std::size_t k = 0; k < strokes.size(); ++k) {
    t += k < lifts.size() ? lifts[k] : 0.2;
    timed.push_back({strokes[k], t, t + 0.3});
    t += 0.3;
  }
  return timed;
}

TEST(DigitSegmentation, SplitsByPlaceAndKeepsTheStrokesOfOneDigitTogether) {
  struct Case {
    std::string what;
    std::vector<Points> strokes;
    std::vector<double> lifts;
    Groups groups;
  };
  const std::vector<Case> cases = {
      {"one digit", {Oval(0, 0, 0.2f, 0.3f)}, {}, {{0}}},
      {"two digits apart", {Oval(-0.4f, 0, 0.18f, 0.3f), Line(0.3f, 0.3f, 0.3f, -0.3f)}, {}, {{0}, {1}}},
      {"a 4 in two strokes: the stem crosses the bar",
       {Points{{-0.1f, 0.3f}, {-0.25f, -0.05f}, {0.15f, -0.05f}}, Line(0.05f, 0.2f, 0.05f, -0.3f)},
       {},
       {{0, 1}}},
      {"a 5 whose bar overhangs the body",
       {Points{{-0.15f, 0.3f}, {-0.15f, 0.05f}, {0.15f, 0.0f}, {0.1f, -0.3f}, {-0.2f, -0.25f}},
        Line(-0.15f, 0.3f, 0.3f, 0.3f)},
       {},
       {{0, 1}}},
      {"three digits, the middle one written last",
       {Oval(-0.6f, 0, 0.15f, 0.3f), Oval(0.6f, 0, 0.15f, 0.3f), Line(0.0f, 0.3f, 0.0f, -0.3f)},
       {},
       {{0}, {2}, {1}}},
      {"digits that touch", {Oval(-0.2f, 0, 0.2f, 0.3f), Oval(0.17f, 0, 0.18f, 0.3f)}, {}, {{0}, {1}}},
      {"a 1 touching the digit before at its edge",
       {Oval(-0.2f, 0, 0.2f, 0.3f), Line(0.03f, 0.3f, 0.03f, -0.3f)},
       {},
       {{0}, {1}}},
      {"taps are in no digit", {Points{{0.0f, 0.0f}}, Line(0.0f, 0.3f, 0.0f, -0.3f), Points{}}, {}, {{1}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DigitSegmentation::Groups(Written(c.strokes, c.lifts)), c.groups) << c.what;
}

TEST(DigitSegmentation, TheLiftDecidesOnlyWhereThePlaceDoesNot) {
  // The second stroke grazes the first digit's right edge.
  const std::vector<Points> grazing = {Oval(0, 0, 0.2f, 0.3f), Line(0.1f, 0.3f, 0.25f, -0.3f)};
  EXPECT_EQ(DigitSegmentation::Groups(Written(grazing, {0, 0.3})), (Groups{{0, 1}}));
  EXPECT_EQ(DigitSegmentation::Groups(Written(grazing, {0, 1.5})), (Groups{{0}, {1}}));
  // Clear beside or across the middle, the lift changes nothing.
  const std::vector<Points> apart = {Oval(-0.4f, 0, 0.18f, 0.3f), Oval(0.4f, 0, 0.18f, 0.3f)};
  EXPECT_EQ(DigitSegmentation::Groups(Written(apart, {0, 0.05})), (Groups{{0}, {1}}));
  const std::vector<Points> across = {Oval(0, 0, 0.2f, 0.3f), Line(-0.05f, 0.2f, 0.05f, -0.2f)};
  EXPECT_EQ(DigitSegmentation::Groups(Written(across, {0, 2.0})), (Groups{{0, 1}}));
}

TEST(DigitSegmentation, ADigitWrittenOverAnotherAfterAPauseReplacesIt) {
  // 2 and 3 written, then, after a look, an 8 over the 3: 2 and 8.
  const Points two{{-0.6f, 0.2f}, {-0.4f, 0.3f}, {-0.3f, 0.1f}, {-0.6f, -0.3f}, {-0.25f, -0.3f}};
  const Points three{{0.1f, 0.3f}, {0.35f, 0.2f}, {0.15f, 0.0f}, {0.35f, -0.2f}, {0.1f, -0.3f}};
  const Points eight = Oval(0.22f, 0, 0.14f, 0.31f);
  EXPECT_EQ(DigitSegmentation::Groups(Written({two, three, eight}, {0, 0.3, 1.5})), (Groups{{0}, {2}}));
  // The same right away is more of the 3.
  EXPECT_EQ(DigitSegmentation::Groups(Written({two, three, eight}, {0, 0.3, 0.3})), (Groups{{0}, {1, 2}}));
  // A correction in two strokes: the first replaces the digit, the second joins it.
  const Points bar = Line(0.1f, 0.3f, 0.35f, 0.3f);
  EXPECT_EQ(DigitSegmentation::Groups(Written({two, three, eight, bar}, {0, 0.3, 1.5, 0.3})),
            (Groups{{0}, {2, 3}}));
}

TEST(DigitSegmentation, AnOpenDigitWhosePiecesStandApartIsJoinedWhenItReadsBetterTogether) {
  // An open 4: the bent stroke, then the stem beside it and lower.
  const Points bent{{-0.15f, 0.3f}, {-0.2f, 0.0f}, {0.0f, 0.0f}};
  const Points stem = Line(0.06f, 0.15f, 0.06f, -0.3f);
  const auto written = Written({bent, stem}, {0, 0.3});
  EXPECT_EQ(DigitSegmentation::Groups(written), (Groups{{0}, {1}}));  // no reading: apart

  const DigitReading four{4, 0.03f, true}, one{1, 0.05f, true}, refused{-1, 0.4f, false};
  const auto reads = [](DigitReading together, DigitReading apart) {
    return
        [together, apart](const std::vector<int>& strokes) { return strokes.size() == 2 ? together : apart; };
  };
  EXPECT_EQ(DigitSegmentation::Groups(written, {}, reads(four, one)), (Groups{{0, 1}}));
  EXPECT_EQ(DigitSegmentation::Groups(written, {}, reads(four, refused)), (Groups{{0, 1}}));
  EXPECT_EQ(DigitSegmentation::Groups(written, {}, reads(refused, one)), (Groups{{0}, {1}}));

  // Two digits level with each other are never asked about.
  int asked = 0;
  const auto counting = [&asked](const std::vector<int>&) {
    ++asked;
    return DigitReading{4, 0.01f, true};
  };
  const auto level = Written({Oval(-0.2f, 0, 0.18f, 0.3f), Line(0.1f, 0.3f, 0.1f, -0.3f)}, {0, 0.3});
  EXPECT_EQ(DigitSegmentation::Groups(level, {}, counting), (Groups{{0}, {1}}));
  EXPECT_EQ(asked, 0);
}

TEST(DigitSegmentation, ReadAsOneWantsTheDigitTogetherAcceptedAndBetter) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    DigitReading together, left, right;
    bool one;
  };
  const std::vector<Case> cases = {
      {{4, 0.05f, true}, {1, 0.02f, true}, {1, 0.08f, true}, true},   // cheaper than one of them
      {{4, 0.09f, true}, {1, 0.02f, true}, {1, 0.03f, true}, false},  // both apart read better
      {{4, 0.09f, true}, {-1, inf, false}, {1, 0.03f, true}, true},   // a piece alone is refused
      {{-1, inf, false}, {-1, inf, false}, {1, 0.03f, true}, false},  // together refused
  };
  for (const Case& c : cases)
    EXPECT_EQ(DigitSegmentation::ReadAsOne(c.together, c.left, c.right), c.one) << c.together.cost;
}

}  // namespace
