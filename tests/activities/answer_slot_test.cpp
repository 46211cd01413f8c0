// Number tiles and answer slots: taking, replacing and throwing away tiles, and when a verdict
// is given for one, two and three digits.
#include "src/activities/answers/answer_slot.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "src/activities/answers/number_palette.h"
#include "src/shell/question_round.h"
#include "tests/activities/cookies_fixture.h"

namespace wumblers {
namespace {

// Drives the cookie-counting scene with dragged number tiles to pin down when an answer slot
// takes, replaces or drops a tile and when a verdict falls. Ask puts up one question, DragTile
// fills the slots digit by digit, and the verdict is then read from the result shown, the sounds
// played or the static question number. A second fixture builds bare slots with no question behind
// them and calls AnswerSlot::Answer directly, so the digit rules are tested apart from dragging
// and judging. Many checks step the scene first, because hiding slots and removing tiles can take
// effect after the gesture.
class AnswerSlotTest : public testing::CookiesFixture {
 protected:
  // A question whose answer is known at once: the first group has nothing to count.
  void Ask(const std::string& first, const std::string& op, const std::string& second) {
    Enter(1, Rows{{first, op, second}});
    WaitForTheSecondGroup();
  }
  // Either sound means a verdict was given, so a false result rules out both right and wrong.
  bool Reacted() { return Played("Wumblers/Sounds/success") || Played("Wumblers/Sounds/wrong"); }
  // A destroyed tile can still be listed among its parent's children until a later step, so it is
  // left out of the count.
  int TilesIn(engine::GameObject& slot) {
    int count = 0;
    for (const auto& c : slot.children()) count += c->isDestroyed() ? 0 : 1;
    return count;
  }
};

TEST_F(AnswerSlotTest, AOneDigitAnswerIsJudgedAtOnceAndTheSlotHidesAfterwards) {
  Ask("2", "+", "1");
  DragTile("3", Slot(1));
  EXPECT_TRUE(ResultShown());
  EXPECT_TRUE(Slot(1).activeSelf());
  EXPECT_EQ(TilesIn(Slot(1)), 1);
  // Just past the hide delay, so the slot has been hidden and its tile removed; straight after the
  // drop both were still there.
  h_.StepSeconds(AnswerSlot::kHideDelay + 0.02);
  EXPECT_FALSE(Slot(1).activeSelf());
  EXPECT_EQ(TilesIn(Slot(1)), 0);
}

TEST_F(AnswerSlotTest, ATileDroppedBeforeTheQuestionIsAskedGoesHome) {
  Enter(1, Rows{{"3", "+", "2"}});
  h_.StepSeconds(0.2);  // the cookies are still being counted
  ASSERT_EQ(QuestionRound::Current(), QuestionRound::Phase::kShowing);
  DragTile("5", Slot(1));
  h_.StepSeconds(AnswerSlot::kHideDelay + 0.05);
  EXPECT_FALSE(Reacted()) << "no verdict before the question";
  EXPECT_EQ(TilesIn(Slot(1)), 0) << "the tile stays in the slot";
  WaitForTheSecondGroup();
  Answer(5);
  EXPECT_TRUE(ResultShown()) << "the question is answered as usual";
}

TEST_F(AnswerSlotTest, ATwoDigitAnswerWaitsForItsSecondTile) {
  Ask("0", "+", "12");
  DragTile("1", Slot(1));
  // Leaves time for a verdict that comes late, so the check below doesn't pass merely because it
  // looked too early.
  h_.StepSeconds(0.3);
  EXPECT_FALSE(Reacted());
  EXPECT_TRUE(Slot(1).activeSelf()) << "no verdict: the tile stays";
  EXPECT_EQ(TilesIn(Slot(1)), 1);
  DragTile("2", Slot(2));
  EXPECT_TRUE(ResultShown());
  EXPECT_EQ(TextOf("Canvas/QuestionCard/Result/Answer"), "12");
}

TEST_F(AnswerSlotTest, TheHintShowsWhereTheNextDigitGoes) {
  Ask("0", "+", "12");
  // The hint's visible part is its child Place, while the Hint object itself is what moves. Hint
  // and slots share the parent Canvas/Slots, so their local positions can be compared directly.
  auto hintShown = [&] { return Get("Canvas/Slots/Hint/Place").activeSelf(); };
  auto hintAt = [&](int slot) {
    return hintShown() && Get("Canvas/Slots/Hint").localPosition() == Slot(slot).localPosition();
  };
  // The hint is checked after a step, which gives it a frame to follow the slots.
  h_.Step();
  EXPECT_TRUE(hintAt(1)) << "before any tile: the first digit's place";
  DragTile("1", Slot(1));
  h_.Step();
  EXPECT_TRUE(hintAt(2)) << "12 needs a second digit";
  DragTile("2", Slot(2));
  h_.StepSeconds(AnswerSlot::kHideDelay + 0.05);
  EXPECT_TRUE(hintAt(1)) << "after the verdict the slots are empty again";

  // The question number is static and outlives the scene. The right answer above has moved it on,
  // so it is set back to 1 for the single-row set that follows.
  CookieSetup::quest_no = 1;
  Ask("2", "+", "1");
  DragTile("3", Slot(1));
  h_.Step();
  EXPECT_FALSE(hintShown()) << "a one-digit answer needs no second place";
}

TEST_F(AnswerSlotTest, ATileDroppedOnAFullSlotReplacesItsTile) {
  Ask("0", "+", "12");
  DragTile("5", Slot(1));
  // The 1 lands on the 5 and takes its place, so the slot reads "1" and not "51" or "5".
  DragTile("1", Slot(1));
  EXPECT_EQ(AnswerSlot::Digit(Slot(1)), "1");
  EXPECT_TRUE(Slot(2).activeSelf()) << "the second press showed the second slot";
  DragTile("2", Slot(2));
  EXPECT_TRUE(ResultShown()) << "12 read from the tile that replaced the 5";
}

// A tile is placed where it is let go: one dragged across the first slot to the second
// leaves the first digit as it is.
TEST_F(AnswerSlotTest, ATilePassingOverAFullSlotLandsWhereItIsLetGo) {
  Ask("0", "+", "12");
  DragTile("1", Slot(1));
  // The gesture is spelled out because Drag moves along the palette's height and then straight up
  // to its target, a path that would not cross the first slot.
  const engine::Vector2 start = h_.ScreenPointOf(Get("Canvas/Numbers/2"));
  h_.PressScreen(start);
  h_.MoveScreen(h_.ScreenPointOf(Slot(1)));  // across the first slot
  h_.MoveScreen(h_.ScreenPointOf(Slot(2)));
  h_.ReleaseScreen(h_.ScreenPointOf(Slot(2)));
  h_.Step();
  EXPECT_TRUE(ResultShown()) << "12: the 1 stayed, the 2 went to the second slot";
  EXPECT_EQ(TextOf("Canvas/QuestionCard/Result/Answer"), "12");
}

TEST_F(AnswerSlotTest, ATileReleasedAwayFromTheSlotsIsThrownAwayWithThePlacedOnes) {
  Ask("0", "+", "12");
  DragTile("1", Slot(1));
  h_.PressScreen(h_.ScreenPointOf(Get("Canvas/Numbers/4")));
  h_.MoveScreen(h_.ScreenPointOf(Get("Canvas/Plate")));
  // The dragged tile is a child of the palette until it is let go, hence 11 children; after the
  // release and a step the count is back to 10.
  EXPECT_EQ(TilesIn(Get("Canvas/Numbers")), 11) << "ten keys and the tile being dragged";
  h_.ReleaseScreen(h_.ScreenPointOf(Get("Canvas/Plate")));
  h_.Step();
  EXPECT_EQ(TilesIn(Get("Canvas/Numbers")), 10);
  EXPECT_FALSE(Slot(1).activeSelf());
  EXPECT_FALSE(Slot(2).activeSelf());
  EXPECT_EQ(TilesIn(Slot(1)), 0);
  EXPECT_FALSE(Reacted());
}

TEST_F(AnswerSlotTest, ACookieAnswerOfAHundredOrMoreIsNeverJudged) {
  // The three tiles spell the expected 100 exactly, so a silent scene and an unchanged question
  // number show that the value's size holds the verdict back, not a wrong digit.
  Ask("0", "+", "100");
  DragTile("1", Slot(1));
  DragTile("0", Slot(2));
  DragTile("0", Slot(3));
  h_.StepSeconds(0.3);
  EXPECT_FALSE(Reacted());
  EXPECT_EQ(CookieSetup::quest_no, 1);
}

TEST_F(AnswerSlotTest, APressWithEverySlotShownStillMakesATile) {
  Ask("0", "+", "100");
  // Each press shows one more slot, but each tile is dropped on the first one and replaces the
  // last. This ends with three slots shown and a single tile placed, so no three-digit answer is
  // complete.
  for (const char* digit : {"1", "0", "0"}) DragTile(digit, Slot(1));
  ASSERT_TRUE(Slot(3).activeSelf());
  h_.PressScreen(h_.ScreenPointOf(Get("Canvas/Numbers/7")));
  EXPECT_EQ(TilesIn(Get("Canvas/Numbers")), 11);
  EXPECT_TRUE(Slot(1).activeSelf() && Slot(2).activeSelf() && Slot(3).activeSelf());
}

TEST_F(AnswerSlotTest, PressingAndReleasingOnASlotHidesItAndItsTile) {
  Ask("0", "+", "12");
  DragTile("1", Slot(1));
  // The slot is hidden as soon as the tap ends, while its tile is counted after a step, once its
  // removal has gone through.
  h_.Tap(Slot(1));
  EXPECT_FALSE(Slot(1).activeSelf());
  h_.Step();
  EXPECT_EQ(TilesIn(Slot(1)), 0);
}

// The digit rules on slots holding tiles, without a scene to judge them.
class DigitRulesTest : public testing::ShellFixture {
 protected:
  // Loads a scene made of a canvas and the slots alone. They are switched on by hand, since no
  // palette press does it here.
  void SetUp() override {
    ShellFixture::SetUp();
    h_.Load("Digits", [this](engine::Scene& scene) {
      auto& canvas = engine::Canvas::Create(scene);
      slots_ = NumberPalette::BuildSlots(canvas, {0.0f, 0.0f});
    });
    for (auto* slot : slots_) slot->SetActive(true);
  }
  // Puts a tile straight under a slot, without a drag. The slot index is zero-based, and the digit
  // is written to the tile's second child, which holds its text.
  void Hold(int slot, const std::string& digit) {
    auto tile = NumberPalette::TileTemplate().Build();
    tile->GetChild(1).GetComponent<engine::Text>()->SetText(digit);
    slots_[slot]->AddChild(tile);
  }
  AnswerSlot& At(int slot) { return *slots_[slot]->GetComponent<AnswerSlot>(); }
  // Filled while SetUp loads the scene; index 0 is "Slot1".
  NumberPalette::Slots slots_{};
};

// One slot asked for its answer twice, with 3 and with 2 as the most digits allowed; nullopt
// stands for no verdict yet or none at all.
struct DigitCase {
  int slot;  // 0, 1, 2: "Slot1", "Slot2", "Slot3"
  int expected;
  std::optional<std::string> threeDigits;
  std::optional<std::string> twoDigits;
};

// With 3, 4 and 5 in the slots, the expected value sets how many digits are needed. The second
// slot reads its own "4" when 7 is expected, "34" when 34 is, and waits when 345 is. The third
// slot reads "345" for either 345 or 34 if three digits are allowed, and gives nothing if the
// limit is two or 1000 is expected.
TEST_F(DigitRulesTest, TheSlotNameAndTheExpectedValueDecideWhatIsRead) {
  Hold(0, "3");
  Hold(1, "4");
  Hold(2, "5");
  const std::vector<DigitCase> cases = {{0, 7, "3", "3"},
                                        {0, 12, std::nullopt, std::nullopt},
                                        {1, 7, "4", "4"},
                                        {1, 34, "34", "34"},
                                        {1, 345, std::nullopt, std::nullopt},
                                        {2, 345, "345", std::nullopt},
                                        {2, 34, "345", std::nullopt},
                                        {2, 1000, std::nullopt, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.slot) + " expecting " + std::to_string(c.expected));
    EXPECT_EQ(At(c.slot).Answer(c.expected, 3), c.threeDigits);
    EXPECT_EQ(At(c.slot).Answer(c.expected, 2), c.twoDigits);
  }
}

// Expecting 34, the second slot needs the first one's digit too, and that slot is empty. Asked
// itself for the one-digit 3, the empty first slot has nothing to read either.
TEST_F(DigitRulesTest, AnEmptySlotGivesNoVerdict) {
  Hold(1, "4");
  EXPECT_EQ(At(1).Answer(34, 3), std::nullopt);
  EXPECT_EQ(At(0).Answer(3, 2), std::nullopt);
}

}  // namespace
}  // namespace wumblers
