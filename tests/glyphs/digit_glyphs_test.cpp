// The shipped digit glyphs: their file, their normal form, and how well each matching method
// recognises digits written in ways the set does not hold literally.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <numbers>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "src/glyphs/engine/glyph_recognition.h"

using namespace Orvik::GlyphRecognition;

namespace {

// Spacing given to Glyph::CreateGlyph by the tests below. The stored glyphs are compared point by
// point with glyphs resampled at this distance, so changing it without regenerating the asset
// files breaks both the exact comparison and the step bounds.
constexpr float kPadSampleDistance = 0.05f;

// A file that cannot be opened gives an empty string rather than an error; the JSON parser then
// throws on the empty text, and the test fails there.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string kDigitsFile = std::string(WUMBLERS_ASSETS_DIR) + "/glyphs/Digits.json";

class DigitGlyphsTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. Clearing the roots first makes the shipped
  // assets folder the only place the sets can come from. Load answers a missing set with null
  // instead of throwing, which is why the tests assert the pointers before using them.
  static void SetUpTestSuite() {
    engine::Resources::ClearRoots();
    engine::Resources::AddRoot(WUMBLERS_ASSETS_DIR);
    digits_ = GlyphSetLoader::Load("glyphs/Digits");
    prototypes_ = GlyphSetLoader::Load("glyphs/DigitPrototypes");
  }
  static std::shared_ptr<GlyphSet> digits_;
  static std::shared_ptr<GlyphSet> prototypes_;
};
std::shared_ptr<GlyphSet> DigitGlyphsTest::digits_;
std::shared_ptr<GlyphSet> DigitGlyphsTest::prototypes_;

TEST_F(DigitGlyphsTest, EveryDigitIsThereWithStrokesOfTwoPointsOrMore) {
  ASSERT_TRUE(digits_);
  // Maps a digit's name to the distinct stroke counts among its variants; several variants with
  // the same count collapse into one entry.
  std::map<std::string, std::set<int>> strokeCounts;
  for (const auto& glyph : *digits_) {
    strokeCounts[glyph->name].insert(glyph->Length());
    for (const auto& stroke : *glyph) EXPECT_GE(stroke->Length(), 2) << glyph->name;
  }
  // This check has to come before the loops that use operator[], since that operator inserts an
  // empty entry for a missing digit and count would then find it.
  for (char d = '0'; d <= '9'; ++d) EXPECT_TRUE(strokeCounts.count(std::string(1, d))) << d;
  // The digits children write in more than one stroke have variants for those counts.
  for (const char* d : {"0", "1", "3", "4", "5", "6", "7", "8", "9"})
    EXPECT_TRUE(strokeCounts[d].count(2)) << d;
  for (const char* d : {"1", "4", "5", "7"}) EXPECT_TRUE(strokeCounts[d].count(3)) << d;
}

// Centred, larger side 1, points spaced evenly at the pad's sample distance. Resampling comes
// after normalising, so the samples may miss the extremes by a little: on the hand-made arcs
// by less than 0.02, on the sharp turns of real writers' digits by less than 0.05.
TEST_F(DigitGlyphsTest, GlyphsAreInNormalForm) {
  ASSERT_TRUE(digits_);
  ASSERT_TRUE(prototypes_);
  for (const auto& [set, tolerance] : {std::pair{digits_, 0.02f}, std::pair{prototypes_, 0.05f}}) {
    for (const auto& glyph : *set) {
      // Inverted start values, so the first stroke's bounds replace them. A glyph without strokes
      // would keep them: the two centring checks would pass with 0, but the size check would see
      // -2e9 instead of 1 and fail.
      float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
      for (const auto& stroke : *glyph) {
        const Rect r = stroke->Bounds();
        xMin = std::min(xMin, r.xMin());
        yMin = std::min(yMin, r.yMin());
        xMax = std::max(xMax, r.xMax());
        yMax = std::max(yMax, r.yMax());
        // Only the largest gap in a stroke is checked, because a chord that cuts a corner is
        // shorter than the path along it. A stroke of a single point leaves the step at 0 and
        // fails the lower bound.
        float step = 0.0f;
        for (int i = 0; i + 1 < stroke->Length(); ++i)
          step = std::max(step, Vector2::Distance((*stroke)[i], (*stroke)[i + 1]));
        // The accepted range runs from 0.0495, which leaves room for rounding, to just under 0.1.
        EXPECT_GE(step, kPadSampleDistance * 0.99f) << glyph->name;
        EXPECT_LT(step, 2 * kPadSampleDistance) << glyph->name;
      }
      // The sum of the two extremes is twice the centre, so a tolerance of 0.02 lets the centre
      // lie 0.01 off the origin.
      EXPECT_NEAR(xMin + xMax, 0.0f, tolerance) << glyph->name;
      EXPECT_NEAR(yMin + yMax, 0.0f, tolerance) << glyph->name;
      EXPECT_NEAR(std::max(xMax - xMin, yMax - yMin), 1.0f, tolerance) << glyph->name;
    }
  }
}

