// Cookies: the question set from the menu to the win panel, its timings, and the ways out.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "src/activities/answers/answer_slot.h"
#include "src/shell/reset_table.h"
#include "src/shell/voice_paths.h"
#include "tests/activities/cookies_fixture.h"

namespace wumblers {
namespace {

// Plays whole Cookies questions through the harness and checks the question card, plate, voice,
// stars and scene changes against the clock. A question counts out its first group, pauses, then
// shows the second; the answer becomes known only when that second group starts, so a test waits
// for it before dropping a tile that should be judged. A right answer raises the question number
// at once, while the star and the next question follow after kBeforeNextQuestion. The question
// number and star count are static and outlast a scene load, which is why some tests set them by
// hand before entering.
class CookiesTest : public testing::CookiesFixture {};

// Each round looks at both sides of the pause after an answer: the counters have already moved,
// but the stars and the result on the card change only when the pause ends.
TEST_F(CookiesTest, AWholeSetAtLevelOneFromTheMenuToTheWinPanel) {
  h_.Load("Menu");
  h_.Step();
  h_.Tap(Get("Canvas/Activities/Cookies"));
  StepUntilScene("Cookies");
  h_.Step();  // the controller starts and builds the first question
  for (int question = 1; question <= CookieSetup::kQuestions; ++question) {
    SCOPED_TRACE(Question());
    EXPECT_EQ(CookieSetup::quest_no, question);
    WaitForTheSecondGroup();
    // A wrong ans would make the tile below fail for an unclear reason, so the round stops here if
    // it differs from the sum or difference read off the card.
    ASSERT_EQ(CookieSetup::ans, Worked());
    Answer(Worked());
    double answered = engine::Time::time();
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(TextOf("Canvas/QuestionCard/Result/Answer"), std::to_string(Worked()));
    EXPECT_EQ(CookieSetup::quest_no, question + 1) << "raised at once by wait";

    // Stops 0.05 s short of the pause's end; the 0.1 s step further down then crosses it, which
    // pins the change to that narrow window.
    h_.StepUntil([&] { return engine::Time::time() >= answered + CookieSetup::kBeforeNextQuestion - 0.05; });
    EXPECT_EQ(AnimationSounds::c_star, question) << "counted at the answer";
    EXPECT_EQ(LitStars(), FirstLit(question - 1));
    EXPECT_TRUE(ResultShown());
    h_.StepSeconds(0.1);
    EXPECT_EQ(LitStars(), FirstLit(question)) << "the star 2 s after the answer";
    EXPECT_FALSE(ResultShown()) << "the next question 2 s after";
    EXPECT_EQ(CookieCount(), 0);
  }
  EXPECT_TRUE(Get("Canvas/WinPanel").activeSelf());
  EXPECT_EQ(CookieSetup::quest_no, 6);
  EXPECT_TRUE(Played("Wumblers/Sounds/win"));
  // A first cookie lands in under half a second, so a plate still empty after 5 s means that no
  // further question was started.
  h_.StepSeconds(5.0);
  EXPECT_EQ(CookieCount(), 0) << "no sixth question";
}

// Cookies land about 0.6 s apart, the first near 0.4 s, so each check sits 0.05 s to one side of a
// landing. Three cookies take 3 * 0.6 = 1.8 s, which is when "three" is due; "plus" comes 0.5 s
// later at 2.3 s.
TEST_F(CookiesTest, AnAdditionCountsOutBothGroups) {
  Enter(1, Rows{{"3", "+", "2"}});
  // Enter has already stepped one frame, so the question's clock began one step before the present
  // time.
  double start = engine::Time::time() - engine::testing::Harness::kStep;
  auto at = [&](double t) { h_.StepUntil([&] { return engine::Time::time() >= start + t; }); };
  at(0.35);
  EXPECT_EQ(CookieCount(), 0);
  at(0.45);
  EXPECT_EQ(CookieCount(), 1);
  at(1.05);
  EXPECT_EQ(CookieCount(), 2);
  at(1.65);
  EXPECT_EQ(CookieCount(), 3);
  at(4.5);
  EXPECT_EQ(CookieCount(), 3);
  EXPECT_EQ(CookieCount("sprites/cookies/cookie_chocolate"), 2) << "the second group has its own look";
  EXPECT_EQ(CookieSetup::ans, 5);

  auto voice = PlayedOn("Voice");
  ASSERT_EQ(voice.size(), 3u);
  EXPECT_EQ(voice[0].clip, VoicePaths::AdultNumber(3));
  EXPECT_NEAR(voice[0].time - start, 1.8, 0.05) << "the number after its group";
  EXPECT_EQ(voice[1].clip, VoicePaths::Plus());
  EXPECT_GE(voice[1].time - start, 2.3 - 0.01);
  EXPECT_EQ(voice[2].clip, VoicePaths::AdultNumber(2));
  EXPECT_GE(voice[2].time - start, 2.3 + 1.2 - 0.01);
}

// The upper paw reaches down from behind the question card: what is drawn of it never shows
// above the card (behind the top bar), at rest or through its reach; reaching, it is whole.
TEST_F(CookiesTest, TheUpperPawsArmStaysBehindTheQuestionCard) {
  Enter(1, Rows{{"2", "+", "3"}});
  const engine::GameObject& paw = Get("Canvas/PawUp");
  const engine::GameObject& card = Get("Canvas/QuestionCard");
  const float cardTop = card.localToWorld().MultiplyPoint({0.0f, card.rect().yMax()}).y;
  float fullest = 0.0f;
  for (int frame = 0; frame < 240; ++frame) {
    h_.Step();
    const float fill = paw.GetComponent<engine::Image>()->fillAmount;
    const engine::Rect r = paw.rect();
    const float drawnEnd = paw.localToWorld().MultiplyPoint({r.xMin() + r.width * fill, 0.0f}).y;
    ASSERT_LE(drawnEnd, cardTop) << "frame " << frame;
    fullest = std::max(fullest, fill);
  }
  EXPECT_FLOAT_EQ(fullest, 1.0f);
}

// The removed cookies stay on the plate as children with another sprite, so the plate keeps five
// places and only the count by sprite changes.
TEST_F(CookiesTest, ATakeAwayTurnsTheLastCookiesIntoEmptyPlaces) {
  Enter(1, Rows{{"5", "-", "2"}});
  // Five cookies at 0.6 s make 3.0 s, the pause adds 0.5 s, and 0.45 s is just past the first
  // removal; the second one follows 0.6 s later.
  h_.StepSeconds(3.0 + 0.5 + 0.45);
  EXPECT_EQ(CookieSetup::ans, 3);
  EXPECT_EQ(CookieCount("sprites/cookies/cookie_missing"), 1);
  auto last = Plate().GetChild(4).GetComponent<engine::Image>()->sprite();
  EXPECT_EQ(last->name, "sprites/cookies/cookie_missing") << "the fifth goes first";
  h_.StepSeconds(0.6);
  EXPECT_EQ(CookieCount(), 3);
  EXPECT_EQ(CookieCount("sprites/cookies/cookie_missing"), 2);
  h_.StepSeconds(1.0);
  auto voice = PlayedOn("Voice");
  ASSERT_EQ(voice.size(), 3u);
  EXPECT_EQ(voice[0].clip, VoicePaths::AdultNumber(5));
  EXPECT_EQ(voice[1].clip, VoicePaths::Minus());
  EXPECT_EQ(voice[2].clip, VoicePaths::AdultNumber(2));
}

// A second group of five needs about 3 s, longer than the 2 s pause, so the next question arrives
// while the paw is still busy. Cookies or empty places left over from the old group would show up
// in the final counts.
TEST_F(CookiesTest, AQuickAnswerEndsTheGroupStillShownWhenTheNextQuestionComes) {
  for (const char* op : {"+", "-"}) {
    SCOPED_TRACE(op);
    engine::Log::Clear();
    // The pass before left the number at 2, which would start this one on the row "2+0" instead of
    // the long question.
    CookieSetup::quest_no = 1;
    Enter(1, Rows{{"6", op, "5"}, {"2", "+", "0"}});
    WaitForTheSecondGroup();
    Answer(Worked());  // while the paw still brings or takes the second group
    h_.StepSeconds(CookieSetup::kBeforeNextQuestion + 5.0);
    EXPECT_EQ(Question(), "2+0");
    EXPECT_EQ(CookieCount(), 2) << "only the cookies of the question on show";
    EXPECT_EQ(CookieCount("sprites/cookies/cookie_missing"), 0);
    EXPECT_FALSE(engine::Log::Contains("Exception", engine::LogLevel::Error));
  }
}

// The second drop is judged while the old question is still on the card. If it counted too, the
// number would be 3 and the card would show "1+2".
TEST_F(CookiesTest, TheAnswerDroppedAgainBeforeTheNextQuestionSkipsNoQuestion) {
  Enter(1, NumberedRows());
  WaitForTheSecondGroup();
  Answer(Worked());
  h_.StepSeconds(0.5);
  Answer(Worked());  // the result is still on show
  h_.StepSeconds(CookieSetup::kBeforeNextQuestion + 0.05);
  EXPECT_EQ(CookieSetup::quest_no, 2);
  EXPECT_EQ(Question(), "1+1");
  EXPECT_EQ(LitStars(), FirstLit(1));
}

// While the first group is counted out the answer is not known yet: neither the last
// question's answer nor this one's brings a verdict, and the tile waits in its slot.
TEST_F(CookiesTest, NoVerdictBeforeTheSecondGroupStarts) {
  Enter(1, Rows{{"2", "+", "1"}, {"3", "+", "1"}});
  WaitForTheSecondGroup();
  Answer(3);
  h_.StepSeconds(CookieSetup::kBeforeNextQuestion + 0.05);
  ASSERT_EQ(Question(), "3+1");
  auto* mascot = engine::FindObjectOfType<AnimationSounds>();
  for (int early : {3, 4}) {
    Answer(early);
    h_.Step();
    EXPECT_NE(mascot->anim->currentState(), "Lose") << early;
    EXPECT_EQ(CookieSetup::quest_no, 2) << early;
    h_.StepSeconds(AnswerSlot::kHideDelay + 0.05);
    EXPECT_FALSE(Slot(1).activeSelf()) << early << ": the tile goes home";
  }
  WaitForTheSecondGroup();
  Answer(4);
  EXPECT_TRUE(ResultShown());
}

// Each level owns five rows, so level 3 starts at 5 * (3 - 1) = 10 and its fifth question is row
// 14, "3+4". The loop answers four questions and stops at the fifth, before the win panel.
TEST_F(CookiesTest, AtLevelThreeTheSetUsesRowsTenToFourteen) {
  Enter(3, NumberedRows());
  EXPECT_EQ(CookieSetup::ques_lvl, 10);
  EXPECT_EQ(Question(), "3+0");
  EXPECT_EQ(TextOf("Canvas/LevelBadge/Value"), "3");
  for (int n = 2; n <= 5; ++n) {
    WaitForTheSecondGroup();
    Answer(Worked());
    h_.StepSeconds(CookieSetup::kBeforeNextQuestion + 0.05);
    EXPECT_EQ(Question(), "3+" + std::to_string(n - 1));
  }
}

// Only a right answer moves the set on, so after the reaction the same question must still accept
// the right tile.
TEST_F(CookiesTest, AWrongAnswerPlaysTheLoseReactionAndTheQuestionStays) {
  Enter(1, Rows{{"2", "+", "1"}});
  WaitForTheSecondGroup();
  Answer(4);
  auto* mascot = engine::FindObjectOfType<AnimationSounds>();
  h_.Step();
  EXPECT_EQ(mascot->anim->currentState(), "Lose");
  EXPECT_TRUE(Played("Wumblers/Sounds/wrong"));
  EXPECT_EQ(CookieSetup::quest_no, 1);
  EXPECT_FALSE(ResultShown());
  h_.StepSeconds(0.1);
  EXPECT_FALSE(Slot(1).activeSelf()) << "emptied and hidden after the verdict";
  h_.StepSeconds(3.0);
  EXPECT_EQ(Question(), "2+1");
  Answer(3);
  EXPECT_TRUE(ResultShown());
  EXPECT_EQ(CookieSetup::quest_no, 2);
}

// The menu button resets the static counters, so the next visit begins at row 0 with no star lit,
// although three questions were answered.
TEST_F(CookiesTest, LeavingByTheMenuButtonStartsTheSetOver) {
  Enter(1, NumberedRows());
  for (int n = 1; n <= 3; ++n) {
    WaitForTheSecondGroup();
    Answer(Worked());
    h_.StepSeconds(CookieSetup::kBeforeNextQuestion + 0.05);
  }
  ASSERT_EQ(CookieSetup::quest_no, 4);
  ASSERT_EQ(AnimationSounds::c_star, 3);
  h_.Tap(Get("Canvas/MenuButton"));
  StepUntilScene("Menu");
  EXPECT_EQ(CookieSetup::quest_no, 1);
  EXPECT_EQ(AnimationSounds::c_star, 0);
  Enter(1, NumberedRows());
  EXPECT_EQ(Question(), "1+0");
  EXPECT_EQ(LitStars(), FirstLit(0));
}

// The back key leaves the static counters alone, so three answered questions bring the set back at
// the fourth with three stars.
TEST_F(CookiesTest, LeavingByTheBackKeyResumesAtTheNextQuestion) {
  Enter(1, NumberedRows());
  for (int n = 1; n <= 3; ++n) {
    WaitForTheSecondGroup();
    Answer(Worked());
    h_.StepSeconds(CookieSetup::kBeforeNextQuestion + 0.05);
  }
  h_.BackKey();
  StepUntilScene("Menu");
  h_.Tap(Get("Canvas/Activities/Cookies"));
  StepUntilScene("Cookies");
  h_.Step();
  EXPECT_EQ(CookieSetup::quest_no, 4);
  // Coming in through the menu loads the level's own rows instead of NumberedRows, so the expected
  // text is built from the row itself: start 0 plus question 4 minus 1 gives index 3.
  const auto& row = engine::FindObjectOfType<CookieSetup>()->query.at(3);
  EXPECT_EQ(Question(), std::get<0>(row) + std::get<1>(row) + std::get<2>(row))
      << "row 3, the fourth question of level 1";
  EXPECT_EQ(LitStars(), FirstLit(3));
}

TEST_F(CookiesTest, ASetWonAndLeftByTheBackKeyStartsAfreshWhenEnteredAgain) {
  for (int level : {5, 2}) {
    SCOPED_TRACE(level);
    ResetTable::Apply("Cookies");  // a set of its own at every level, as after the menu button
    CookieSetup::quest_no = 5;
    AnimationSounds::c_star = 4;
    Enter(level);
    WaitForTheSecondGroup();
    Answer(Worked());
    h_.StepSeconds(CookieSetup::kBeforeNextQuestion + 0.05);
    ASSERT_TRUE(Get("Canvas/WinPanel").activeSelf());
    h_.BackKey();
    StepUntilScene("Menu");
    h_.Tap(Get("Canvas/Levels/Level" + std::to_string(level)));
    h_.Tap(Get("Canvas/Activities/Cookies"));
    StepUntilScene("Cookies");
    h_.Step();
    EXPECT_EQ(CookieSetup::quest_no, 1);
    const auto& row = engine::FindObjectOfType<CookieSetup>()->query.at(5 * level - 5);
    EXPECT_EQ(Question(), std::get<0>(row) + std::get<1>(row) + std::get<2>(row)) << "the level's first row";
    EXPECT_EQ(LitStars(), FirstLit(0));
    EXPECT_EQ(Errors(), std::vector<std::string>{});
  }
}

TEST_F(CookiesTest, AfterABackKeyAnotherLevelStartsAtItsFirstQuestion) {
  Enter(1, NumberedRows());
  WaitForTheSecondGroup();
  Answer(Worked());
  h_.StepSeconds(CookieSetup::kBeforeNextQuestion + 0.05);
  h_.BackKey();
  StepUntilScene("Menu");
  Enter(2, NumberedRows());
  EXPECT_EQ(CookieSetup::quest_no, 1);
  EXPECT_EQ(Question(), "2+0");
  EXPECT_EQ(LitStars(), FirstLit(0));
}

TEST_F(CookiesTest, TheWinPanelLeadsBackToTheMenuOrPlaysAgain) {
  for (const char* button : {"Home", "Again"}) {
    SCOPED_TRACE(button);
    CookieSetup::quest_no = 5;
    AnimationSounds::c_star = 4;
    Enter(1, NumberedRows());
    WaitForTheSecondGroup();
    Answer(Worked());
    h_.StepSeconds(CookieSetup::kBeforeNextQuestion + 0.05);
    ASSERT_TRUE(Get("Canvas/WinPanel").activeSelf());
    // Taken before the tap, so that the check for one more entry also catches a button that loads
    // a scene twice.
    std::size_t loads = engine::SceneManager::loadHistory().size();
    h_.Tap(Get(std::string("Canvas/WinPanel/Card/") + button));
    h_.Step();
    ASSERT_EQ(engine::SceneManager::loadHistory().size(), loads + 1);
    // button is a char pointer, so one side is made a std::string to compare the text and not the
    // addresses.
    EXPECT_EQ(engine::SceneManager::loadHistory().back(), button == std::string("Home") ? "Menu" : "Cookies");
    EXPECT_EQ(CookieSetup::quest_no, 1);
    EXPECT_EQ(AnimationSounds::c_star, 0);
  }
}

}  // namespace
}  // namespace wumblers
