// Missing numbers through the harness: the rows of a level, the digit positions of the empty
// box, right and wrong numbers, stray tiles, and a whole set to the win panel.
#include <gtest/gtest.h>

#include "engine/physics2d/box_trigger.h"
#include "engine/ui/graphic.h"
#include "src/activities/sequence/missing_numbers/drag_object.h"
#include "src/activities/sequence/missing_numbers/level_setup.h"
#include "src/activities/sequence/missing_numbers/slot.h"
#include "tests/activities/activity_fixture.h"

namespace wumblers {
namespace {

class MissingNumbersTest : public testing::ActivityFixture {
 protected:
  using Rows = std::vector<ReadData::Row5>;

  // Enters at `level`; `rows` (when given) replace the level file's, the question rebuilt.
  LevelSetup& Enter(int level, const Rows& rows = {}) {
    EnterScene("MissingNumbers", level);
    LevelSetup& setup = *LevelSetup::instance;
    if (!rows.empty()) {
      LevelSetup::DestroyAllChild();
      LevelSetup::quest.clear();
      setup.query = rows;
      setup.BuildLevel(LevelSetup::quest_no);
    }
    h_.Step();
    return setup;
  }
  // Every row of level 1 asks for `missing` in its third box.
  static Rows Asking(const std::string& missing) { return Rows(5, {"1", "2", "?", "4", missing}); }