// The generator does the app's arithmetic: for variants made of straight lines, the glyph the
// app makes of the same strokes is the stored one, to the bit.
TEST_F(DigitGlyphsTest, StoredGlyphsAreWhatTheAppMakesOfTheirStrokes) {
  ASSERT_TRUE(digits_);
  const auto document = nlohmann::json::parse(ReadFile(kDigitsFile));
  // Variant names are looked up in the JSON file and the glyph is taken from the loaded set at the
  // same index, so this relies on the loader keeping the file's order and skipping no entry. An
  // unknown variant gives null, which the caller asserts on.
  auto find = [&](const std::string& variant) -> GlyphPtr {
    const auto& list = document.at("glyphs");
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].at("variant") == variant) return (*digits_)[static_cast<int>(i)];
    return nullptr;
  };
  struct Case {
    const char* variant;
    std::vector<std::vector<Vector2>> strokes;
  };
  // Corner points in arbitrary units, since CreateGlyph centres and scales them: the plain stem
  // from (3, 10) to (3, 0) ends up at x = 0, running from y = 0.5 to -0.5.
  const Case cases[] = {
      {"plain stem", {{{3, 10}, {3, 0}}}},
      {"closed, in one stroke: up the stem, down the slant, across",
       {{{4.5f, 0}, {4.5f, 10}, {0, 3}, {6, 3}}}},
      {"angular: two pointed bumps", {{{0, 10}, {6, 8.5f}, {2, 5}, {6, 2.5f}, {0, 0}}}},
      {"with a bar", {{{0, 10}, {6, 10}, {2, 0}}, {{1.5f, 5}, {5.8f, 5}}}},
  };
  for (const auto& c : cases) {
    const GlyphPtr stored = find(c.variant);
    ASSERT_TRUE(stored) << c.variant;
    std::vector<StrokePtr> strokes;
    for (const auto& s : c.strokes) strokes.push_back(std::make_shared<Stroke>(s));
    const auto made = Glyph::CreateGlyph(strokes, kPadSampleDistance);
    // The stroke count here and the point count in the loop are fatal checks, because the indexing
    // after them would otherwise run past the shorter glyph.
    ASSERT_EQ(made->Length(), stored->Length()) << c.variant;
    for (int s = 0; s < made->Length(); ++s) {
      ASSERT_EQ((*made)[s]->Length(), (*stored)[s]->Length()) << c.variant;
      for (int i = 0; i < (*made)[s]->Length(); ++i) {
        // EXPECT_EQ compares floats exactly, without the few-ulp allowance of EXPECT_FLOAT_EQ, so
        // even reordering the arithmetic in normalising or resampling can show up here.
        EXPECT_EQ((*(*made)[s])[i].x, (*(*stored)[s])[i].x) << c.variant << " point " << i;
        EXPECT_EQ((*(*made)[s])[i].y, (*(*stored)[s])[i].y) << c.variant << " point " << i;
      }
    }
  }
}

TEST(GlyphSetLoaderTest, ReadsGlyphsAsStored) {
  // The first glyph is deliberately not in normal form: its x runs from 0 to 0.25 and is not
  // centred. Loading must neither normalise nor resample it, and must keep the second glyph
  // although it has no strokes.
  const auto set = GlyphSetLoader::FromJson(
      R"({"glyphs": [{"name": "7", "strokes": [{"points": [[0, 0.5], [0.25, -0.5]]}]},
                     {"name": "1", "strokes": []}]})");
  ASSERT_EQ(set->Length(), 2);
  EXPECT_EQ((*set)[0]->name, "7");
  EXPECT_TRUE(*(*(*set)[0])[0] == Stroke({{0, 0.5f}, {0.25f, -0.5f}}));
  EXPECT_EQ((*set)[1]->Length(), 0);
}

