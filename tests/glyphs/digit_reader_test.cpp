// The reader of written digits as the scenes use it: the shipped sets, the readings of empty
// and degenerate writing, the threshold rule, remembered digits and faulty asset folders.
#include "src/glyphs/input/digit_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "engine/resources/resources.h"
#include "src/glyphs/engine/glyph_set_loader.h"

using namespace Orvik::GlyphRecognition;

namespace {

using Strokes = DigitReader::Strokes;
using Points = std::vector<std::pair<float, float>>;

// Points about one pad sample distance apart along a polyline, as the pad records them.
Points Pad(const Points& corners) {
  Points points;
  for (std::size_t k = 0; k + 1 < corners.size(); ++k) {
    const auto [x0, y0] = corners[k];
    const auto [x1, y1] = corners[k + 1];
    const int steps = std::max(1, static_cast<int>(std::hypot(x1 - x0, y1 - y0) / 0.05f));
    for (int s = 0; s < steps; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(steps);
      points.emplace_back(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
    }
  }
  points.push_back(corners.back());
  return points;
}

Points Oval(float rx, float ry, float from, float to) {
  Points points;
  for (int k = 0; k <= 60; ++k) {
    const float a = (from + (to - from) * static_cast<float>(k) / 60.0f) * std::numbers::pi_v<float> / 180;
    points.emplace_back(rx * std::cos(a), ry * std::sin(a));
  }
  return points;
}

class DigitReaderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { reader_ = new DigitReader(DigitReader::Default(WUMBLERS_ASSETS_DIR)); }
  static void TearDownTestSuite() { delete reader_; }
  static DigitReader* reader_;
};
DigitReader* DigitReaderTest::reader_ = nullptr;

TEST_F(DigitReaderTest, ReadsWrittenDigitsFromTheShippedSets) {
  struct Case {
    int digit;
    Strokes strokes;
  };
  const Case cases[] = {
      {1, {Pad({{0.02f, 0.5f}, {0, -0.5f}})}},
      {7, {Pad({{-0.3f, 0.5f}, {0.3f, 0.5f}, {-0.05f, -0.5f}})}},
      {0, {Oval(0.3f, 0.5f, 90, 450)}},
      {4, {Pad({{0.15f, 0.5f}, {-0.3f, -0.2f}, {0.3f, -0.2f}}), Pad({{0.15f, 0.5f}, {0.15f, -0.5f}})}},
      {2, {Pad({{-0.3f, 0.3f}, {0, 0.5f}, {0.3f, 0.3f}, {-0.3f, -0.5f}, {0.3f, -0.5f}})}},
  };
  for (const auto& c : cases) {
    const DigitReading reading = reader_->Read(c.strokes);
    EXPECT_EQ(reading.digit, c.digit);
    EXPECT_TRUE(reading.accepted) << c.digit << " cost " << reading.cost;
    EXPECT_EQ(reading.accepted, reading.cost < reader_->settings().threshold);
    // The pad judges the match it draws: it holds the reading's digit, cost and threshold.
    GlyphMatchPtr match;
    reader_->Read(reader_->MakeGlyph(c.strokes), match);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->target->name, std::to_string(c.digit));
    EXPECT_EQ(match->Cost(), reading.cost);
    EXPECT_EQ(match->Threshold(), reader_->settings().threshold);
  }
  // Raw points, far from the pad's spacing and size, read the same.
  EXPECT_EQ(reader_->Read({{{0, 0}, {120, 0}, {40, -200}}}).digit, 7);
}

TEST_F(DigitReaderTest, NothingToReadGivesNoDigit) {
  const Strokes cases[] = {
      {},
      {{}},
      {{{0.1f, 0.2f}}},
      {{{0, 0}}, {}, {{0.3f, 0.3f}}},
      // Six strokes: no stored glyph has as many.
      {Pad({{0, 0}, {0, 1}}), Pad({{1, 0}, {1, 1}}), Pad({{2, 0}, {2, 1}}), Pad({{3, 0}, {3, 1}}),
       Pad({{4, 0}, {4, 1}}), Pad({{5, 0}, {5, 1}})},
  };
  for (const auto& strokes : cases) {
    const DigitReading reading = reader_->Read(strokes);
    EXPECT_EQ(reading.digit, -1);
    EXPECT_EQ(reading.cost, std::numeric_limits<float>::infinity());
    EXPECT_FALSE(reading.accepted);
  }
  // A tap beside a stroke is left out, as the pad drops it.
  EXPECT_EQ(reader_->Read({{{0.4f, 0.4f}}, Pad({{0.02f, 0.5f}, {0, -0.5f}})}).digit, 1);
}

