// Fair balance through the harness: weighing the pans, the beam's turn, the tiles' places
// (marks, tray, swaps, going home) and the question set to its win panel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "src/activities/comparison/balance/balance_setup.h"
#include "tests/activities/activity_fixture.h"

namespace wumblers {
namespace {

// Plays the balance scene by dragging tiles between the tray and the marks on two pans, then
// checks what the weighing makes of them. Enter sets the static question number, loads the level
// and waits out the first weighing; tests then drag tiles and read the marks through Held, the
// controller's state, the lamp and the two equations. Drag, DragBelow and the harness's own
// straight drag take different paths, which matters because a tile may pass over other marks on
// its way. The question number and star count are static, so they carry over from one scene to the
// next.
class BalanceTest : public testing::ActivityFixture {
 protected:
  static constexpr const char* kFirstTray = "Canvas/Tray/Slot0/Number(Clone)";   // "4" at level 1
  static constexpr const char* kSecondTray = "Canvas/Tray/Slot1/Number(Clone)";  // "6" at level 1

  // Enters question `question` of `level` and waits for its first weighing.
  void Enter(int level, int question = 1) {
    // Must be set before the scene is loaded, so that the controller builds the question asked
    // for.
    BalanceSetup::quest_no = question;
    EnterScene("FairBalance", level);
    // Goes a little beyond the first weighing, so tests start from a scale that has already been
    // weighed once.
    h_.StepSeconds(BalanceSetup::kFirstCheck + 0.2);
  }
  BalanceSetup& Controller() { return *engine::FindObjectOfType<BalanceSetup>(); }
  // Marks are clones sharing one name, so the path picks them by index from 0: in a sum such as
  // 3+2, marks 0 and 2 hold the numbers and mark 1 the sign.
  std::string Mark(const std::string& pan, int i) {
    return "Canvas/" + pan + "/Mark(Clone)[" + std::to_string(i) + "]";
  }
  // The number or sign a mark holds, "" when empty.
  std::string Held(const std::string& pan, int i) {
    // A mark has one child of its own, so a tile is its second child and fewer than two children
    // means empty. A number tile carries its value in a text child; a sign tile has no children
    // and is told by its name.
    engine::GameObject& mark = Get(Mark(pan, i));
    if (mark.childCount() < 2) return "";
    engine::GameObject& tile = mark.GetChild(1);
    return tile.childCount() ? tile.GetChild(0).GetComponent<engine::Text>()->text() : tile.name();
  }
  // Negative when the right pan is down, 0 when level.
  float BeamTurn() { return Get("Canvas/Beam").localRotation(); }
  bool Shown(const std::string& path) { return Get(path).activeInHierarchy(); }
  // Press on `from`, down below the pans, across, and up onto `to`: a path that crosses no
  // other place.
  void DragBelow(engine::GameObject& from, engine::GameObject& to) {
    // The height of the stand is used for the way across: straight down from the start, sideways
    // at that height, then straight up to the target.
    engine::Vector2 start = h_.ScreenPointOf(from);
    engine::Vector2 end = h_.ScreenPointOf(to);
    engine::Vector2 low = h_.ScreenPointOf(Get("Canvas/Stand"));
    h_.PressScreen(start);
    for (engine::Vector2 p : {engine::Vector2{start.x, low.y}, engine::Vector2{end.x, low.y}, end})
      h_.MoveScreen(p);
    h_.ReleaseScreen(end);
  }
};

TEST_F(BalanceTest, TheRightTileLevelsTheScaleLightsTheLampAndTheNextQuestionFollows) {
  Enter(1);
  EXPECT_FALSE(Shown("Canvas/Light"));
  Drag(Get(kFirstTray), Get(Mark("RightPan", 0)));  // 3+2 = 4+1
  EXPECT_EQ(Held("RightPan", 0), "4");
  EXPECT_TRUE(Shown("Canvas/Light"));
  EXPECT_EQ(Controller().c_state, "E");
  EXPECT_FALSE(Shown("Canvas/Eq1"));
  // The question number moves on with the verdict itself, before the star is lit and before the
  // next question is built.
  EXPECT_EQ(BalanceSetup::quest_no, 2);
  // The moment of the answer; the star is timed from here, so checks at 1.95 s and about 2.05 s
  // bracket its arrival.
  double answered = engine::Time::time();

  h_.StepUntil([&] { return engine::Time::time() >= answered + 1.95; });
  EXPECT_EQ(LitStars(), FirstLit(0, BalanceSetup::kQuestions));
  h_.StepSeconds(0.1);
  EXPECT_EQ(LitStars(), FirstLit(1, BalanceSetup::kQuestions)) << "the star 2 s after the answer";
  EXPECT_FALSE(Shown("Canvas/Light"));
  EXPECT_EQ(Held("LeftPan", 0), "4") << "the second question: 4+? = 6+1";
  EXPECT_EQ(Held("LeftPan", 2), "");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(BalanceTest, AWrongTileTipsTheBeamSmoothlyAndShowsBothEquations) {
  Enter(1);
  Drag(Get(kSecondTray), Get(Mark("RightPan", 0)));  // 3+2 against 6+1
  // The state names the heavier side: 5 on the left against 7 on the right gives "R", and level
  // pans give "E".
  EXPECT_EQ(Controller().c_state, "R");
  EXPECT_TRUE(Shown("Canvas/Eq1"));
  EXPECT_EQ(TextOf("Canvas/Eq1"), "3+2=5");
  EXPECT_EQ(TextOf("Canvas/Eq2"), "6+1=7");
  EXPECT_FALSE(Shown("Canvas/Light"));
  EXPECT_TRUE(Played("Wumblers/Sounds/wrong"));

  // Looks at the beam partway through its turn. An angle strictly between -0.5 and -9 shows that
  // it neither waits nor jumps to its final -10.
  h_.StepSeconds(0.3);
  EXPECT_LT(BeamTurn(), -0.5f) << "the beam is on its way";
  EXPECT_GT(BeamTurn(), -9.0f) << "not there at once";
  h_.StepSeconds(1.0);
  EXPECT_NEAR(BeamTurn(), -10.0f, 0.1f) << "the right pan down";
  for (const char* side : {"LeftPan", "RightPan"}) {
    SCOPED_TRACE(side);
    engine::GameObject& pan = Get(std::string("Canvas/") + side);
    // This is the rotation in the world, not relative to a parent: the beam has turned by 10, yet
    // each pan stays upright and sits exactly at its anchor on the beam.
    EXPECT_EQ(pan.rotation(), 0.0f) << "the pans hang level";
    EXPECT_EQ(pan.position(),
              Get(std::string("Canvas/Beam/") + (side[0] == 'L' ? "Left" : "Right") + "Anchor").position());
  }
  EXPECT_LT(Get("Canvas/RightPan").position().y, Get("Canvas/LeftPan").position().y);
  // A wrong weighing leaves the question open, so the tile can be taken back and the question
  // tried again.
  EXPECT_EQ(BalanceSetup::quest_no, 1);

  // Back to the tray: the mark is empty again, the scale levels, the equations go.
  Drag(Get(Mark("RightPan", 0) + "/Number(Clone)"), Get("Canvas/Tray"));
  EXPECT_EQ(Held("RightPan", 0), "");
  EXPECT_EQ(Controller().c_state, "E");
  EXPECT_FALSE(Shown("Canvas/Eq1"));
  EXPECT_FALSE(Shown("Canvas/Eq2"));
  h_.StepSeconds(1.2);
  EXPECT_NEAR(BeamTurn(), 0.0f, 0.1f);
  EXPECT_EQ(TextOf("Canvas/Tray/Slot1/Number(Clone)/Value"), "6") << "in the first free tray slot";
}

TEST_F(BalanceTest, MendingAWrongSetHidesItsSumsTheMomentThePansAreLevel) {
  // The 6 gives 5 against 7; dropping the 4 on it gives 3+2 against 4+1, level at 5. The sums must
  // go at that drop, with no step in between.
  Enter(1);
  Drag(Get(kSecondTray), Get(Mark("RightPan", 0)));  // 3+2 against 6+1
  ASSERT_TRUE(Shown("Canvas/Eq1"));
  Drag(Get(kFirstTray), Get(Mark("RightPan", 0)));  // 4 in place of the 6: level
  EXPECT_TRUE(Shown("Canvas/Light"));
  EXPECT_FALSE(Shown("Canvas/Eq1"));
  EXPECT_FALSE(Shown("Canvas/Eq2"));
}

TEST_F(BalanceTest, AStraightDragAcrossThePansLandsWhereTheTileIsLetGo) {
  Enter(4);  // True: 25+? against ?+20, tray 5 10 15
  ASSERT_EQ(Held("LeftPan", 0), "25");
  // Straight over the left pan's empty place and the right pan's, onto its 20.
  h_.Drag(Get(Mark("LeftPan", 0) + "/Number(Clone)"), Get(Mark("RightPan", 2)));
  h_.Step(2);
  EXPECT_EQ(Held("RightPan", 2), "25");
  EXPECT_EQ(Held("LeftPan", 0), "20") << "the swapped tile goes where the dragged one came from";
  // Both places the tile passed over are still empty, so passing over a mark neither drops the
  // tile nor leaves anything behind.
  EXPECT_EQ(Held("LeftPan", 2), "");
  EXPECT_EQ(Held("RightPan", 0), "");
}

TEST_F(BalanceTest, TilesTakenBackReturnToTheirOwnTraySlots) {
  Enter(4);  // tray 5 10 15
  // The route below the pans keeps each tile clear of the other marks, so it can't be mistaken for
  // a drop on one of them.
  DragBelow(Get("Canvas/Tray/Slot0/Number(Clone)"), Get(Mark("LeftPan", 2)));
  DragBelow(Get("Canvas/Tray/Slot1/Number(Clone)"), Get(Mark("RightPan", 0)));
  h_.Step(2);
  ASSERT_EQ(Held("LeftPan", 2), "5");
  ASSERT_EQ(Held("RightPan", 0), "10");
  // Back in the other order: each to its own slot, the tray's order kept.
  DragBelow(Get(Mark("RightPan", 0) + "/Number(Clone)"), Get("Canvas/Tray"));
  DragBelow(Get(Mark("LeftPan", 2) + "/Number(Clone)"), Get("Canvas/Tray"));
  h_.Step(2);
  EXPECT_EQ(TextOf("Canvas/Tray/Slot0/Number(Clone)/Value"), "5");
  EXPECT_EQ(TextOf("Canvas/Tray/Slot1/Number(Clone)/Value"), "10");
}

TEST_F(BalanceTest, TilesDroppedOutsideAnyPlaceGoHome) {
  Enter(1);
  // Noted before the drag, since the tile must come back to this very position and not merely to
  // the tray.
  engine::Vector3 home = Get(kSecondTray).position();
  Drag(Get(kSecondTray), Get("Canvas/Stand"));
  h_.Step(2);
  EXPECT_EQ(Get(kSecondTray).position(), home);
  EXPECT_EQ(Get("Canvas/Tray").GetChild(1).name(), "Slot1") << "the tray keeps its order";

  Drag(Get(kFirstTray), Get(Mark("RightPan", 0)));
  h_.Step(2);
  BalanceSetup::quest_no = 1;  // stay on the question: weigh again below
  engine::GameObject& placed = Get(Mark("RightPan", 0) + "/Number(Clone)");
  engine::Vector3 inMark = placed.position();
  // A tile's home is the place it was last put: dropped on the stand, it goes back into the mark
  // and not to the tray it first came from.
  Drag(placed, Get("Canvas/Stand"));
  h_.Step(2);
  EXPECT_EQ(Held("RightPan", 0), "4");
  EXPECT_NEAR(placed.position().x, inMark.x, 1e-3f);
  EXPECT_EQ(Get("Canvas/RightPan").GetChild(0).GetSiblingIndex(), 0);
}

TEST_F(BalanceTest, WithMovableTilesAPanTileSwapsWithTheOneItIsDroppedOn) {
  Enter(4);  // True: 25+? against ?+20, tray 5 10 15
  ASSERT_EQ(Held("LeftPan", 0), "25");
  // Swapping 25 and 20 turns 25+? against ?+20 into 20+? against ?+25; no tile leaves the pans.
  DragBelow(Get(Mark("LeftPan", 0) + "/Number(Clone)"), Get(Mark("RightPan", 2)));
  h_.Step(2);
  EXPECT_EQ(Held("LeftPan", 0), "20");
  EXPECT_EQ(Held("RightPan", 2), "25");

  // A tray tile dropped on a pan's tile sends that one to its tray slot.
  Drag(Get("Canvas/Tray/Slot0/Number(Clone)"), Get(Mark("LeftPan", 0)));
  h_.Step(2);
  EXPECT_EQ(Held("LeftPan", 0), "5");
  EXPECT_EQ(TextOf("Canvas/Tray/Slot0/Number(Clone)/Value"), "20");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(BalanceTest, TheRightAnswerMovesPanTilesBackWhereTheTrayAloneCannotLevel) {
  Enter(4, 3);  // True: 40-? against 10+?, tray 15 15
  // As given, 40-15 = 10+15 levels at 25. With 40 and 10 swapped, the two 15s give 10-15 = -5
  // against 40+15 = 55, so a pan tile has to move first.
  DragBelow(Get(Mark("LeftPan", 0) + "/Number(Clone)"), Get(Mark("RightPan", 0)));
  ASSERT_EQ(Held("LeftPan", 0), "10");  // 10-? against 40+?: no tray tiles level it
  // Worked out after the swap, so the gestures have to start from the tiles as they now lie rather
  // than from the question as built.
  std::vector<Gesture> gestures = BalanceSetup::RightAnswer();
  ASSERT_FALSE(gestures.empty());
  // Each path is looked up just before its own gesture, because the gestures before it may have
  // moved the tile it names.
  for (const Gesture& g : gestures) h_.Drag(Get(g.from), Get(g.to));  // as the console drags
  EXPECT_TRUE(Shown("Canvas/Light"));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(BalanceTest, ASignTileGoesOnlyToASignMark) {
  Enter(4, 8);  // ? ? 9 against 20+9, tray 20 + - 29
  const std::string plus = "Canvas/Tray/Slot1/" + std::string(BalanceSetup::kPlusName);
  // A plus dropped on a number's mark is refused and goes home; the same tile is then taken by
  // mark 1, the sign's place.
  Drag(Get(plus), Get(Mark("LeftPan", 0)));
  h_.Step(2);
  EXPECT_EQ(Held("LeftPan", 0), "");
  EXPECT_TRUE(Get(plus).activeInHierarchy()) << "back in its tray slot";
  Drag(Get(plus), Get(Mark("LeftPan", 1)));
  EXPECT_EQ(Held("LeftPan", 1), BalanceSetup::kPlusName);
  Drag(Get("Canvas/Tray/Slot0/Number(Clone)"), Get(Mark("LeftPan", 0)));
  EXPECT_TRUE(Shown("Canvas/Light")) << "20+9 = 20+9";
}

TEST_F(BalanceTest, TilesTakeTheColourOfTheirLeadingDigit) {
  Enter(1);
  const BalanceSetup& setup = Controller();
  struct Case {
    int n;
    int leading;
  };
  for (const Case& c : {Case{7, 7}, Case{42, 4}, Case{305, 3}, Case{999, 9}})
    EXPECT_EQ(setup.LeadingDigitColour(c.n), setup.color.at(c.leading)) << c.n;
  EXPECT_EQ(Get(kFirstTray).GetComponent<engine::Image>()->color(), setup.color.at(4)) << "4 is blue";
  // White digits outlined in ink read on every colour: none is as pale as a light sky blue.
  for (const engine::Color& c : setup.color)
    EXPECT_LT(0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b, 0.7f) << c.r << "," << c.g << "," << c.b;
}

TEST_F(BalanceTest, AQuestionWithEveryMarkGivenIsWeighedASecondAfterItIsBuilt) {
  // All six marks given and level: the question counts at once.
  UseLevelFile("FairBalance", "1,False,2,+,3,4,+,1,,,,,,\n");
  // Loads the scene without Enter, which would already wait past the first weighing. The row reads
  // 2+3 against 4+1, both 5; the lamp must be dark 0.1 s before the check is due and lit 0.1 s
  // after it.
  EnterScene("FairBalance", 1);
  h_.StepSeconds(BalanceSetup::kFirstCheck - 0.1);
  EXPECT_FALSE(Shown("Canvas/Light"));
  h_.StepSeconds(0.2);
  EXPECT_TRUE(Shown("Canvas/Light"));
  EXPECT_EQ(BalanceSetup::quest_no, 2);
}

TEST_F(BalanceTest, ABrokenRowIsLoggedAndTheAppGoesOn) {
  // The word "two" stands where a number is expected. The error must end up in the log while the
  // scene stays open and its menu button stays usable.
  UseLevelFile("FairBalance", "1,False,3,+,two,?,+,1,4,,,,,\n");
  EnterScene("FairBalance", 1);
  h_.StepSeconds(1.5);
  EXPECT_FALSE(Errors().empty());
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "FairBalance");
  EXPECT_TRUE(Get("Canvas/MenuButton").activeInHierarchy()) << "the way back still works";
}

TEST_F(BalanceTest, TenRightAnswersOpenTheWinPanel) {
  Enter(2);
  for (int question = 1; question <= BalanceSetup::kQuestions; ++question) {
    SCOPED_TRACE(question);
    // Asserted because AnswerRightly returns false when there is no gesture to make; going on
    // would only add failures from a stuck question.
    ASSERT_TRUE(AnswerRightly());
    EXPECT_TRUE(Shown("Canvas/Light"));
    // Covers the wait before clearing and the one before the next question, plus a margin, so the
    // next pass finds a fresh question or, after the tenth, the win panel.
    h_.StepSeconds(BalanceSetup::kBeforeClearing + BalanceSetup::kBeforeNextQuestion + 0.1);
  }
  EXPECT_TRUE(Shown("Canvas/WinPanel"));
  EXPECT_EQ(LitStars(), FirstLit(10, 10));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(BalanceTest, TheMenuButtonStartsTheSetOver) {
  Enter(1);
  ASSERT_TRUE(AnswerRightly());
  // Long enough for the first star, due 2 s after the answer, so both the question number and the
  // star count have something to lose when the menu resets them.
  h_.StepSeconds(2.5);
  h_.Tap(Get("Canvas/MenuButton"));
  StepUntilScene("Menu");
  EXPECT_EQ(BalanceSetup::quest_no, 1);
  EXPECT_EQ(AnimationSounds::c_star, 0);
}

}  // namespace
}  // namespace wumblers