TEST(GlyphSetLoaderTest, RejectsMalformedSetsAndLogsOnLoad) {
  // Each text breaks one thing. 1e39 fits a double but exceeds the largest float, about 3.4e38,
  // while 1e400 exceeds a double too and is already refused by the JSON parser. The parser's own
  // exceptions do not derive from std::invalid_argument, so FromJson has to translate them.
  const char* bad[] = {"not json",
                       R"({"glyph": []})",
                       R"({"glyphs": {}})",
                       R"({"glyphs": [{"strokes": []}]})",
                       R"({"glyphs": [{"name": 7, "strokes": []}]})",
                       R"({"glyphs": [{"name": "7", "strokes": [{"points": [[1]]}]}]})",
                       R"({"glyphs": [{"name": "7", "strokes": [{"points": [["a", 1]]}]}]})",
                       R"({"glyphs": [{"name": "7"}]})",
                       R"({"glyphs": [{"name": "7", "strokes": [{"points": [[1e39, 0], [0, 0]]}]}]})",
                       R"({"glyphs": [{"name": "7", "strokes": [{"points": [[1e400, 0], [0, 0]]}]}]})"};
  for (const char* text : bad) EXPECT_THROW(GlyphSetLoader::FromJson(text), std::invalid_argument) << text;

  // The empty sink keeps the expected error out of the output, and Clear drops earlier entries so
  // that Contains can only find the message of this load. The checks between here and
  // SetDefaultSink are non-fatal, so the default sink is restored even when one fails.
  engine::Log::SetSink({});
  engine::Log::Clear();
  EXPECT_FALSE(GlyphSetLoader::Load("glyphs/NoSuchSet"));
  EXPECT_TRUE(engine::Log::Contains("Glyph set not found: glyphs/NoSuchSet", engine::LogLevel::Error));
  engine::Log::SetDefaultSink();
}

// --- recognition of digits written by the test ------------------------------------------

using Points = std::vector<Vector2>;
using Shape = std::vector<Points>;

// Angles are in degrees, counterclockwise from the positive x axis with y pointing up; a "to"
// below "from" runs clockwise. Steps are at most about 5 degrees and both ends are included: 80 to
// 440 gives 72 steps and 73 points, the last falling on the first.
Points Arc(float cx, float cy, float rx, float ry, float from, float to) {
  Points points;
  const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(to - from) / 5.0f)));
  for (int k = 0; k <= steps; ++k) {
    const float a = (from + (to - from) * static_cast<float>(k) / static_cast<float>(steps)) *
                    std::numbers::pi_v<float> / 180;
    points.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a));
  }
  return points;
}