TEST_F(DigitReaderTest, DegenerateWritingIsAnsweredOrRefused) {
  EXPECT_THROW(reader_->Read({{{0, 0}, {std::numeric_limits<float>::quiet_NaN(), 1}}}),
               std::invalid_argument);
  EXPECT_THROW(reader_->Read({{{0, 0}, {std::numeric_limits<float>::infinity(), 1}}}), std::invalid_argument);
  Points scribble;
  for (int k = 0; k < 100000; ++k)
    scribble.emplace_back(static_cast<float>(k % 7) * 0.1f, static_cast<float>(k % 11) * 0.1f);
  const DigitReading reading = reader_->Read({scribble});
  EXPECT_GE(reading.digit, -1);
  EXPECT_LE(reading.digit, 9);
  EXPECT_EQ(reader_->Read({{{0.2f, 0.2f}, {0.2f, 0.2f}}}).digit, -1) << "a stroke without length";
}

TEST_F(DigitReaderTest, DefaultTouchesNoEngineState) {
  const auto roots = engine::Resources::roots();
  const DigitReader fresh = DigitReader::Default(WUMBLERS_ASSETS_DIR);
  EXPECT_EQ(engine::Resources::roots(), roots);
  EXPECT_EQ(fresh.RememberedCount(), 0);
  EXPECT_EQ(fresh.StoredCount(), reader_->StoredCount());
}

// A reader that knows only a stem "1": what it remembers joins it, per reader.
TEST(DigitReaderRememberTest, RemembersPerReaderUpToTheCap) {
  DigitReader reader(GlyphSetLoader::FromJson(R"({"glyphs": [{"name": "1", "strokes": [
                       {"points": [[0, 0.5], [0, 0.25], [0, 0], [0, -0.25], [0, -0.5]]}]}]})")
                         ->Glyphs());
  const Strokes circle{Oval(0.5f, 0.5f, 0, 360)};
  EXPECT_EQ(reader.Read(circle).digit, 1);
  EXPECT_FALSE(reader.Read(circle).accepted);

  const DigitReader before = reader;
  reader.Remember(circle, 0);
  EXPECT_EQ(reader.Read(circle).digit, 0);
  EXPECT_TRUE(reader.Read(circle).accepted);
  DigitReader copy = before;
  EXPECT_EQ(copy.Read(circle).digit, 1) << "a copy made before remembers nothing of it";

  for (int k = 0; k < DigitReader::rememberedPerDigit + 3; ++k)
    reader.Remember({Oval(0.5f, 0.3f, 0, 360)}, 8);
  EXPECT_EQ(reader.RememberedCount(), 1 + DigitReader::rememberedPerDigit);
  reader.Remember({}, 3);
  reader.Remember({{{0, 0}}}, 3);
  EXPECT_EQ(reader.RememberedCount(), 1 + DigitReader::rememberedPerDigit) << "nothing to keep";

  for (const int bad : {-1, 10, 42}) EXPECT_THROW(reader.Remember(circle, bad), std::invalid_argument);
}

