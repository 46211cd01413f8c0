#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "src/activities/drills/multidigit/multi_digit_setup.h"
#include "src/activities/drills/multidigit/number_ans.h"
#include "src/glyphs/engine/glyph_set_loader.h"
#include "src/glyphs/engine/stroke_graphic.h"
#include "src/glyphs/input/digit_reader.h"
#include "src/glyphs/input/glyph_draw_input.h"
#include "src/handwriting/drawing_pad.h"
#include "src/handwriting/learned_digits.h"
#include "src/shell/animation_sounds.h"
#include "tests/activities/activity_fixture.h"
#include "tests/activities/pad_writing.h"

namespace wumblers::testing {
namespace {

class MultiDigitTest : public ActivityFixture {
 protected:
  void SetUp() override {
    ActivityFixture::SetUp();
    EnterScene("MultiDigit", 1);
    h_.Step(2);
  }
  void TearDown() override {
    // The flag is static, so a value set while writing would otherwise carry over into the next
    // test.
    Orvik::GlyphRecognition::GlyphDrawInput::done = false;
    ActivityFixture::TearDown();
  }
  std::string Question() {
    return TextOf("Canvas/Question/Num1") + TextOf("Canvas/Question/Op") + TextOf("Canvas/Question/Num2");
  }
  std::string Line() { return TextOf("Canvas/AnswerLine/Answer"); }
  // Taps one key per character, so the text has to be plain digits: a negative number would look
  // for a key named "-".
  void Press(const std::string& digits) {
    for (char d : digits) h_.Tap(Get(std::string("Canvas/Digits/") + d));
  }
  void Check() { h_.Tap(Get("Canvas/Check")); }
  // Dereferences the optional, so it needs a question on screen that parses; the broken-level test
  // below does not use it.
  int Expected() { return *NumberAns::Expected(Question()); }
};

TEST_F(MultiDigitTest, TheLineHoldsFourDigitsAndTheWipeEmptiesIt) {
  // The fifth tap finds the line full and is dropped; the digits already there do not shift.
  Press("12345");
  EXPECT_EQ(Line(), "1234");
  h_.Tap(Get("Canvas/AnswerLine/Wipe"));
  EXPECT_EQ(Line(), "");
}

TEST_F(MultiDigitTest, TheQuestionIsTheLevelsFirstRow) {
  EXPECT_EQ(MultiDigitSetup::quest_no, 1);  // row 0 shown
  EXPECT_FALSE(Question().empty());
}

TEST_F(MultiDigitTest, AWrongAnswerEmptiesTheLineAndKeepsTheQuestion) {
  const std::string question = Question();
  // One more than the right value is wrong for any question, and stays a plain number to type.
  Press(std::to_string(Expected() + 1));
  Check();
  EXPECT_EQ(Line(), "");
  EXPECT_EQ(NumberAns::star, 0);
  // Waits longer than the two-second pause after a right answer, so a question change set off by
  // mistake would show.
  h_.StepSeconds(2.5);
  EXPECT_EQ(Question(), question);
  EXPECT_EQ(LitStars(), FirstLit(0));
}

TEST_F(MultiDigitTest, AnEmptyLineIsNotJudged) {
  Check();
  EXPECT_FALSE(Played("Wumblers/Sounds/wrong"));
  EXPECT_EQ(NumberAns::star, 0);
}

TEST_F(MultiDigitTest, ARightAnswerCountsOnceAndTheNextQuestionFollowsTwoSecondsLater) {
  const int value = Expected();
  Press(std::to_string(value));
  Check();
  EXPECT_EQ(NumberAns::star, 1);
  // The old question is still up during the pause, so the same digits would be right again; the
  // count has to stay at 1.
  Press(std::to_string(value));  // again, in the pause
  Check();
  EXPECT_EQ(NumberAns::star, 1);
  h_.StepSeconds(2.1);
  EXPECT_EQ(MultiDigitSetup::quest_no, 2);
  EXPECT_EQ(LitStars(), FirstLit(1));
}

TEST_F(MultiDigitTest, FiveRightAnswersOpenTheWinPanel) {
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(AnswerRightly()) << i;
    h_.StepSeconds(2.1);
  }
  EXPECT_TRUE(Get("Canvas/WinPanel").activeSelf());
  // Winning sets the count back to 0, and with no question open the activity offers no right
  // answer.
  EXPECT_EQ(NumberAns::star, 0);
  EXPECT_TRUE(Activities::Of("MultiDigit")->rightAnswer().empty());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(MultiDigitTest, ASetWonAndLeftByTheBackKeyStartsAfreshWhenEnteredAgain) {
  // The set is won first because the counters must already be reset by the win itself, not by the
  // way the scene is left.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(AnswerRightly()) << i;
    h_.StepSeconds(2.1);
  }
  EXPECT_EQ(AnimationSounds::c_star, 0);  // counted back when the set was won
  h_.BackKey();
  StepUntilScene("Menu");
  EnterScene("MultiDigit", 1);
  h_.Step(2);
  EXPECT_EQ(LitStars(), FirstLit(0));
  EXPECT_EQ(MultiDigitSetup::quest_no, 1);
}

TEST_F(MultiDigitTest, DigitsWrittenOnThePadJoinTheLineOnceTheChildPauses) {
  const auto& pad = Get("Canvas/Pad");
  for (const auto& stroke : StoredDigit("4", 2)) WriteStroke(h_, pad, stroke);
  // Half a second after the last stroke the digit is still held back; at 1.1 seconds in all it has
  // been read, so the pause lies between the two.
  h_.StepSeconds(0.5);
  EXPECT_EQ(Line(), "");  // maybe another stroke is coming
  h_.StepSeconds(0.6);
  EXPECT_EQ(Line(), "4");
  WriteStroke(h_, pad, StoredDigit("1", 1).front());
  h_.StepSeconds(1.1);
  EXPECT_EQ(Line(), "41");
  EXPECT_FALSE(Get("Canvas/Drawing").activeSelf());
}

TEST_F(MultiDigitTest, DigitsWrittenOneAfterAnotherJoinTheLineInOrderAtAnyPace) {
  const auto& pad = Get("Canvas/Pad");
  // The lifts fall on both sides of the reading pause: at 0.1 s both digits are on the pad
  // together, at 1.5 s the 2 has joined the line before the 5 is begun. Either way the line must
  // read 25.
  for (const double lift : {0.1, 0.2, 0.4, 0.9, 1.5}) {
    SCOPED_TRACE(lift);
    WriteNumber(h_, pad, "25", lift);
    h_.StepSeconds(2.5);
    EXPECT_EQ(Line(), "25");
    h_.Tap(Get("Canvas/AnswerLine/Wipe"));
  }
  WriteNumber(h_, pad, "407", 0.3);
  h_.StepSeconds(1.2);
  EXPECT_EQ(Line(), "407");
}

TEST_F(MultiDigitTest, ARefusedDigitFadesAloneAndTheOthersWaitOnThePadUntilItIsWrittenAgain) {
  const auto& pad = Get("Canvas/Pad");
  // The 2 stands left, the scribble in the middle and the 5 right, with lifts too short for the
  // pad to read in between, so all three are judged together.
  for (const auto& stroke : PlacedDigit("2", -0.45f)) WriteStroke(h_, pad, stroke);
  h_.StepSeconds(0.2);
  WriteStroke(h_, pad, Scribble(0.0f));
  h_.StepSeconds(0.2);
  for (const auto& stroke : PlacedDigit("5", 0.45f)) WriteStroke(h_, pad, stroke);
  h_.StepSeconds(1.1);
  EXPECT_EQ(Line(), "");  // no number with a hole in it
  using Orvik::GlyphRecognition::StrokeGraphic;
  const auto* refused = Get("Canvas/Pad/Refused").GetComponent<StrokeGraphic>();
  EXPECT_FALSE(refused->IsClear());  // the scribble, turning red as it fades
  // The colour is sampled twice, 0.2 s apart, to show that the fade is under way and not finished
  // at once.
  const float red = refused->color().r;
  h_.StepSeconds(0.2);
  EXPECT_GT(refused->color().r, red);
  EXPECT_FALSE(Get("Canvas/Pad/Glyph").GetComponent<StrokeGraphic>()->IsClear());  // 2 and 5 stay
  h_.StepSeconds(1.0);
  EXPECT_TRUE(refused->IsClear());

  // The 0 is written last but stands between the others, so 205 shows that digits are ordered by
  // their place across the pad, not by time of writing.
  for (const auto& stroke : PlacedDigit("0", 0.0f)) WriteStroke(h_, pad, stroke);
  h_.StepSeconds(1.1);
  EXPECT_EQ(Line(), "205");
}

// A second digit written over the first before the pad was read makes one tangle: no digit
// joins the line, and the tangle fades red, so the child sees it was not taken.
TEST_F(MultiDigitTest, TwoDigitsWrittenInOnePlaceFadeRedAndNothingJoinsTheLine) {
  const auto& pad = Get("Canvas/Pad");
  for (const auto& stroke : PlacedDigit("3", 0.0f)) WriteStroke(h_, pad, stroke);
  h_.StepSeconds(0.4);
  for (const auto& stroke : PlacedDigit("7", 0.0f)) WriteStroke(h_, pad, stroke);
  using Orvik::GlyphRecognition::StrokeGraphic;
  const auto* written = Get("Canvas/Pad/Glyph").GetComponent<StrokeGraphic>();
  const float ink = written->color().r;
  h_.StepSeconds(1.3);
  EXPECT_EQ(Line(), "");
  EXPECT_FALSE(written->IsClear());
  EXPECT_GT(written->color().r, ink + 0.5f);  // turned red
  EXPECT_LT(written->color().g, 0.4f);
  h_.StepSeconds(1.5);
  EXPECT_TRUE(written->IsClear());
  EXPECT_EQ(Line(), "");
}

TEST_F(MultiDigitTest, TheWipeKeyAlsoWipesTheDigitsWaitingOnThePad) {
  const auto& pad = Get("Canvas/Pad");
  for (const auto& stroke : PlacedDigit("2", -0.45f)) WriteStroke(h_, pad, stroke);
  h_.StepSeconds(0.2);
  WriteStroke(h_, pad, Scribble(0.45f));
  h_.StepSeconds(2.5);  // the scribble faded; the 2 waits for it to be written again
  ASSERT_EQ(Line(), "");
  h_.Tap(Get("Canvas/AnswerLine/Wipe"));
  for (const auto& stroke : PlacedDigit("7", 0.0f)) WriteStroke(h_, pad, stroke);
  h_.StepSeconds(1.1);
  EXPECT_EQ(Line(), "7") << "the wiped 2 joined the next number";
}

TEST_F(MultiDigitTest, ARightAnswerWrittenAsANumberTeachesThePadEachDigit) {
  auto reader = Orvik::GlyphRecognition::DrawingPad::ScenesReader();
  ASSERT_TRUE(reader);
  // Digits remembered earlier would add to the count, so the reader starts empty; the second
  // Forget keeps this test's samples from later tests.
  reader->Forget();
  const std::string answer = std::to_string(Expected());
  WriteNumber(h_, Get("Canvas/Pad"), answer);
  h_.StepSeconds(1.2);
  ASSERT_EQ(Line(), answer);
  Check();
  // One sample is kept per digit: an answer of 282 gives a count of 3.
  EXPECT_EQ(reader->RememberedCount(), static_cast<int>(answer.size()));
  EXPECT_TRUE(std::filesystem::exists(Orvik::GlyphRecognition::LearnedDigits::FilePath()));
  reader->Forget();
}

TEST_F(MultiDigitTest, ARightAnswerWipesThePad) {
  auto& pad = *Get("Canvas/Pad").GetComponent<Orvik::GlyphRecognition::GlyphDrawInput>();
  // The stroke is left unread on the pad while the answer is tapped, so the Check comes before the
  // pad's pause has run out.
  WriteStroke(h_, pad.gameObject(), {{0, 0}, {0.1f, 0.1f}, {0.2f, 0.3f}});
  Press(std::to_string(Expected()));
  Check();
  EXPECT_FALSE(pad.strokeList);
  h_.StepSeconds(1.5);
  EXPECT_EQ(Line(), "");  // nothing was left to read
}

// A difference may fall below zero, as 5-9 gives -4; text without an operator or with a letter for
// an operand gives no value instead of 0.
TEST(MultiDigitExpected, SumsDifferencesAndProducts) {
  const std::vector<std::pair<std::string, std::optional<int>>> cases = {
      {"245+37", 282}, {"300-20", 280},      {"12x3", 36},
      {"5-9", -4},     {"12", std::nullopt}, {"a+1", std::nullopt}};
  for (const auto& [question, value] : cases) EXPECT_EQ(NumberAns::Expected(question), value) << question;
}

}  // namespace
}  // namespace wumblers::testing