// Pieces are put end to end without dropping repeated points. Where one piece does not start at
// the end of the previous one, Write fills the gap with a straight line, so the pen never lifts
// inside a joined stroke.
Points Join(std::initializer_list<Points> pieces) {
  Points all;
  for (const auto& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

// Digits as a child might write them: other proportions and curves than the stored ones.
struct Written {
  const char* digit;
  Shape strokes;
};

// Coordinates lie in a box about 6 wide and 10 high with y up, which Write shrinks by ten. Digits
// with more entries weigh more in the accuracy, and adding or removing an entry shifts what the
// floors allow.
std::vector<Written> WrittenDigits() {
  return {
      {"0", {Arc(3, 5, 2.6f, 4.6f, 80, 440)}},
      {"0", {Arc(3, 5, 3.2f, 4.8f, 100, -250)}},
      {"1", {{{3.3f, 10}, {2.9f, 0}}}},
      {"1", {{{1.8f, 8}, {3.2f, 10}, {3.1f, 0}}}},
      {"1", {{{1.6f, 7.8f}, {3, 10}, {3, 0.2f}}, {{1.3f, 0}, {4.8f, 0.1f}}}},
      {"2", {Join({Arc(3, 7.2f, 2.7f, 2.8f, 170, -10), {{5.4f, 5.8f}, {0.3f, 0.2f}, {6, 0.3f}}})}},
      {"2", {{{0.5f, 8.3f}, {2.8f, 10}, {5.5f, 8.6f}, {0.4f, 0}, {5.8f, 0}}}},
      {"3", {Join({Arc(3, 7.8f, 2.5f, 2.2f, 160, -90), Arc(3, 2.8f, 3.1f, 2.8f, 90, -160)})}},
      {"3", {Join({{{0.3f, 10}, {5.7f, 10}, {2.8f, 6.5f}}, Arc(3, 3.2f, 3, 3.2f, 95, -135)})}},
      {"4", {{{4.4f, 9.8f}, {0.2f, 3.2f}, {6, 3.2f}}, {{4.6f, 10}, {4.5f, 0}}}},
      {"4", {{{1.2f, 10}, {0.8f, 4.2f}, {5.8f, 4.2f}}, {{4.3f, 7}, {4.3f, 0}}}},
      {"4", {{{4.5f, 0.2f}, {4.5f, 10}, {0.3f, 3.4f}, {6, 3.4f}}}},
      {"5",
       {Join({{{1.2f, 10}, {0.8f, 5.8f}}, Arc(3.1f, 3.2f, 2.8f, 3.2f, 135, -150)}),
        {{1.2f, 10}, {5.2f, 10.1f}}}},
      {"5", {Join({{{5.3f, 10}, {1, 10}, {0.7f, 5.9f}}, Arc(3, 3.2f, 2.9f, 3.2f, 140, -140)})}},
      {"6", {Join({Arc(5.2f, 3.2f, 4.8f, 6.8f, 100, 180), Arc(3, 3, 2.8f, 3, 180, 530)})}},
      {"7", {{{0.2f, 10}, {5.8f, 10}, {2.5f, 0}}}},
      {"7", {{{0.2f, 10}, {5.8f, 10}, {2.3f, 0}}, {{1.8f, 5.2f}, {5.2f, 5.2f}}}},
      {"8",
       {Join({Arc(3, 7.5f, 2.3f, 2.5f, 40, 270), Arc(3, 2.5f, 2.8f, 2.5f, 90, -270),
              Arc(3, 7.5f, 2.3f, 2.5f, -90, 40)})}},
      {"8", {Arc(3, 7.4f, 2.2f, 2.6f, 270, 630), Arc(3, 2.4f, 2.8f, 2.4f, 90, -270)}},
      {"9", {Join({Arc(3, 7.4f, 2.6f, 2.6f, 15, 365), {{5.6f, 7.6f}, {5.4f, 0}}})}},
      {"9", {Arc(3, 7.4f, 2.6f, 2.6f, 0, 360), {{5.6f, 9.6f}, {5.5f, 0}}}},
  };
}

// A small deterministic source of jitter.
class Jitter {
 public:
  // A linear congruential generator that relies on unsigned arithmetic wrapping around. The low 8
  // bits, the least random ones, are dropped; the remaining 24 fit a float exactly, so the result
  // lies in [-0.5, 0.5).
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24) - 0.5f;
  }

 private:
  unsigned state_ = 12345u;
};

// Write applies the scale first, then the slant, the rotation and the jitter, and reverses points
// or strokes last.
struct Perturbation {
  const char* name;
  float degrees;
  Vector2 scale;
  float jitter;  // in shares of the digit's height
  bool reverseStrokes;
  bool reverseOrder;
  float slant = 0;  // x moves by this share of y
};

const Perturbation kPerturbations[] = {
    {"as written", 0, {1, 1}, 0, false, false},
    {"rotated 6 degrees", 6, {1, 1}, 0, false, false},
    {"rotated -5 degrees, narrower", -5, {0.85f, 1}, 0, false, false},
    {"wider and jittered", 0, {1.2f, 1}, 0.012f, false, false},
    {"written backwards", 3, {1, 1}, 0.006f, true, false},
    {"strokes in the other order", -3, {1, 1.1f}, 0.006f, false, true},
    {"slanted", 0, {1, 1}, 0.004f, false, false, 0.25f},
    {"rotated 10 degrees, shaky", 10, {1, 1}, 0.02f, false, false},
    {"backwards, other order, slanted back", -4, {0.9f, 1}, 0.01f, true, true, -0.15f},
};

