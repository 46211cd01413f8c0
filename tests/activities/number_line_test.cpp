// Number line: the question and its bars, dropping and checking a bar, and the question set
// of seven reloads to the win panel.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/physics2d/box_trigger.h"
#include "engine/ui/graphic.h"
#include "src/activities/sequence/number_line/answer_setup.h"
#include "src/activities/sequence/number_line/light_setup.h"
#include "src/activities/sequence/number_line/placement.h"
#include "src/shell/number_text.h"
#include "src/shell/progress_store.h"
#include "src/shell/question_set.h"
#include "tests/activities/activity_fixture.h"

namespace wumblers {
namespace {

class NumberLineTest : public testing::ActivityFixture {
 protected:
  // Loads the scene at `level`; `ans` (and the question's colour `g`), when given, replace
  // what the question drew before the bars are built.
  // Enters a set of its own, with numbers drawn afresh.
  void Enter(int level, int ans = -1, int g = -1) {
    QuestionSet::StartAllAfresh();
    EnterScene("NumberLine", level);
    if (ans >= 0) Light_Setup::ans = ans;
    if (g >= 0) Question().g = g;
    h_.Step();
  }
  Light_Setup& Question() { return *Get("Canvas/Question").GetComponent<Light_Setup>(); }
  Placement& Drop() { return *Get("Canvas/Question/Line/DropPlace").GetComponent<Placement>(); }
  int Start() { return NumberText::Parse(TextOf("Canvas/Equation/Start")); }
  int Target() { return NumberText::Parse(TextOf("Canvas/Equation/Target")); }
  engine::GameObject& Bar(int buildPlace) { return Get("Bar" + std::to_string(buildPlace)); }
  // A bar of the pool that is not the answer.
  engine::GameObject& WrongBar() {
    for (const auto& bar : Get("Canvas/Bars").children())
      if (bar->childCount() != Light_Setup::ans) return *bar;
    throw std::runtime_error("no wrong bar");
  }
  // The bar in the pool with `blocks` blocks.
  engine::GameObject* PoolBar(int blocks) {
    for (const auto& bar : Get("Canvas/Bars").children())
      if (bar->childCount() == blocks) return bar.get();
    return nullptr;
  }
  void DropBar(engine::GameObject& bar) { Drag(bar, Get("Canvas/Question/Line/DropPlace")); }
  void PressCheck() { h_.Tap(Get("Canvas/Check")); }
  std::string MascotState() { return Get("Canvas/Mascot").GetComponent<engine::Animator>()->currentState(); }
  std::string SpriteOf(engine::GameObject& o) { return o.GetComponent<engine::Image>()->sprite()->name; }
};

TEST_F(NumberLineTest, AtLevelTwoTheStartLiesInZeroToTwoAndTheTargetUpToThree) {
  std::set<int> starts;
  for (int i = 0; i < 40; ++i) {
    Enter(2);
    const int s = Start(), t = Target();
    starts.insert(s);
    ASSERT_GE(s, 0);
    ASSERT_LE(s, 2);
    ASSERT_GE(t, s);
    ASSERT_LE(t, 3);
    EXPECT_EQ(Light_Setup::ans, t - s);
    EXPECT_EQ(TextOf("Canvas/Question/Ticks/Tick0/Number"), s > 0 ? std::to_string(s - 1) : "");
    EXPECT_EQ(TextOf("Canvas/Question/Ticks/Tick1/Number"), std::to_string(s));
    EXPECT_FLOAT_EQ(Get("Canvas/Question/Arrow").localPosition().x, 75.0f * (t - s) - 400.0f);
    EXPECT_FLOAT_EQ(Get("Canvas/Question/Ticks/Tick1").localPosition().x, -400.0f) << "the start's tick";
  }
  EXPECT_EQ(starts, (std::set<int>{0, 1, 2}));
}

// The menu's highest level at the set's last question: the largest numbers and bars.
TEST_F(NumberLineTest, TicksAndBarsStayReadableAtTheLargestNumbers) {
  for (int i = 0; i < 20; ++i) {
    // Set before entering, since the question is drawn from it during the load.
    Light_Setup::lvl = Placement::kQuestions - 1;
    Enter(5);
    for (const auto& tick : Get("Canvas/Question/Ticks").children()) {
      auto* label = tick->GetChild(0).GetComponent<engine::Text>();
      // Estimates the label's width as 0.58 of the font size per character, a minus sign included,
      // and keeps it within one tick step: two characters at size 40 come to 46.4.
      EXPECT_LE(label->fontSize * 0.58f * label->text().size(), Light_Setup::kStep) << label->text();
    }
    engine::Vector2 board[4], bar[4];
    Get("Canvas/Board").GetWorldCorners(board);
    for (const auto& b : Get("Canvas/Bars").children()) {
      b->GetWorldCorners(bar);
      // Corner 2 gives the right-hand edge of both rectangles, compared in world space because bar
      // and board have different parents.
      EXPECT_LT(bar[2].x, board[2].x) << "the longest bar ends on the board";
    }
  }
}

TEST_F(NumberLineTest, TheWrongBarsHoldTheirPlacesRangeNeverTheAnswerNeverEqual) {
  for (int i = 0; i < 30; ++i) {
    Enter(3, 4);
    std::set<int> counts;
    int right = 0;
    for (int place = 0; place < AnswerSetup::kBars; ++place) {
      const int n = Bar(place).childCount();
      counts.insert(n);
      if (n == 4) {
        ++right;
        continue;
      }
      EXPECT_GE(n, std::max(1, 3 * place)) << "place " << place;
      EXPECT_LT(n, 3 * place + 3) << "place " << place;
      // Its blocks are what meets the line; the bar is held by a finger's reach around them.
      EXPECT_FLOAT_EQ(Bar(place).GetComponent<engine::BoxTrigger>()->size.x, 75.0f * n);
      EXPECT_EQ(Bar(place).sizeDelta(), AnswerSetup::Reach(n));
    }
    EXPECT_EQ(right, 1);
    EXPECT_EQ(counts.size(), 4u) << "no two bars alike";
  }
}

TEST_F(NumberLineTest, TheBarsSkipTheQuestionsColourAndTurnDarkAfterFiveBlocks) {
  // Seven blocks guarantee a bar long enough to change shade: five light ones, then two dark.
  // Colour 2 is the question's own and is missing from the four names below.
  Enter(1, 7, 2);
  const char* colours[] = {"blue", "green", "teal", "pink"};
  for (int place = 0; place < AnswerSetup::kBars; ++place) {
    engine::GameObject& bar = Bar(place);
    for (int k = 0; k < bar.childCount(); ++k) {
      const bool light = k < 5;
      EXPECT_EQ(bar.GetChild(k).name(), std::string(colours[place]) + (light ? "Light" : "Dark"))
          << "place " << place << " block " << k;
      EXPECT_EQ(SpriteOf(bar.GetChild(k)),
                std::string("sprites/numberline/block_") + colours[place] + (light ? "_light" : "_dark"));
    }
  }
  EXPECT_NE(PoolBar(7), nullptr);
}

TEST_F(NumberLineTest, AStarEarnedJustBeforeTheBackKeyIsLitOnComingBack) {
  Enter(1);
  ASSERT_TRUE(AnswerRightly());
  h_.StepSeconds(0.5);  // before its star lights
  h_.BackKey();
  StepUntilScene("Menu");
  TapActivity("NumberLine");
  StepUntilScene("NumberLine");
  h_.Step();
  EXPECT_EQ(Placement::stars, 1);
  EXPECT_EQ(LitStars(), FirstLit(1, Placement::kQuestions));
}

TEST_F(NumberLineTest, AnswerZeroHasNoRightBarAndAnEmptyLineIsRight) {
  do {
    Enter(1);
  } while (Light_Setup::ans != 0);
  EXPECT_EQ(TextOf("Canvas/Equation/Answer"), "?") << "the answer is not given away";
  for (int place = 0; place < AnswerSetup::kBars; ++place) EXPECT_GT(Bar(place).childCount(), 0);
  DropBar(WrongBar());
  PressCheck();
  EXPECT_EQ(Placement::stars, 0) << "a bar on the line is wrong";
  EXPECT_EQ(Drop().BarOnLine(), nullptr) << "and goes back";
  EXPECT_EQ(TextOf("Canvas/Equation/Answer"), "?");
  PressCheck();
  EXPECT_EQ(Placement::stars, 1);
  EXPECT_EQ(TextOf("Canvas/Equation/Answer"), "0");
  EXPECT_EQ(SpriteOf(Get("Canvas/Check")), "sprites/numberline/check_lit");
  EXPECT_EQ(SpriteOf(Get("Canvas/Board")), "sprites/numberline/board_lit");
}

TEST_F(NumberLineTest, ALineStartingAtZeroShowsNoNumberBelowIt) {
  do {
    Enter(1);
  } while (Start() != 0);
  EXPECT_EQ(TextOf("Canvas/Question/Ticks/Tick0/Number"), "");
  EXPECT_EQ(TextOf("Canvas/Question/Ticks/Tick1/Number"), "0");
  EXPECT_EQ(TextOf("Canvas/Question/Ticks/Tick2/Number"), "1");
}

// On a tablet and on a phone held upright, where a bar's reach is wider than its blocks: the
// blocks go on from the line's own, whatever the bar's length (a bar of one block included).
TEST_F(NumberLineTest, ADroppedBarSnapsBehindTheLinesBlockAndASecondSendsItBack) {
  struct Screen {
    int width, height;
    float inches;
  };
  for (Screen screen : {Screen{1920, 1080, 10.0f}, Screen{1080, 1920, 6.0f}}) {
    SCOPED_TRACE(screen.width);
    h_.runtime().SetScreenInches(screen.inches);
    h_.runtime().SetScreenSize(screen.width, screen.height);
    for (int blocks : {1, 2}) {
      Enter(2, 3);
      engine::GameObject* wrong = PoolBar(blocks);
      if (!wrong) continue;  // drawn 2 this time (the first bar is 1 or 2)
      const engine::Vector3 home = wrong->localPosition();
      DropBar(*wrong);
      ASSERT_EQ(Drop().BarOnLine(), wrong);
      EXPECT_EQ(wrong->GetSiblingIndex(), 1);
      engine::Vector2 first[4], own[4];
      wrong->GetChild(0).GetWorldCorners(first);
      Get("Canvas/Question/Line/DropPlace").GetChild(0).GetWorldCorners(own);
      EXPECT_NEAR(first[0].x, own[2].x, 1e-4f) << "its first block goes on from the line's own block";
      EXPECT_NEAR(first[0].y, own[0].y, 1e-4f) << "on the line";
      EXPECT_EQ(TextOf("Canvas/Equation/Answer"), "?");

      engine::GameObject& right = *PoolBar(3);
      DropBar(right);
      EXPECT_EQ(Drop().BarOnLine(), &right);
      EXPECT_EQ(TextOf("Canvas/Equation/Answer"), "3");
      EXPECT_EQ(wrong->parent()->name(), "Bars");
      EXPECT_EQ(wrong->localPosition(), home) << "back in its row";
    }
  }
}

TEST_F(NumberLineTest, AWrongBarCostsTheLoseReactionAndABarDroppedElsewhereGoesHome) {
  Enter(2, 3);
  engine::GameObject& wrong = WrongBar();
  const engine::Vector3 home = wrong.position();
  Drag(wrong, Get("Canvas/Mascot"));
  EXPECT_EQ(wrong.position(), home);
  // With an answer of 3 an empty line is ignored, unlike the zero question, where it is the right
  // answer.
  PressCheck();
  EXPECT_NE(MascotState(), "Lose") << "an empty line with an answer is no answer";
  DropBar(wrong);
  PressCheck();
  // The animator needs a frame to move into the new state.
  h_.Step();
  EXPECT_EQ(MascotState(), "Lose");
  EXPECT_EQ(Drop().BarOnLine(), nullptr);
  EXPECT_EQ(Placement::stars, 0);
  EXPECT_EQ(TextOf("Canvas/Equation/Answer"), "?");
}

TEST_F(NumberLineTest, ARightBarLightsUpCountsOnceAndTheSceneReloads) {
  Enter(2, 2);
  engine::GameObject& right = *PoolBar(2);
  DropBar(right);
  PressCheck();
  PressCheck();  // a second press in the pause
  EXPECT_EQ(Placement::stars, 1);
  for (const auto& block : right.children())
    EXPECT_NE(SpriteOf(*block).find("_lit"), std::string::npos) << block->name();
  EXPECT_NE(SpriteOf(Get("Canvas/Question/Line/DropPlace").GetChild(0)).find("_lit"), std::string::npos);
  h_.StepSeconds(2.0);
  EXPECT_EQ(Light_Setup::lvl, 0);
  h_.StepSeconds(0.15);
  EXPECT_EQ(Light_Setup::lvl, 1);
  EXPECT_EQ(h_.loadedScenes().back(), "NumberLine");
  h_.Step();
  EXPECT_EQ(LitStars(), FirstLit(1, Placement::kQuestions));
  EXPECT_EQ(TextOf("Canvas/Equation/Answer"), "?");
}

TEST_F(NumberLineTest, SevenRightAnswersOpenTheWinPanelAndTheSetStartsAfreshAfter) {
  Enter(1);
  for (int question = 1; question <= Placement::kQuestions; ++question) {
    SCOPED_TRACE(question);
    // The numbers climb with the set: question 3 starts at 2 or 3, question 7 at 6 or 7.
    EXPECT_GE(Start(), question - 1);
    EXPECT_LE(Start(), question);
    ASSERT_TRUE(AnswerRightly());
    h_.StepSeconds(Placement::kBeforeNextQuestion + 0.1);
  }
  EXPECT_TRUE(Get("Canvas/WinPanel").activeSelf());
  EXPECT_EQ(Get("Canvas/WinPanel/Card/Stars").childCount(), Placement::kQuestions);
  EXPECT_EQ(LitStars(), FirstLit(7, Placement::kQuestions));
  EXPECT_TRUE(Played("Wumblers/Sounds/win"));
  // The whole set is stored as one entry with one set and seven answers, not as one entry per
  // reload.
  std::vector<ProgressStore::Summary> progress = ProgressStore::Summaries();
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(progress[0].sets, 1);
  EXPECT_EQ(progress[0].answers, Placement::kQuestions);
  EXPECT_TRUE(Errors().empty());

  h_.Load("NumberLine");  // left by the back key, entered again
  h_.Step();
  EXPECT_EQ(Placement::stars, 0);
  EXPECT_EQ(Light_Setup::lvl, 0);
  EXPECT_EQ(LitStars(), FirstLit(0, Placement::kQuestions));
}

TEST_F(NumberLineTest, TheMenuButtonResetsTheSet) {
  // All three counters are given values as if in mid-set, so a reset that forgets one of them
  // shows up. The back key, by contrast, keeps an unfinished set.
  Placement::stars = 3;
  Light_Setup::lvl = 3;
  AnimationSounds::c_star = 3;
  Enter(1);
  h_.Tap(Get("Canvas/MenuButton"));
  StepUntilScene("Menu");
  EXPECT_EQ(Placement::stars, 0);
  EXPECT_EQ(Light_Setup::lvl, 0);
  EXPECT_EQ(AnimationSounds::c_star, 0);
}

}  // namespace
}  // namespace wumblers