namespace wumblers::testing {
namespace {

// Kept apart from MultiDigitTest, whose SetUp enters the scene at once; here the resource roots
// have to be changed first.
class MultiDigitBrokenLevels : public ActivityFixture {};

TEST_F(MultiDigitBrokenLevels, ALevelBeyondTheFileOrABrokenRowShowsNoQuestionAndNothingIsJudged) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("wumblers-broken-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "levels");
  std::ofstream(dir / "levels" / "MultiDigit.csv") << "1,L1Q1,10~x+1~9,,true,true\n";
  // The first pass asks for level 99 of the usual file; the second reads level 1 from the
  // temporary file, whose row has an x where a number belongs.
  for (const auto& [level, root] : std::vector<std::pair<int, std::string>>{{99, ""}, {1, dir.string()}}) {
    engine::Resources::ClearRoots();
    // The temporary folder is added ahead of the asset folders because its MultiDigit.csv has to
    // be the one read. Clearing the cache keeps the file of the first pass from being used again,
    // and clearing the log ties the errors to this pass.
    if (!root.empty()) engine::Resources::AddRoot(root);
    engine::Resources::AddRoot(WUMBLERS_ASSETS_DIR);
    engine::Resources::AddRoot(WUMBLERS_GENERATED_ASSETS_DIR);
    engine::Resources::ClearCache();
    engine::Log::Clear();
    EnterScene("MultiDigit", level);
    h_.Step(2);
    EXPECT_EQ(TextOf("Canvas/Question/Num1"), "") << level;
    EXPECT_FALSE(Errors().empty()) << level;
    h_.Tap(Get("Canvas/Digits/1"));
    h_.Tap(Get("Canvas/Check"));
    EXPECT_EQ(NumberAns::star, 0);
    EXPECT_TRUE(Activities::Of("MultiDigit")->rightAnswer().empty());
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wumblers::testing