// The strokes as the pad would hand them over: in pad units (a digit about 1 high), points
// about one sample distance apart, then normalised and resampled like every written glyph.
GlyphPtr Write(const Shape& shape, const Perturbation& p, Jitter& jitter) {
  const float a = p.degrees * std::numbers::pi_v<float> / 180;
  std::vector<StrokePtr> strokes;
  for (const auto& raw : shape) {
    Points pad;
    for (std::size_t k = 0; k + 1 < raw.size(); ++k) {
      const Vector2 from = raw[k] * 0.1f;
      const Vector2 to = raw[k + 1] * 0.1f;
      // Truncation makes the steps at least one sample distance long when the segment is: a length
      // of 0.37 gives 7 steps of about 0.053. Shorter segments still get one step, so the closely
      // spaced points of an arc are all kept.
      const int steps = std::max(1, static_cast<int>(Vector2::Distance(from, to) / kPadSampleDistance));
      for (int s = 0; s < steps; ++s)
        pad.push_back(Vector2::Lerp(from, to, static_cast<float>(s) / static_cast<float>(steps)));
    }
    // The loop adds only the start of each segment, so the stroke's last point is added here. The
    // stroke must hold at least one point.
    pad.push_back(raw.back() * 0.1f);
    for (Vector2& q : pad) {
      q = Vector2::Scale(q, p.scale);
      q.x += p.slant * q.y;
      // The braces build the new vector before it is assigned, so both components are computed
      // from the unrotated x and y.
      q = {q.x * std::cos(a) - q.y * std::sin(a), q.x * std::sin(a) + q.y * std::cos(a)};
      // Next reaches half a unit either way, so doubling makes p.jitter the largest shift per
      // axis: 0.02 moves a point by up to 0.02. Numbers are drawn even when the jitter is 0, so
      // adding points or rows changes the jitter of everything written afterwards.
      q += Vector2(jitter.Next(), jitter.Next()) * (2 * p.jitter);
    }
    if (p.reverseStrokes) std::reverse(pad.begin(), pad.end());
    strokes.push_back(std::make_shared<Stroke>(pad));
  }
  if (p.reverseOrder) std::reverse(strokes.begin(), strokes.end());
  return Glyph::CreateGlyph(strokes, kPadSampleDistance);
}

TEST_F(DigitGlyphsTest, EachMethodRecognisesWrittenDigits) {
  ASSERT_TRUE(digits_);
  struct Method {
    std::shared_ptr<MatchingMethod> method;
    float floor;  // the least share of digits it must recognise
  };
  // With the 161 trials made below, floors of 0.9, 0.8 and 0.7 ask for at least 145, 129 and 113
  // right answers.
  const std::vector<Method> methods{
      {std::make_shared<SqrDistanceDTWMatchingMethod>(0.09f), 0.9f},
      {std::make_shared<SqrDTWMatchingMemoryCostMethod>(0.5f, 0.09f), 0.9f},
      {std::make_shared<SqrDistanceMatchingMethod>(0.09f), 0.8f},
      {std::make_shared<SqrMemoryMatchingMethod>(0.5f, 0.09f), 0.8f},
      {std::make_shared<LegendreMatchingMethod>(std::make_shared<LegendreSobolevSeries>(12, 1.0f), 1.6f),
       0.7f},
      {std::make_shared<LegendreMatchingMethod>(std::make_shared<LegendreSeries>(12), 1.6f), 0.7f},
  };
  const auto written = WrittenDigits();

  for (const auto& m : methods) {
    int right = 0, total = 0, valid = 0;
    float worstCost = 0;
    std::string misses;
    // Started afresh for each method, so that all of them are judged on identical glyphs.
    Jitter jitter;
    for (const auto& w : written) {
      for (const auto& p : kPerturbations) {
        // A single stroke has no order to reverse. Of the 21 written digits, 14 have one stroke
        // and are tried in 7 ways, and 7 have two strokes and are tried in all 9: 98 + 63 = 161
        // trials.
        if (p.reverseOrder && w.strokes.size() < 2) continue;
        const auto glyph = Write(w.strokes, p, jitter);
        GlyphMatchPtr best;
        const int index = m.method->MultiMatch(glyph, digits_->Glyphs(), best);
        ++total;
        // An answer is right when the name agrees, whatever its cost; being within the threshold
        // is counted separately and does not affect the floor. A negative index means no stored
        // glyph matched, so best is read only after the index check.
        if (index >= 0 && (*digits_)[index]->name == w.digit) {
          ++right;
          valid += best->Valid() ? 1 : 0;
          worstCost = std::max(worstCost, best->Cost());
        } else {
          misses += std::string(" ") + w.digit + " (" + p.name + ") as " +
                    (index >= 0 ? (*digits_)[index]->name : "-") + ";";
        }
      }
    }
    const float accuracy = static_cast<float>(right) / static_cast<float>(total);
    // How many of the right answers are also within the method's threshold, as the answer
    // check requires, and the largest cost among them.
    std::printf("%-45s %3d / %3d = %5.1f %%, %3d within threshold %.2f (worst cost %.3f)%s\n",
                m.method->Name().c_str(), right, total, 100 * accuracy, valid, m.method->threshold, worstCost,
                misses.empty() ? "" : ("  missed:" + misses).c_str());
    // Stores the accuracy in the test report under the method's name. A repeated key overwrites
    // the earlier value, so methods need distinct names to appear side by side.
    RecordProperty(m.method->Name(), std::to_string(accuracy));
    EXPECT_GE(accuracy, m.floor) << m.method->Name();
  }
}

}  // namespace
