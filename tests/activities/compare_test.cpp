// Compare through the harness: the pictures and numbers of a question, the three answers at
// a picture level and at an expression level, the reveal's timeline and the set's end.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "src/activities/comparison/compare/feeding_answer.h"
#include "src/activities/comparison/compare/feeding_time_setup.h"
#include "tests/activities/activity_fixture.h"

namespace wumblers {
namespace {

// Answers questions by tapping one of three buttons, then follows the reveal by the clock until
// the next question or the win panel appears. Enter sets the static question number, loads the
// level and steps once; the quantities of the open question are then read both from the scene and
// from the static texts leftAns and rightAns. Most waits are set just before or after a moment of
// the reveal, so the order of its steps is tested as well as its outcome. One test needs no scene
// and checks how a quantity's text is turned into a value.
class CompareTest : public testing::ActivityFixture {
 protected:
  void Enter(int level, int question) {
    // Set before the scene is loaded; the step after loading lets the controller start and put up
    // the question.
    FeedingTimeSetup::quest_no = question;
    EnterScene("Compare", level);
    h_.Step();
  }
  void Tap(const std::string& button) { h_.Tap(Get("Canvas/Answers/" + button)); }
  std::string ReptileState() {
    return Get("Canvas/Reptile").GetComponent<engine::Animator>()->currentState();
  }
  // The pictures shown on a side, or -1 when it shows a number.
  int Pictures(const std::string& side) {
    // The side's first child is the quantity itself, and its name tells pictures from a number.
    // Places not needed are switched off rather than removed, so the shown ones are counted.
    engine::GameObject& quantity = Get("Canvas/" + side).GetChild(0);
    if (quantity.name() != "Pictures") return -1;
    int shown = 0;
    for (const auto& place : quantity.children()) shown += place->activeSelf() ? 1 : 0;
    return shown;
  }
  std::string Written(const std::string& label) { return TextOf("Canvas/ShowAns/" + label); }
  // Measures from the moment of the answer rather than from the previous wait, so small overruns
  // of single frames don't add up along the timeline.
  void StepTo(double answered, double seconds) {
    h_.StepUntil([&] { return engine::Time::time() >= answered + seconds; });
  }
};

// Spaces around a number are accepted, and one operator at most: "2x5" gives 10, while "2x3x4", a
// missing operand, a word and an empty text all throw.
TEST_F(CompareTest, AQuantityIsANumberASumADifferenceOrAProduct) {
  struct Case {
    const char* text;
    int value;
  };
  for (const Case& c : {Case{"7", 7}, Case{"3+4", 7}, Case{"12-5", 7}, Case{"2x5", 10}, Case{" 9 ", 9}})
    EXPECT_EQ(FeedingAnswer::CheckMultiply(c.text), c.value) << c.text;
  for (const char* bad : {"", "seven", "2x", "2x3x4", "3+"})
    EXPECT_THROW(FeedingAnswer::CheckMultiply(bad), std::invalid_argument) << bad;
}

TEST_F(CompareTest, EqualAtLevelTwoShowsTheSignTurnsTheAnimalFrontAndWritesTheComparison) {
  Enter(2, 3);  // six and six, both as pictures
  EXPECT_EQ(Pictures("LeftSide"), 6);
  EXPECT_EQ(Pictures("RightSide"), 6);
  auto sprite = [&](const char* side) {
    return Get(std::string("Canvas/") + side + "/Pictures/Place0").GetComponent<engine::Image>()->sprite();
  };
  EXPECT_EQ(sprite("LeftSide"), sprite("RightSide")) << "one kind on both sides";
  // Remembered before the answer, since the sign turns white and must later return to this colour
  // along with its "?".
  engine::Color waiting = Get("Canvas/Sign").GetComponent<engine::Text>()->color();

  Tap("EqualAns");
  double answered = engine::Time::time();
  EXPECT_EQ(TextOf("Canvas/Sign"), "=");
  EXPECT_EQ(Get("Canvas/Sign").GetComponent<engine::Text>()->color(), engine::Color::white());
  // Checks 0.05 s before and after the turn is due, so the animal may neither move early nor lag.
  StepTo(answered, FeedingAnswer::kTurn - 0.05);
  EXPECT_EQ(ReptileState(), "Idle");
  StepTo(answered, FeedingAnswer::kTurn + 0.05);
  EXPECT_EQ(ReptileState(), "Front");
  StepTo(answered, FeedingAnswer::kSignAway + 0.05);
  // The sign is already reset to "?" while hidden, so it comes back ready for the next question.
  EXPECT_FALSE(Get("Canvas/Sign").activeSelf());
  EXPECT_EQ(TextOf("Canvas/Sign"), "?");
  EXPECT_EQ(Get("Canvas/Sign").GetComponent<engine::Text>()->color(), waiting);
  EXPECT_TRUE(Get("Canvas/Answers").activeSelf());

  StepTo(answered, FeedingAnswer::kWritten + 0.05);
  EXPECT_EQ(Get("Canvas/LeftSide").childCount(), 0) << "eaten";
  EXPECT_EQ(Get("Canvas/RightSide").childCount(), 0);
  EXPECT_TRUE(Get("Canvas/ShowAns").activeSelf());
  EXPECT_EQ(Written("LeftValue"), "6");
  EXPECT_EQ(Written("RightValue"), "6");
  EXPECT_EQ(Written("Sign"), "=");
  EXPECT_FALSE(Get("Canvas/Answers").activeSelf());
  // The number moves on by the time the comparison is written, although question 4 is not put up
  // until about 3.5 s after the answer.
  EXPECT_EQ(FeedingTimeSetup::quest_no, 4);

  StepTo(answered, FeedingAnswer::kSignBack + 0.05);
  EXPECT_TRUE(Get("Canvas/Sign").activeSelf());
  StepTo(answered, 3.45);
  EXPECT_EQ(LitStars(), FirstLit(0));
  EXPECT_TRUE(Get("Canvas/ShowAns").activeSelf());
  StepTo(answered, 3.55);
  // The star count follows the question's number, not the answers given: this test started at
  // question 3, so a single right answer brings it to 3.
  EXPECT_EQ(AnimationSounds::c_star, 3) << "the star of question 3";
  EXPECT_FALSE(Get("Canvas/ShowAns").activeSelf());
  EXPECT_TRUE(Get("Canvas/Answers").activeSelf());
  // The static text now belongs to question 4, so the pictures are compared with whatever number
  // it was given.
  EXPECT_EQ(Pictures("LeftSide"), std::stoi(FeedingTimeSetup::leftAns));
  EXPECT_EQ(Pictures("RightSide"), -1) << "question 4 shows the right side as a number";
  EXPECT_TRUE(Errors().empty());
}

TEST_F(CompareTest, GreaterAndLessAtLevelsTwoAndFour) {
  struct Case {
    int level, question;
    const char* right;
    const char* wrong;
    const char* sign;
    const char* trigger;
  };
  // The ranges never overlap, so the right answer holds whatever numbers are drawn: 1~3+1~3 is at
  // most 6, below 7, and 9~12-2 is at least 7, above 6.
  for (const Case& c : {Case{2, 2, "LeftAns", "RightAns", ">", "Left"},     // 5~8 against 1~4
                        Case{2, 4, "RightAns", "EqualAns", "<", "Right"},   // 1~4 against 5~8
                        Case{4, 1, "RightAns", "LeftAns", "<", "Right"},    // 1~3+1~3 against 7~9
                        Case{4, 3, "LeftAns", "EqualAns", ">", "Left"}}) {  // 9~12-2 against 3~6
    SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.question));
    Enter(c.level, c.question);
    // Picture levels show the left side as pictures to count and the right as a number; above them
    // both sides are written out as text.
    if (c.level <= FeedingTimeSetup::kLastPictureLevel) {
      EXPECT_EQ(Pictures("LeftSide"), std::stoi(FeedingTimeSetup::leftAns));
      EXPECT_EQ(TextOf("Canvas/RightSide/Quantity"), FeedingTimeSetup::rightAns);
    } else {
      EXPECT_EQ(TextOf("Canvas/LeftSide/Quantity"), FeedingTimeSetup::leftAns);
      EXPECT_EQ(TextOf("Canvas/RightSide/Quantity"), FeedingTimeSetup::rightAns);
    }
    engine::Log::Clear();
    // The wrong button is tapped first: the mascot reacts, but the sign and the question number
    // stay, so the right button still answers the same question.
    Tap(c.wrong);
    EXPECT_EQ(TextOf("Canvas/Sign"), "?") << "a wrong answer changes nothing";
    EXPECT_EQ(Get("Canvas/Mascot").GetComponent<engine::Animator>()->currentState(), "Lose");
    EXPECT_EQ(FeedingTimeSetup::quest_no, c.question);

