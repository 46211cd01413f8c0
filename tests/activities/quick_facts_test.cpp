// The quick facts drills: a whole level of two screens, the rows each level uses, the asked
// card, the tile check of sums, differences and products, and the ways out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/anim/animator.h"
#include "engine/ui/graphic.h"
#include "src/activities/drills/quickfacts/level_build.h"
#include "src/shell/answer_check.h"
#include "src/shell/reset_table.h"
#include "src/shell/ui_manager.h"
#include "tests/activities/activity_fixture.h"

namespace wumblers {
namespace {

// Plays the quick facts drill scenes through the activity fixture and compares the cards on the
// canvas with the static counters of LevelBuild. Those counters outlive a scene load, which is
// what lets a level run over two screens and lets a left level come back. Tests that need known
// questions call UseLevelFile first and Enter afterwards; the others play the shipped rows. The
// tests then answer card by card, with a short wait between answers, and look at the cards, the
// stars and the counters.
class QuickFactsTest : public testing::ActivityFixture {
 protected:
  void SetUp() override {
    ActivityFixture::SetUp();
    // The process id in the name keeps test processes that run side by side out of each other's
    // files.
    dir_ = std::filesystem::temp_directory_path() / ("wumblers-quickfacts-" + std::to_string(getpid()));
    // UseLevelFile opens its file in this subfolder, and an ofstream does not create directories.
    std::filesystem::create_directories(dir_ / "levels");
  }
  void TearDown() override {
    // Drops what was loaded from this test's folder, so that the next test does not get it from
    // the cache.
    engine::Resources::ClearCache();
    std::filesystem::remove_all(dir_);
  }

  // Makes `questions` the level file of `scene`, read ahead of the shipped one.
  void UseLevelFile(const std::string& scene, const std::vector<std::string>& questions) {
    std::ofstream file(dir_ / "levels" / (scene + ".csv"));
    // The question is the third field: "3x4" at index 0 becomes the row "1,Q0,3x4". It is written
    // unquoted, so it must hold no comma.
    for (std::size_t i = 0; i < questions.size(); ++i) file << "1,Q" << i << "," << questions[i] << "\n";
    file.close();
    // The roots are listed anew with the test's folder first. The shipped folders stay behind it,
    // because the scenes still need their sprites and sounds.
    engine::Resources::ClearRoots();
    engine::Resources::AddRoot(dir_);
    engine::Resources::AddRoot(WUMBLERS_ASSETS_DIR);
    engine::Resources::AddRoot(WUMBLERS_GENERATED_ASSETS_DIR);
    // Without this a level file loaded earlier could still be served from the cache in place of
    // the new one.
    engine::Resources::ClearCache();
  }
  // Row i asks "i+0", so every card tells the row it comes from.
  static std::vector<std::string> NumberedRows(int count) {
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) rows.push_back(std::to_string(i) + "+0");
    return rows;
  }

  void Enter(const std::string& scene, int level = 1) {
    EnterScene(scene, level);
    h_.Step();
  }
  // The helpers below find a card's parts by child position: 0 is the question text, 1 the answer
  // text, 2 the tick. Reordering the children breaks them.
  engine::GameObject& CardAt(int i) { return Get("Canvas/Cards").GetChild(i); }
  std::vector<std::string> Questions() {
    std::vector<std::string> texts;
    for (const auto& card : Get("Canvas/Cards").children())
      texts.push_back(card->GetChild(0).GetComponent<engine::Text>()->text());
    return texts;
  }
  std::string Background(int i) { return CardAt(i).GetComponent<engine::Image>()->sprite()->name; }
  std::string AnswerOn(int i) { return CardAt(i).GetChild(1).GetComponent<engine::Text>()->text(); }
  bool Ticked(int i) { return CardAt(i).GetChild(2).activeSelf(); }
  // Answers the asked card rightly, and waits until the slots are empty again.
  bool AnswerCard() {
    bool answered = AnswerRightly();
    h_.StepSeconds(0.2);
    return answered;
  }
  bool Reacted() { return Played("Wumblers/Sounds/success") || Played("Wumblers/Sounds/wrong"); }

