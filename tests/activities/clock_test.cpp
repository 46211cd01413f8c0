// Clock through the harness: the hands of a time, the hour answered with tiles, the hour and
// then the minutes as two steps of one question, the time spoken, and every level to its win
// panel.
#include <gtest/gtest.h>

#include "src/activities/drills/clock/clock_hands.h"
#include "src/activities/drills/clock/clock_setup.h"
#include "src/shell/question_round.h"
#include "src/shell/voice_paths.h"
#include "tests/activities/activity_fixture.h"

namespace wumblers {
namespace {

class ClockTest : public testing::ActivityFixture {
 protected:
  using Rows = std::vector<ReadData::Row3>;

  // Enters at `level`; `rows` (when given) replace the level file's, the question rebuilt.
  ClockSetup& Enter(int level, const Rows& rows = {}) {
    EnterScene("Clock", level);
    h_.Step();
    ClockSetup& clock = *ClockSetup::instance;
    if (!rows.empty()) {
      clock.query = rows;
      clock.BuildLevel(ClockSetup::ques_lvl + ClockSetup::quest_no - 1);
    }
    h_.Step();
    return clock;
  }
  std::string Written() { return TextOf("Canvas/TimeCard/Hours") + ":" + TextOf("Canvas/TimeCard/Minutes"); }
  float Turn(const std::string& hand) { return Get("Canvas/Face/" + hand).localRotation(); }
  bool Wrong() { return Played("Wumblers/Sounds/wrong"); }
};

TEST_F(ClockTest, TheHandsShowTheTime) {
  struct Case {
    int hour, minutes;
    float hourTurn, minuteTurn;  // clockwise from twelve
  };
  for (const Case& c : {Case{3, 0, 90.0f, 0.0f}, Case{3, 30, 105.0f, 180.0f}, Case{12, 45, 22.5f, 270.0f},
                        Case{9, 15, 277.5f, 90.0f}, Case{6, 7, 183.5f, 42.0f}}) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minutes));
    ClockSetup::quest_no = 1;
    Enter(1, Rows(5, {"hour", std::to_string(c.hour), std::to_string(c.minutes)}));
    EXPECT_FLOAT_EQ(Turn("HourHand"), -c.hourTurn) << "counter-clockwise is positive";
    EXPECT_FLOAT_EQ(Turn("MinuteHand"), -c.minuteTurn);
  }
}

TEST_F(ClockTest, TheHourIsJudgedAndTheTimeSpoken) {
  Enter(2, Rows(10, {"hour", "3", "30"}));
  EXPECT_EQ(Written(), "?:30");
  Answer(4);
  h_.StepSeconds(0.3);
  EXPECT_TRUE(Wrong()) << "four is not the hour of half past three";
  EXPECT_EQ(LitStars(), FirstLit(0));
  EXPECT_EQ(Written(), "?:30");
  Answer(3);
  EXPECT_EQ(Written(), "3:30");
  h_.StepSeconds(ClockSetup::kBeforeNextQuestion + 0.1);
  EXPECT_EQ(LitStars(), FirstLit(1));
  EXPECT_TRUE(Played(VoicePaths::Time(3, 30)[0]));
  EXPECT_EQ(VoicePaths::Time(3, 30), std::vector<std::string>{VoicePaths::Adult() + "time/T_3_30"});
}

// The hour and then the minutes: one question, one star; the minutes are asked only once the
// hour is right, and a tile let go between the two steps is judged by neither.
TEST_F(ClockTest, TheHourThenTheMinutesAreOneQuestion) {
  Enter(4, Rows(25, {"time", "7", "25"}));
  EXPECT_EQ(Written(), "?:??");
  Answer(25);
  h_.StepSeconds(0.3);
  EXPECT_TRUE(Wrong()) << "the minutes before the hour";
  Answer(7);
  EXPECT_EQ(Written(), "7:??");
  EXPECT_EQ(QuestionRound::Current(), QuestionRound::Phase::kBetweenSteps);
  Answer(7);  // again, while the hour is written in
  h_.StepSeconds(0.2);
  EXPECT_EQ(AnimationSounds::c_star, 0);
  EXPECT_EQ(Get("Canvas/Slots/Slot1").childCount(), 0u) << "the tile went";
  h_.StepSeconds(ClockSetup::kBeforeMinutes);
  EXPECT_EQ(QuestionRound::Current(), QuestionRound::Phase::kAsking);
  EXPECT_EQ(QuestionRound::Step(), 2);
  Answer(7);
  h_.StepSeconds(0.3);
  EXPECT_EQ(AnimationSounds::c_star, 0) << "seven is the hour, not the minutes";
  Answer(25);
  EXPECT_EQ(Written(), "7:25");
  EXPECT_EQ(AnimationSounds::c_star, 1);
  h_.StepSeconds(ClockSetup::kBeforeNextQuestion + 0.1);
  EXPECT_EQ(LitStars(), FirstLit(1)) << "one star for the hour and the minutes";
  EXPECT_EQ(ClockSetup::quest_no, 2);
  EXPECT_EQ(VoicePaths::Time(7, 25),
            (std::vector<std::string>{VoicePaths::Adult() + "time/H_7", VoicePaths::AdultNumber(25)}));
  EXPECT_TRUE(Played(VoicePaths::Adult() + "time/H_7"));
  EXPECT_EQ(VoicePaths::Time(7, 5)[1], VoicePaths::Adult() + "time/oh") << "seven oh five";
}