    Tap(c.right);
    EXPECT_EQ(TextOf("Canvas/Sign"), c.sign);
    h_.StepSeconds(FeedingAnswer::kWritten + 0.05);
    EXPECT_EQ(Written("Sign"), c.sign);
    // The reveal writes the value, not the expression: a left side of "2+3" appears as "5".
    EXPECT_EQ(Written("LeftValue"), std::to_string(FeedingAnswer::CheckMultiply(FeedingTimeSetup::leftAns)));
    EXPECT_EQ(FeedingTimeSetup::quest_no, c.question + 1);
    EXPECT_TRUE(Errors().empty());
  }
}

TEST_F(CompareTest, TheAnimalTurnsToTheBiggerSide) {
  Enter(2, 2);
  Tap("LeftAns");
  h_.StepSeconds(FeedingAnswer::kTurn + 0.05);
  EXPECT_EQ(ReptileState(), "Left");
  h_.StepSeconds(3.0);
  EXPECT_EQ(ReptileState(), "Idle") << "back to the front for the next question";
}

TEST_F(CompareTest, ASecondTapDuringTheRevealCountsForNothing) {
  Enter(2, 2);
  Tap("LeftAns");
  h_.StepSeconds(0.3);
  // One repeat of the right answer and one wrong answer, both during the reveal. Question number 3
  // and star count 2 at the end show that the first tap alone counted.
  Tap("LeftAns");
  Tap("RightAns");
  EXPECT_NE(Get("Canvas/Mascot").GetComponent<engine::Animator>()->currentState(), "Lose");
  h_.StepSeconds(4.0);
  EXPECT_EQ(FeedingTimeSetup::quest_no, 3);
  EXPECT_EQ(AnimationSounds::c_star, 2);
}

