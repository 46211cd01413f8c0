// The pad that learns its writer: digits confirmed by right answers are remembered by the
// scenes' reader and kept in the data folder; wrong answers teach nothing, a damaged file is
// ignored, and "Start over" forgets.
#include "src/handwriting/learned_digits.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "src/activities/drills/quickfacts/level_build.h"
#include "src/glyphs/input/digit_reader.h"
#include "src/glyphs/input/glyph_draw_input.h"
#include "src/handwriting/drawing_pad.h"
#include "src/shell/settings.h"
#include "tests/activities/activity_fixture.h"
#include "tests/activities/pad_writing.h"

namespace wumblers::testing {
namespace {

using namespace Orvik::GlyphRecognition;

class LearnedDigitsTest : public ActivityFixture {
 protected:
  void SetUp() override {
    ActivityFixture::SetUp();
    LearnedDigits::Forget();
  }
  void TearDown() override {
    LearnedDigits::Forget();
    GlyphDrawInput::done = false;
    ActivityFixture::TearDown();
  }
  static int Learned() {
    const auto reader = DrawingPad::MadeScenesReader();
    return reader ? reader->RememberedCount() : 0;
  }
  // A seven written on the pad of "QuickFacts" for the question on show, cast and answered.
  void AnswerSevenIn(const std::string& question) {
    EnterScene("QuickFacts", 1);
    h_.Step(2);
    LevelBuild::quest[0]->GetChild(0).GetComponent<engine::Text>()->SetText(question);
    WriteStroke(h_, Get("Canvas/Pad"), StoredDigit("7", 1).front());
    h_.Tap(Get("Canvas/Drawing/Done"));
    ASSERT_EQ(TextOf("Canvas/Drawing/Done/Result"), "7");
    h_.Tap(Get("Canvas/Drawing/Done"));
  }
  static DigitReader FreshReader() { return DigitReader::Default(WUMBLERS_ASSETS_DIR); }
};

TEST_F(LearnedDigitsTest, ADigitConfirmedByARightAnswerIsKeptForTheNextRun) {
  AnswerSevenIn("3+4");
  EXPECT_EQ(LevelBuild::quest_no, 1);
  EXPECT_EQ(Learned(), 1);
  ASSERT_TRUE(std::filesystem::exists(LearnedDigits::FilePath()));

  DigitReader next = FreshReader();
  EXPECT_EQ(LearnedDigits::Load(next), 1);
  ASSERT_EQ(next.RememberedCount(), 1);
  const Glyph& kept = *next.Remembered().front();
  EXPECT_EQ(kept.name, "7");
  EXPECT_EQ(kept, *DrawingPad::MadeScenesReader()->Remembered().front());
  EXPECT_FALSE(std::filesystem::exists(LearnedDigits::FilePath().string() + ".partial"));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(LearnedDigitsTest, AWrongAnswerTeachesNothing) {
  AnswerSevenIn("2+2");
  EXPECT_EQ(LevelBuild::quest_no, 0);
  EXPECT_EQ(Learned(), 0);
  EXPECT_FALSE(std::filesystem::exists(LearnedDigits::FilePath()));
}

TEST_F(LearnedDigitsTest, DigitsWrittenOnTheAnswerLineOfMultiDigitAreLearnedWhenTheLineIsRight) {
  EnterScene("MultiDigit", 1);
  h_.Step(2);
  const auto ask = [this](const char* a, const char* b) {
    Get("Canvas/Question/Num1").GetComponent<engine::Text>()->SetText(a);
    Get("Canvas/Question/Op").GetComponent<engine::Text>()->SetText("+");
    Get("Canvas/Question/Num2").GetComponent<engine::Text>()->SetText(b);
  };
  const auto writeFortyOne = [this] {
    for (const auto& stroke : StoredDigit("4", 2)) WriteStroke(h_, Get("Canvas/Pad"), stroke);
    h_.StepSeconds(1.1);
    WriteStroke(h_, Get("Canvas/Pad"), StoredDigit("1", 1).front());
    h_.StepSeconds(1.1);
    ASSERT_EQ(TextOf("Canvas/AnswerLine/Answer"), "41");
  };
  ask("40", "2");
  writeFortyOne();
  h_.Tap(Get("Canvas/Check"));  // wrong
  EXPECT_EQ(Learned(), 0);
  ask("40", "1");
  writeFortyOne();
  h_.Tap(Get("Canvas/Check"));  // right
  ASSERT_EQ(Learned(), 2);
  EXPECT_EQ(DrawingPad::MadeScenesReader()->Remembered()[0]->name, "4");
  EXPECT_EQ(DrawingPad::MadeScenesReader()->Remembered()[1]->name, "1");
}

TEST_F(LearnedDigitsTest, ADamagedFileIsIgnoredWithALogLine) {
  const std::string bad[] = {
      "{\"glyphs\": [",
      R"({"glyphs": [{"name": "x", "strokes": [{"points": [[0, 0], [1, 1]]}]}]})",
      R"({"glyphs": [{"name": "1", "strokes": [{"points": [[0, 0]]}]}]})",
  };
  for (const std::string& text : bad) {
    engine::Log::Clear();
    std::filesystem::create_directories(LearnedDigits::FilePath().parent_path());
    std::ofstream(LearnedDigits::FilePath()) << text;
    DigitReader reader = FreshReader();
    EXPECT_EQ(LearnedDigits::Load(reader), 0) << text;
    EXPECT_EQ(reader.RememberedCount(), 0) << text;
    ASSERT_EQ(Errors().size(), 1u) << text;
    EXPECT_NE(Errors().front().find(LearnedDigits::kFileName), std::string::npos) << Errors().front();
  }
}

// A glyph-set file of `count` glyphs of `digit`, each one straight stroke of `points` points;
// the glyph's first point's x tells which it is.
std::string GlyphFile(int count, int points, char digit = '1') {
  std::string text = "{\"glyphs\": [";
  for (int g = 0; g < count; ++g) {
    text += std::string(g ? "," : "") + "{\"name\": \"" + digit + "\", \"strokes\": [{\"points\": [";
    for (int p = 0; p < points; ++p)
      text += (p ? ",[" : "[") + std::to_string(g + p * 1e-4) + "," + std::to_string(p * 1e-3) + "]";
    text += "]}]}";
  }
  return text + "]}";
}

// A FIFO at the file's name is refused at once, without waiting for a writer.
TEST_F(LearnedDigitsTest, AFifoAtTheFilesNameIsRefusedWithoutWaiting) {
  std::filesystem::create_directories(LearnedDigits::FilePath().parent_path());
  ASSERT_EQ(mkfifo(LearnedDigits::FilePath().c_str(), 0600), 0);
  DigitReader reader = FreshReader();
  auto loading = std::async(std::launch::async, [&reader] { return LearnedDigits::Load(reader); });
  if (loading.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
    ADD_FAILURE() << "Load waits on the FIFO";
    close(open(LearnedDigits::FilePath().c_str(), O_WRONLY | O_NONBLOCK));  // lets it go
  }
  EXPECT_EQ(loading.get(), 0);
  EXPECT_EQ(Errors().size(), 1u);
  std::filesystem::remove(LearnedDigits::FilePath());
}

// What a hostile file can hold is bounded: its size, the glyphs of each digit (the newest
// kept) and the points of each glyph; what is refused is said in one line.
TEST_F(LearnedDigitsTest, AHostileFileIsBoundedAndTheRestRefusedInOneLine) {
  struct Case {
    const char* name;
    std::string text;
    int read;
    std::size_t errors, warnings;
  } cases[] = {
      {"larger than the bound", std::string(LearnedDigits::kMaxFileBytes + 1, ' ') + GlyphFile(1, 10), 0, 1,
       0},
      {"a thousand glyphs of one digit", GlyphFile(1000, 3), DigitReader::rememberedPerDigit, 0, 1},
      {"a glyph of too many points", GlyphFile(1, LearnedDigits::kMaxPointsPerGlyph + 1), 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Log::Clear();
    std::filesystem::create_directories(LearnedDigits::FilePath().parent_path());
    std::ofstream(LearnedDigits::FilePath(), std::ios::trunc) << c.text;
    DigitReader reader = FreshReader();
    EXPECT_EQ(LearnedDigits::Load(reader), c.read);
    EXPECT_EQ(reader.RememberedCount(), c.read);
    EXPECT_EQ(Errors().size(), c.errors);
    std::size_t warnings = 0;
    for (const auto& line : engine::Log::Lines()) warnings += line.level == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, c.warnings);
  }
  // The newest of the thousand are the ones kept, oldest first.
  std::ofstream(LearnedDigits::FilePath(), std::ios::trunc) << GlyphFile(1000, 3);
  DigitReader reader = FreshReader();
  LearnedDigits::Load(reader);
  ASSERT_EQ(reader.RememberedCount(), DigitReader::rememberedPerDigit);
  EXPECT_NEAR((*reader.Remembered().back()->strokes().front())[0].x, 999.0f, 1e-3f);
}

TEST_F(LearnedDigitsTest, StartOverForgetsTheLearnedDigits) {
  AnswerSevenIn("3+4");
  ASSERT_EQ(Learned(), 1);
  Settings::StartOver(false);
  EXPECT_EQ(Learned(), 0);
  EXPECT_FALSE(std::filesystem::exists(LearnedDigits::FilePath()));
  DigitReader next = FreshReader();
  EXPECT_EQ(LearnedDigits::Load(next), 0);
}

}  // namespace
}  // namespace wumblers::testing
