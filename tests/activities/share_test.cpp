// Share through the harness: cookies dragged from the plate to the monsters until each has the
// same, a monster offered more than its fair share giving the cookie back, how many each and
// how many are left as steps of one question, the division answered with tiles, and every
// level to its win panel.
#include <gtest/gtest.h>

#include "src/activities/drills/share/share_setup.h"
#include "src/shell/question_round.h"
#include "tests/activities/activity_fixture.h"

namespace wumblers {
namespace {

class ShareTest : public testing::ActivityFixture {
 protected:
  using Rows = std::vector<ReadData::Row4>;

  // Enters at `level`; `rows` (when given) replace the level file's, the question rebuilt.
  ShareSetup& Enter(int level, const Rows& rows = {}) {
    EnterScene("Share", level);
    h_.Step();
    ShareSetup& share = *ShareSetup::instance;
    if (!rows.empty()) {
      share.query = rows;
      share.BuildLevel(ShareSetup::ques_lvl + ShareSetup::quest_no - 1);
    }
    h_.Step();
    return share;
  }
  int OnPlate() { return static_cast<int>(Get("Canvas/Plate/Cookies").childCount()); }
  void Give(int monster) {
    Drag(Get("Canvas/Plate/Cookies/Cookie[" + std::to_string(OnPlate() - 1) + "]"),
         Get("Canvas/Monsters/Monster" + std::to_string(monster)));
    h_.Step();
  }
  bool Wrong() { return Played("Wumblers/Sounds/wrong"); }
  bool TilesShown() { return Get("Canvas/Numbers").activeInHierarchy(); }
};

TEST_F(ShareTest, CookiesAreSharedUntilEachMonsterHasTheSame) {
  ShareSetup& share = Enter(1, Rows(5, {"share", "3", "2", "0"}));
  EXPECT_EQ(OnPlate(), 6);
  EXPECT_TRUE(Get("Canvas/Monsters/Monster3").activeSelf());
  EXPECT_FALSE(Get("Canvas/Monsters/Monster4").activeSelf());
  EXPECT_FALSE(TilesShown()) << "nothing to answer with tiles at level 1";
  Give(1);
  Give(1);
  EXPECT_EQ(share.Holds(0), 2);
  EXPECT_FALSE(Wrong());
  Give(1);
  EXPECT_TRUE(Wrong()) << "a third cookie would leave another monster short";
  EXPECT_EQ(share.Holds(0), 2);
  EXPECT_EQ(OnPlate(), 4) << "the cookie went back onto the plate";
  // Let go beside every monster, a cookie goes back too.
  Drag(Get("Canvas/Plate/Cookies/Cookie[3]"), Get("Canvas/Card"));
  h_.Step();
  EXPECT_EQ(OnPlate(), 4);
  Give(2);
  Give(3);
  Give(3);
  EXPECT_EQ(AnimationSounds::c_star, 0);
  Give(2);
  EXPECT_EQ(OnPlate(), 0);
  EXPECT_EQ(AnimationSounds::c_star, 1) << "two each: shared fairly";
  h_.StepSeconds(ShareSetup::kBeforeNextQuestion + 0.1);
  EXPECT_EQ(LitStars(), FirstLit(1));
  EXPECT_EQ(OnPlate(), 6) << "the next question's cookies";
  EXPECT_EQ(share.Holds(0), 0);
}

// Shared with a remainder, then how many each and how many are left: one question, one star;
// tiles answer nothing while the cookies are shared.
TEST_F(ShareTest, HowManyEachThenHowManyAreLeftAreStepsOfOneQuestion) {
  Enter(4, Rows(25, {"left", "2", "3", "1"}));
  EXPECT_EQ(OnPlate(), 7);
  EXPECT_FALSE(Get("Canvas/Card").activeSelf());
  for (int monster : {1, 2, 1, 2, 1}) Give(monster);
  EXPECT_EQ(QuestionRound::Current(), QuestionRound::Phase::kAsking) << "one monster has a cookie less";
  Give(2);
  EXPECT_EQ(OnPlate(), 1) << "one left over";
  EXPECT_EQ(QuestionRound::Current(), QuestionRound::Phase::kBetweenSteps);
  h_.StepSeconds(ShareSetup::kBeforeNextStep + 0.1);
  EXPECT_EQ(QuestionRound::Step(), 2);
  EXPECT_TRUE(TilesShown());
  EXPECT_EQ(TextOf("Canvas/Card/Each/Value"), "?");
  EXPECT_EQ(TextOf("Canvas/Card/Left/Value"), "?");
  Give(1);
  EXPECT_EQ(OnPlate(), 1) << "the sharing is over";
  Answer(1);
  h_.StepSeconds(0.3);
  EXPECT_TRUE(Wrong()) << "the cookies left before how many each";
  Answer(3);
  EXPECT_EQ(TextOf("Canvas/Card/Each/Value"), "3");
  h_.StepSeconds(ShareSetup::kBeforeNextStep + 0.1);
  EXPECT_EQ(QuestionRound::Step(), 3);
  Answer(3);
  h_.StepSeconds(0.3);
  EXPECT_EQ(AnimationSounds::c_star, 0) << "three is how many each, not how many are left";
  Answer(1);
  EXPECT_EQ(TextOf("Canvas/Card/Left/Value"), "1");
  EXPECT_EQ(AnimationSounds::c_star, 1);
  h_.StepSeconds(ShareSetup::kBeforeNextQuestion + 0.1);
  EXPECT_EQ(LitStars(), FirstLit(1)) << "one star for the sharing and both numbers";
}

TEST_F(ShareTest, TheDivisionIsWrittenAndAnsweredWithTiles) {
  ShareSetup& share = Enter(5, Rows(25, {"divide", "3", "4", "0"}));
  EXPECT_EQ(TextOf("Canvas/Card/Division"), "12 \u00f7 3 =");
  EXPECT_EQ(TextOf("Canvas/Card/Each/Value"), "?");
  EXPECT_TRUE(TilesShown());
  // The cookies may be shared as a help; sharing them answers nothing.
  for (int monster : {1, 2, 3}) Give(monster);
  EXPECT_EQ(share.Holds(2), 1);
  Answer(3);
  h_.StepSeconds(0.3);
  EXPECT_TRUE(Wrong());
  EXPECT_EQ(AnimationSounds::c_star, 0);
  Answer(4);
  EXPECT_EQ(TextOf("Canvas/Card/Each/Value"), "4");
  EXPECT_EQ(AnimationSounds::c_star, 1);
}

// Every level from the shipped file, played the way a child drags (a cookie too many and a
// wrong number first each time), to the win panel.
TEST_F(ShareTest, EveryLevelPlaysToItsWinPanel) {
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ShareSetup::quest_no = 1;
    AnimationSounds::c_star = 0;
    ShareSetup& share = Enter(level);
    for (int question = 1; question <= ShareSetup::kQuestions; ++question) {
      ASSERT_TRUE(QuestionRound::Asking());
      if (share.Sharing()) {
        for (int n = 0; n <= share.each; ++n) Give(1);
        ASSERT_EQ(share.Holds(0), share.each) << "never more than a fair share";
        ASSERT_TRUE(AnswerRightly()) << "the rest shared out";
        ASSERT_EQ(OnPlate(), share.left);
      }
      if (share.asks != ShareSetup::Asks::kShare) {
        h_.StepSeconds(ShareSetup::kBeforeNextStep + 0.1);
        Answer(share.each + 1);
        h_.StepSeconds(0.3);
        ASSERT_EQ(ShareSetup::quest_no, question) << "a wrong number keeps the question";
        Answer(share.each);
        if (share.asks == ShareSetup::Asks::kLeft) {
          h_.StepSeconds(ShareSetup::kBeforeNextStep + 0.1);
          Answer(share.left);
        }
      }
      EXPECT_EQ(ShareSetup::quest_no, question + 1);
      h_.StepSeconds(ShareSetup::kBeforeNextQuestion + 0.1);
    }
    EXPECT_TRUE(Get("Canvas/WinPanel").activeSelf());
    EXPECT_EQ(LitStars(), FirstLit(ShareSetup::kQuestions));
  }
}

}  // namespace
}  // namespace wumblers