TEST_F(CompareTest, ABrokenRowIsLoggedAndTheWayBackStillWorks) {
  // The word "lots" stands where a count is expected, so no question can be built and RightAnswer
  // has no gestures to offer.
  UseLevelFile("Compare", "1,1,pictures,lots,object,3\n");
  Enter(1, 1);
  EXPECT_FALSE(Errors().empty());
  EXPECT_TRUE(FeedingTimeSetup::RightAnswer().empty()) << "nothing to answer";
  h_.Tap(Get("Canvas/MenuButton"));
  StepUntilScene("Menu");
}

TEST_F(CompareTest, FiveRightAnswersOpenTheWinPanel) {
  Enter(4, 1);
  for (int question = 1; question <= FeedingTimeSetup::kQuestions; ++question) {
    SCOPED_TRACE(question);
    ASSERT_TRUE(AnswerRightly());
    EXPECT_FALSE(AnswerRightly()) << "nothing to answer during the reveal";
    // The star and the next question come about 3.5 s after the answer, so 3.4 s is still too
    // early for the win panel and 0.2 s more is past it.
    h_.StepSeconds(3.4);
    EXPECT_FALSE(Get("Canvas/WinPanel").activeSelf());
    h_.StepSeconds(0.2);
  }
  EXPECT_TRUE(Get("Canvas/WinPanel").activeSelf());
  EXPECT_EQ(LitStars(), FirstLit(5));
  EXPECT_TRUE(Played("Wumblers/Sounds/win"));
  // Longer than a whole reveal, so a sixth question would have had time to fill the sides.
  h_.StepSeconds(5.0);
  EXPECT_EQ(Get("Canvas/LeftSide").childCount(), 0) << "no sixth question";
  EXPECT_TRUE(Errors().empty());
}

TEST_F(CompareTest, TheMenuButtonGoesBackThroughUIManagerAndStartsTheSetOver) {
  Enter(1, 1);
  ASSERT_TRUE(AnswerRightly());
  // Past the end of the reveal, so the set has really moved on to question 2 before the menu
  // button puts the question number and the star count back.
  h_.StepSeconds(3.6);
  ASSERT_EQ(FeedingTimeSetup::quest_no, 2);
  h_.Tap(Get("Canvas/MenuButton"));
  StepUntilScene("Menu");
  EXPECT_EQ(FeedingTimeSetup::quest_no, 1);
  EXPECT_EQ(AnimationSounds::c_star, 0);
}

}  // namespace
}  // namespace wumblers