  std::filesystem::path dir_;
};

TEST_F(QuickFactsTest, AWholeLevelOfTwoScreensEndsInTheWinPanel) {
  UseLevelFile("QuickAdd", NumberedRows(24));
  Enter("QuickAdd");
  for (int screen = 1; screen <= LevelBuild::kScreens; ++screen) {
    SCOPED_TRACE(screen);
    ASSERT_EQ(LevelBuild::ques_lvl, screen);
    // Screen 1 starts at row 0 and screen 2 at row 6, so the second screen must ask "6+0" to
    // "11+0".
    int first = 6 * (screen - 1);
    std::vector<std::string> rows = NumberedRows(first + 6);
    EXPECT_EQ(Questions(), std::vector<std::string>(rows.begin() + first, rows.end()))
        << "rows of this screen";
    for (int card = 0; card < LevelBuild::kCardsPerScreen; ++card) {
      SCOPED_TRACE(card);
      // The index of the asked card moves on with each right answer and is -1 while none is asked.
      ASSERT_EQ(LevelBuild::no, card);
      EXPECT_EQ(Background(card), LevelBuild::kQuestionBackground);
      EXPECT_EQ(AnswerOn(card), "?");
      if (card + 1 < LevelBuild::kCardsPerScreen) {
        EXPECT_EQ(Background(card + 1), "sprites/drills/card");
      }
      ASSERT_TRUE(AnswerRightly());
      EXPECT_EQ(Background(card), LevelBuild::kAnswerBackground);
      EXPECT_EQ(AnswerOn(card), std::to_string(first + card));
      EXPECT_TRUE(Ticked(card));
      // This counter runs on over both screens: the third card of screen 2 makes it 6 + 2 + 1 = 9.
      EXPECT_EQ(LevelBuild::quest_no, first + card + 1);
      h_.StepSeconds(0.2);
    }
    EXPECT_EQ(LevelBuild::no, -1);
    // After the first screen this wait leads to the reloaded scene, after the second to the win
    // panel.
    h_.StepSeconds(LevelBuild::kBeforeNextScreen);
    h_.Step();
  }
  // Enter loads the scene once and the change of screens once more; the win panel opens without a
  // load.
  EXPECT_EQ(std::count(h_.loadedScenes().begin(), h_.loadedScenes().end(), "QuickAdd"), 2)
      << "one reload, between the screens";
  EXPECT_TRUE(Get("Canvas/WinPanel").activeSelf());
  EXPECT_TRUE(Played("Wumblers/Sounds/win"));
  EXPECT_EQ(LevelBuild::quest_no, 12);
  EXPECT_EQ(LitStars(), FirstLit(12, 12));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(QuickFactsTest, TheSecondScreenKeepsTheStarsOfTheFirst) {
  UseLevelFile("QuickFacts", NumberedRows(12));
  Enter("QuickFacts");
  for (int card = 0; card < LevelBuild::kCardsPerScreen; ++card) ASSERT_TRUE(AnswerCard());
  h_.StepSeconds(LevelBuild::kBeforeNextScreen + 0.05);
  EXPECT_EQ(LevelBuild::ques_lvl, 2);
  EXPECT_EQ(LevelBuild::quest_no, 6);
  EXPECT_EQ(LitStars(), FirstLit(6, 12));
  EXPECT_EQ(Background(0), LevelBuild::kQuestionBackground);
}

TEST_F(QuickFactsTest, LeftByTheBackKeyTheScreenComesBackAsItWas) {
  Enter("QuickFacts");
  const std::vector<std::string> cards = Questions();
  ASSERT_TRUE(AnswerCard());
  ASSERT_TRUE(AnswerCard());
  ASSERT_TRUE(AnswerRightly());  // the third, and away before its star lights
  h_.StepSeconds(0.5);
  h_.BackKey();
  StepUntilScene("Menu");
  h_.Tap(Get("Canvas/Activities/QuickFacts"));
  StepUntilScene("QuickFacts");
  h_.Step();
  EXPECT_EQ(Questions(), cards) << "the same cards";
  for (int card = 0; card < 3; ++card) {
    EXPECT_EQ(Background(card), LevelBuild::kAnswerBackground) << card;
    EXPECT_TRUE(Ticked(card)) << card;
  }
  EXPECT_EQ(LevelBuild::no, 3);
  EXPECT_EQ(Background(3), LevelBuild::kQuestionBackground);
  // The third star is lit here although the scene was left before it could light, so the stars
  // follow the answers taken.
  EXPECT_EQ(LitStars(), FirstLit(3, 12));
  // Nine answers more win the level: twelve in all.
  int answers = 3;
  // Between the screens AnswerCard gives false, and such a turn only lets time pass. The count
  // therefore holds right answers alone: 3 + 9 = 12.
  while (!Get("Canvas/WinPanel").activeSelf() && answers < 20) {
    if (AnswerCard()) ++answers;
    h_.StepSeconds(0.3);
  }
  EXPECT_EQ(answers, LevelBuild::kAnswersPerLevel);
}

TEST_F(QuickFactsTest, AnotherDrillStartsItsOwnSet) {
  Enter("QuickAdd");
  ASSERT_TRUE(AnswerCard());
  h_.BackKey();
  StepUntilScene("Menu");
  h_.Tap(Get("Canvas/Activities/QuickSubtract"));
  StepUntilScene("QuickSubtract");
  h_.Step();
  // The drills share one set of static counters, so the answer given in QuickAdd would show here
  // as 1 if it were carried over.
  EXPECT_EQ(LevelBuild::quest_no, 0);
  EXPECT_EQ(LevelBuild::no, 0);
}

TEST_F(QuickFactsTest, TheAnswerSlotStandsOnTheCardBeingAsked) {
  Enter("QuickFacts");
  for (int card = 0; card < 3; ++card) {
    SCOPED_TRACE(card);
    const engine::Vector3 answer = CardAt(card).GetChild(1).position();
    const engine::Vector3 slot = Get("Canvas/Slots/Slot1").position();
    EXPECT_NEAR(slot.x, answer.x, 1e-3f);
    EXPECT_NEAR(slot.y, answer.y, 1e-3f);
    ASSERT_TRUE(AnswerCard());
  }
}

TEST_F(QuickFactsTest, LevelsOneAndTwoUseTheirOwnRows) {
  UseLevelFile("QuickSubtract", NumberedRows(24));
  Enter("QuickSubtract", 2);
  EXPECT_EQ(Questions().front(), "12+0");
  EXPECT_EQ(Questions().back(), "17+0");
  LevelBuild::ques_lvl = 2;
  Enter("QuickSubtract", 2);
  EXPECT_EQ(Questions().front(), "18+0");
  EXPECT_EQ(Questions().back(), "23+0");
  ResetTable::Apply("QuickSubtract");  // the second screen of level 1's own set
  LevelBuild::ques_lvl = 2;
  Enter("QuickSubtract", 1);
  EXPECT_EQ(Questions().front(), "6+0");
}

TEST_F(QuickFactsTest, ProductsMultiplyInTheTileCheck) {
  // The file mixes operators on purpose: the check must take the operator from the question, not
  // from the scene, so "7-2" gives 5 here too.
  UseLevelFile("QuickMultiply", {"3x4", "2x10", "7-2", "9+5", "6x1", "1x1"});
  Enter("QuickMultiply");
  auto* mascot = engine::FindObjectOfType<AnimationSounds>();
  Answer(21);
  h_.Step();
  EXPECT_EQ(mascot->anim->currentState(), "Lose");
  EXPECT_EQ(LevelBuild::no, 0) << "a wrong answer leaves the card";
  h_.StepSeconds(0.2);
  // Four of the six cards are answered, so the screen does not end and the answers can still be
  // read from its cards.
  for (int answer : {12, 20, 5, 14}) {
    Answer(answer);
    h_.StepSeconds(0.2);
  }
  EXPECT_EQ(LevelBuild::quest_no, 4);
  EXPECT_EQ(AnswerOn(0), "12");
  EXPECT_EQ(AnswerOn(3), "14");
}

TEST_F(QuickFactsTest, TheValueOfAQuestion) {
  // A leading minus belongs to the first number, so "-3+5" gives 2. Only the first two numbers
  // count, so "2x3x4" gives 6, and a question lacking an operator or a second number has no value.
  const std::vector<std::pair<std::string, std::optional<int>>> cases = {
      {"3x4", 12},         {"7-2", 5},           {"7+5", 12},
      {"12x10", 120},      {"-3+5", 2},          {"seven", std::nullopt},
      {"7", std::nullopt}, {"3x", std::nullopt}, {"2x3x4", 6},
      {"", std::nullopt}};
  for (const auto& [question, expected] : cases) {
    SCOPED_TRACE(question);
    EXPECT_EQ(LevelBuild::QuickFactsExpected(question), expected);
  }
}

// In the pause after a screen's sixth answer no card is asked: answers get no verdict.
TEST_F(QuickFactsTest, AnswersWhileNoCardIsAskedAreNotJudged) {
  UseLevelFile("QuickAdd", NumberedRows(12));
  Enter("QuickAdd");
  for (int card = 0; card < LevelBuild::kCardsPerScreen; ++card) ASSERT_TRUE(AnswerCard());
  h_.StepSeconds(0.5);
  ASSERT_EQ(LevelBuild::no, -1);
  EXPECT_FALSE(AnswerChecks::For("QuickAdd")->expected());
  EXPECT_TRUE(LevelBuild::RightAnswer().empty());
  auto* mascot = engine::FindObjectOfType<AnimationSounds>();
  // 5 answers the sixth card, "5+0", so a second count of that card would show as 7 below.
  Answer(5);
  h_.Step();
  EXPECT_NE(mascot->anim->currentState(), "Lose");
  EXPECT_EQ(LevelBuild::quest_no, 6);
}

TEST_F(QuickFactsTest, LeavingByTheMenuButtonStartsTheLevelOver) {
  UseLevelFile("QuickFacts", NumberedRows(12));
  Enter("QuickFacts");
  for (int card = 0; card < 3; ++card) ASSERT_TRUE(AnswerCard());
  h_.Tap(Get("Canvas/MenuButton"));
  StepUntilScene("Menu");
  // Unlike the back key, the menu button gives up the three answers: counter, screen and stars all
  // return to their start.
  EXPECT_EQ(LevelBuild::quest_no, 0);
  EXPECT_EQ(LevelBuild::ques_lvl, 1);
  EXPECT_EQ(AnimationSounds::c_star, 0);
}

TEST_F(QuickFactsTest, TheResetOfTheWayBackEmptiesTheCardsAndHidesTheSlots) {
  UseLevelFile("QuickFacts", NumberedRows(12));
  Enter("QuickFacts");
  ASSERT_TRUE(AnswerCard());
  UIManager::ResetAll();
  EXPECT_EQ(LevelBuild::quest_no, 0);
  EXPECT_EQ(LevelBuild::ques_lvl, 1);
  EXPECT_TRUE(LevelBuild::quest.empty());
  // The scene is still loaded here, as ResetAll was called without leaving it, so the slots can be
  // looked at directly.
  EXPECT_FALSE(Get("Canvas/Slots").activeSelf());
}

TEST_F(QuickFactsTest, AShortLevelFileBuildsTheCardsItHas) {
  UseLevelFile("QuickAdd", {"1+1", "2+2", "3+3"});
  Enter("QuickAdd");
  EXPECT_EQ(Questions(), (std::vector<std::string>{"1+1", "2+2", "3+3"}));
  EXPECT_FALSE(Errors().empty()) << "the missing row is logged";
  for (int card = 0; card < 3; ++card) ASSERT_TRUE(AnswerCard());
  // With all three cards answered there is no asked card left, although the screen has room for
  // six.
  EXPECT_FALSE(AnswerRightly()) << "nothing more to answer";
  EXPECT_EQ(LevelBuild::quest_no, 3);
}

}  // namespace
}  // namespace wumblers