// A 4 with a closed top looks like a 9 to the network and the stored glyphs; once this writer's
// 4 is remembered, the next one like it reads as a 4.
TEST_F(DigitReaderTest, RememberedWritingOutweighsTheNetwork) {
  const auto closedFour = [](float lean) {
    return Strokes{Pad({{0.2f, 0.5f}, {-0.2f + lean, 0.5f}, {-0.25f + lean, 0.05f}, {0.2f, 0.05f}}),
                   Pad({{0.2f, 0.5f}, {0.2f + lean, -0.5f}})};
  };
  DigitReader reader = *reader_;
  ASSERT_EQ(reader.Read(closedFour(0.04f)).digit, 9);
  reader.Remember(closedFour(0), 4);
  const DigitReading reading = reader.Read(closedFour(0.04f));
  EXPECT_EQ(reading.digit, 4);
  EXPECT_TRUE(reading.accepted) << reading.cost;
  GlyphMatchPtr match;
  reader.Read(reader.MakeGlyph(closedFour(0.04f)), match);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->target, reader.Remembered().back()) << "drawn into the remembered 4";
  EXPECT_EQ(reader_->Read(closedFour(0.04f)).digit, 9) << "the shared reader remembers nothing of it";
}

// A remembered glyph of far more points than any read (from a file someone wrote) is kept in
// the form of a read, so reading stays as quick as ever; one within that size is kept as it is.
TEST(DigitReaderRememberTest, AGlyphOfMorePointsThanAReadIsResampledLikeOne) {
  DigitReader reader(GlyphSetLoader::FromJson(R"({"glyphs": [{"name": "1", "strokes": [
                       {"points": [[0, 0.5], [0, 0.25], [0, 0], [0, -0.25], [0, -0.5]]}]}]})")
                         ->Glyphs());
  const Points oval = Oval(0.5f, 0.5f, 0, 360);
  std::vector<Vector2> dense;
  for (int i = 0; i < 100000; ++i) {
    const float a = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / 100000.0f;
    dense.emplace_back(0.5f * std::cos(a), 0.5f * std::sin(a));
  }
  reader.RememberGlyph(Glyph({std::make_shared<Stroke>(dense)}), 0);
  ASSERT_EQ(reader.RememberedCount(), 1);
  const Glyph& kept = *reader.Remembered().back();
  EXPECT_LE(kept[0]->Length(), Glyph::maxResampledPoints);
  EXPECT_GE(kept[0]->Length(), 2);
  EXPECT_EQ(reader.Read(Strokes{oval}).digit, 0) << "and it still reads as the digit it was";

  const GlyphPtr cast = reader.MakeGlyph({Oval(0.5f, 0.3f, 0, 360)});
  reader.RememberGlyph(*cast, 8);
  EXPECT_EQ(*reader.Remembered().back(), *cast);
}

TEST(DigitReaderDefaultTest, MissingOrBadAssetsNameThePath) {
  const auto root = std::filesystem::temp_directory_path() / "digit_reader_test_assets";
  std::filesystem::remove_all(root);
  const auto expectError = [](const std::filesystem::path& dir, const std::string& path) {
    try {
      DigitReader::Default(dir.string());
      ADD_FAILURE() << "no error for " << dir;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  };
  expectError(root, root.string());
  std::filesystem::create_directories(root / "glyphs");
  expectError(root, (root / "glyphs" / "Digits.json").string());

  const auto write = [&](const std::string& text) { std::ofstream(root / "glyphs" / "Digits.json") << text; };
  for (const char* bad : {"not json", R"({"glyphs": [{"name": "x", "strokes": []}]})"}) {
    write(bad);
    expectError(root, (root / "glyphs" / "Digits.json").string());
  }
  // Good sets without the network, then with a network that is not one.
  for (const char* set : DigitReaderSettings::glyphSets)
    std::filesystem::copy_file(std::filesystem::path(WUMBLERS_ASSETS_DIR) / (std::string(set) + ".json"),
                               root / (std::string(set) + ".json"),
                               std::filesystem::copy_options::overwrite_existing);
  expectError(root, (root / DigitReaderSettings::kNetFile).string());
  std::ofstream(root / DigitReaderSettings::kNetFile) << "wumblers digit net\nversion 1\nend\n";
  expectError(root, (root / DigitReaderSettings::kNetFile).string());
  std::filesystem::remove_all(root);
}

TEST(DigitReaderDefaultTest, StoredGlyphsAreNamedByDigits) {
  EXPECT_THROW(
      DigitReader(GlyphSetLoader::FromJson(R"({"glyphs": [{"name": "10", "strokes": []}]})")->Glyphs()),
      std::invalid_argument);
}

}  // namespace