// Setting the hands: the minute hand stops on whole minutes and takes the hour hand along;
// the hour hand stops on the hours; the tick judges them.
TEST_F(ClockTest, TheHandsAreSetByDraggingThemAndJudgedByTheTick) {
  ClockSetup& clock = Enter(5, Rows(25, {"hands", "7", "40"}));
  EXPECT_EQ(Written(), "7:40");
  EXPECT_EQ(clock.hands->hour(), 12);
  EXPECT_EQ(clock.hands->minutes(), 0);
  EXPECT_TRUE(ClockSetup::RightAnswer().size() == 3u);
  Drag(Get("Canvas/Face/MinuteHand/Tip"), Get("Canvas/Face/Minute40"));
  EXPECT_EQ(clock.hands->minutes(), 40);
  EXPECT_FLOAT_EQ(Turn("MinuteHand"), -240.0f);
  EXPECT_FLOAT_EQ(Turn("HourHand"), -350.0f) << "turned back past twelve: eleven, two thirds to twelve";
  h_.Tap(Get("Canvas/Check"));
  h_.StepSeconds(0.3);
  EXPECT_TRUE(Wrong()) << "the hour hand still near twelve";
  EXPECT_EQ(AnimationSounds::c_star, 0);
  Drag(Get("Canvas/Face/HourHand/Tip"), Get("Canvas/Face/Number6"));
  EXPECT_EQ(clock.hands->hour(), 6) << "pointed at the six";
  Drag(Get("Canvas/Face/HourHand/Tip"), Get("Canvas/Face/Number7"));
  EXPECT_EQ(clock.hands->hour(), 7);
  EXPECT_EQ(clock.hands->minutes(), 40) << "the minute hand stays";
  EXPECT_FLOAT_EQ(Turn("HourHand"), -230.0f);
  Answer(7);
  h_.StepSeconds(0.3);
  EXPECT_EQ(AnimationSounds::c_star, 0) << "tiles answer nothing while the hands are set";
  h_.Tap(Get("Canvas/Check"));
  EXPECT_EQ(AnimationSounds::c_star, 1);
  Drag(Get("Canvas/Face/MinuteHand/Tip"), Get("Canvas/Face/Minute10"));
  EXPECT_EQ(clock.hands->minutes(), 40) << "the hands stay once the time is right";
}

// Every level from the shipped file, played with tiles the way a child drags them (a wrong
// hour first each time), to the win panel.
TEST_F(ClockTest, EveryLevelPlaysToItsWinPanel) {
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ClockSetup::quest_no = 1;
    AnimationSounds::c_star = 0;
    ClockSetup& clock = Enter(level);
    for (int question = 1; question <= ClockSetup::kQuestions; ++question) {
      ASSERT_TRUE(QuestionRound::Asking());
      if (clock.asks == ClockSetup::Asks::kHands) {
        if (clock.hands->hour() != clock.hour || clock.hands->minutes() != clock.minutes) {
          h_.Tap(Get("Canvas/Check"));
          ASSERT_EQ(ClockSetup::quest_no, question) << "the hands still at twelve";
        }
        ASSERT_TRUE(AnswerRightly()) << "the drags of the hands and the tap on the tick";
        EXPECT_EQ(ClockSetup::quest_no, question + 1);
        h_.StepSeconds(ClockSetup::kBeforeNextQuestion + 0.1);
        continue;
      }
      Answer(clock.hour % 12 + 1);
      h_.StepSeconds(0.3);
      ASSERT_EQ(ClockSetup::quest_no, question) << "a wrong hour keeps the question";
      Answer(clock.hour);
      if (clock.asks == ClockSetup::Asks::kTime) {
        h_.StepSeconds(ClockSetup::kBeforeMinutes + 0.1);
        Answer(clock.minutes);
      }
      EXPECT_EQ(ClockSetup::quest_no, question + 1);
      h_.StepSeconds(ClockSetup::kBeforeNextQuestion + 0.1);
    }
    EXPECT_TRUE(Get("Canvas/WinPanel").activeSelf());
    EXPECT_EQ(LitStars(), FirstLit(ClockSetup::kQuestions));
  }
}

}  // namespace
}  // namespace wumblers