  std::string Box(int k) {
    engine::GameObject& label = Get("Canvas/Question/Box" + std::to_string(k) + "/Number");
    return label.activeSelf() ? label.GetComponent<engine::Text>()->text() : "";
  }
  engine::GameObject& Area() { return Get("Canvas/Question/Box3/DropArea"); }
  wumblers::Slot& AreaSlot() { return *Area().GetComponent<wumblers::Slot>(); }
  int Shown() {
    int n = 0;
    for (const auto& place : AreaSlot().slots) n += place->activeSelf() ? 1 : 0;
    return n;
  }
  int Placed() {
    int n = 0;
    for (const auto& place : AreaSlot().slots) n += place->childCount();
    return n;
  }
  bool MarkShown(int i) {
    return AreaSlot().marks[i]->enabled() && AreaSlot().marks[i]->gameObject().activeSelf();
  }
  void Write(const std::string& digits) {
    for (char d : digits) DragTile(std::string(1, d), Area());
  }
  int TilesOnPalette() {
    int n = 0;
    for (const auto& child : Get("Canvas/Numbers").children())
      if (child->name() == "Tile" && !child->isDestroyed()) ++n;
    return n;
  }
};

TEST_F(MissingNumbersTest, LevelTwoQuestionThreeUsesRowSeven) {
  LevelSetup::quest_no = 3;
  Enter(2);
  EXPECT_EQ(LevelSetup::Row(3), 7);
  EXPECT_EQ(Box(1), "");
  EXPECT_EQ(Box(2), "14");
  EXPECT_EQ(Box(3), "13");
  EXPECT_EQ(Box(4), "12");
  EXPECT_EQ(LevelSetup::no, 0);
  EXPECT_TRUE(Get("Canvas/Question/Box1/DropArea").activeSelf());
}

TEST_F(MissingNumbersTest, TheEmptyBoxHasAPositionPerDigit) {
  struct Case {
    std::string missing;
    int positions;
  };
  for (const Case& c : {Case{"7", 1}, Case{"42", 2}, Case{"105", 3}}) {
    SCOPED_TRACE(c.missing);
    Enter(1, Asking(c.missing));
    EXPECT_EQ(Shown(), c.positions);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(MarkShown(i), i < c.positions) << i;
    engine::Vector2 place = Slot::PlaceSize(c.positions);
    EXPECT_EQ(Area().sizeDelta(), engine::Vector2(place.x * c.positions, 100.0f));
    for (int i = 0; i < c.positions; ++i) EXPECT_EQ(AreaSlot().slots[i]->sizeDelta(), place) << i;
    // The card of the box leaves 20 units of its picture's frame on either side.
    EXPECT_LE(Area().sizeDelta().x, Get("Canvas/Question/Box3").sizeDelta().x - 40.0f);
    EXPECT_EQ(Area().GetComponent<engine::BoxTrigger>()->size, engine::Vector2(60.0f * c.positions, 60.0f));
    Write(c.missing);
    EXPECT_EQ(Box(3), c.missing);
    EXPECT_FALSE(Area().activeSelf());
  }
}

TEST_F(MissingNumbersTest, ARightNumberLightsTheStarThenTheStickerThenTheNextQuestion) {
  Enter(1, Rows{{"40", "41", "?", "43", "42"}, {"1", "?", "3", "4", "2"}});
  Write("42");
  EXPECT_EQ(Box(3), "42");
  h_.Step();
  EXPECT_EQ(LevelSetup::no, -1);
  h_.StepSeconds(LevelSetup::kBeforeSticker + 0.05);
  EXPECT_EQ(LitStars(), FirstLit(1));
  EXPECT_TRUE(Get("Canvas/Question/Box3/Sticker").activeSelf());
  EXPECT_EQ(LevelSetup::quest_no, 1);
  h_.StepSeconds(LevelSetup::kBeforeNextQuestion - LevelSetup::kBeforeSticker);
  EXPECT_EQ(LevelSetup::quest_no, 2);
  EXPECT_EQ(Box(1), "1");
  EXPECT_EQ(LevelSetup::no, 1);
}

TEST_F(MissingNumbersTest, AWrongOrderIsClearedHalfASecondLater) {
  Enter(1, Asking("42"));
  Write("24");
  EXPECT_TRUE(Played("Wumblers/Sounds/wrong"));
  EXPECT_EQ(Placed(), 2);
  EXPECT_FALSE(MarkShown(0));
  // A third tile while the wrong number waits: not taken, and gone once let go.
  Write("1");
  EXPECT_EQ(Placed(), 2);
  h_.StepSeconds(Slot::kClearAfter);
  EXPECT_EQ(Placed(), 0);
  EXPECT_TRUE(MarkShown(0));
  EXPECT_TRUE(MarkShown(1));
  EXPECT_EQ(TilesOnPalette(), 0);
  EXPECT_EQ(Box(3), "");
  Write("42");
  EXPECT_EQ(Box(3), "42");
}

TEST_F(MissingNumbersTest, TheRightAnswerWritesTheDigitsStillMissing) {
  Enter(1, Asking("42"));
  Write("4");
  ASSERT_TRUE(AnswerRightly());
  EXPECT_EQ(Box(3), "42");

  LevelSetup::quest_no = 1;
  Enter(1, Asking("42"));
  Write("2");  // a wrong first digit
  ASSERT_TRUE(AnswerRightly());
  EXPECT_EQ(Placed(), 2);
  EXPECT_FALSE(AnswerRightly()) << "while the wrong number waits to be cleared";
  h_.StepSeconds(Slot::kClearAfter);
  ASSERT_TRUE(AnswerRightly());
  EXPECT_EQ(Box(3), "42");
}

TEST_F(MissingNumbersTest, ATileLetGoAwayFromTheBoxGlidesBackIntoItsKey) {
  Enter(1, Asking("7"));
  DragTile("7", Get("Canvas/Mascot"));
  EXPECT_EQ(TilesOnPalette(), 1);
  EXPECT_EQ(Placed(), 0);
  h_.StepSeconds(DragObject::kHomeTime + 0.05);
  EXPECT_EQ(TilesOnPalette(), 0);
  EXPECT_EQ(Box(3), "");
}

TEST_F(MissingNumbersTest, AWholeSetEndsWithTheWinPanelFourSecondsAfterTheFifth) {
  Enter(3);
  for (int question = 1; question <= LevelSetup::kQuestions; ++question) {
    SCOPED_TRACE(question);
    ASSERT_TRUE(AnswerRightly());
    h_.Step();
    EXPECT_FALSE(AnswerRightly()) << "nothing to answer until the next question";
    if (question < LevelSetup::kQuestions) h_.StepSeconds(LevelSetup::kBeforeNextQuestion);
  }
  h_.StepSeconds(LevelSetup::kBeforeNextQuestion - 0.1);
  EXPECT_FALSE(Get("Canvas/WinPanel").activeSelf());
  h_.StepSeconds(0.2);
  EXPECT_TRUE(Get("Canvas/WinPanel").activeSelf());
  EXPECT_EQ(LevelSetup::quest_no, 5);
  EXPECT_EQ(LitStars(), FirstLit(5));
  EXPECT_TRUE(Errors().empty());

  // Left by the back key after the win and entered again: a fresh set.
  h_.BackKey();
  StepUntilScene("Menu");
  Enter(3);
  EXPECT_EQ(LevelSetup::quest_no, 1);
  EXPECT_EQ(LitStars(), FirstLit(0));
}

// The box that waited in the question built before (here the level file's third) names
// nothing in a row without "?": no star for a box that was never filled.
TEST_F(MissingNumbersTest, ARowWithoutAnEmptyBoxLeavesNoBoxWaiting) {
  Enter(1, Rows(5, {"1", "2", "3", "4", "5"}));
  h_.StepSeconds(AnimationSounds::kStarDelay + 0.5);
  EXPECT_EQ(LevelSetup::no, -1);
  EXPECT_FALSE(AnswerRightly());
  EXPECT_EQ(LitStars(), FirstLit(0));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(MissingNumbersTest, AMissingNumberThatIsNoNumberStopsOnlyTheCheck) {
  Enter(1, Asking("seven"));
  Write("7");
  EXPECT_FALSE(Errors().empty());
  EXPECT_EQ(Box(3), "");
  h_.Tap(Get("Canvas/MenuButton"));
  StepUntilScene("Menu");
  EXPECT_EQ(LevelSetup::quest_no, 1);
}

}  // namespace
}  // namespace wumblers
