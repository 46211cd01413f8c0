// Froggy hop through the harness: the pads of a question, the voice, the right and the wrong
// hop, the equation, and a whole set to the win panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "src/activities/sequence/froggy_hop/frog.h"
#include "src/activities/sequence/froggy_hop/hop_build.h"
#include "src/shell/voice_paths.h"
#include "tests/activities/activity_fixture.h"

namespace wumblers {
namespace {

class FroggyHopTest : public testing::ActivityFixture {
 protected:
  using Rows = std::vector<ReadData::Row2>;

  // The rows are swapped in after the scene is entered and before its first step here, since the
  // question is built from query during that step. Setting them later would leave the scene's own
  // question on the card.
  HopBuild& Enter(int level, const Rows& rows) {
    EnterScene("FroggyHop", level);
    HopBuild& hop = *engine::FindObjectOfType<HopBuild>();
    hop.query = rows;
    h_.Step();
    return hop;
  }
  // With equal rows the question is the same whichever row is picked, so a test can rely on its
  // product.
  static Rows Same(const char* first, const char* second, int count = 10) {
    return Rows(count, {first, second});
  }

  engine::GameObject& Pond() { return Get("Canvas/Pond"); }
  // The numbers on the active pads of each row, top to bottom.
  std::vector<std::vector<int>> Pads() {
    // Rows without active pads still add an empty list, which keeps the index of a list equal to
    // the index of its row. The numbers are sorted because their places within a row are of no
    // interest.
    std::vector<std::vector<int>> numbers;
    for (const auto& row : Pond().children()) {
      std::vector<int> shown;
      for (const auto& pad : row->children())
        if (pad->activeSelf() && Frog::PadLabel(*pad))
          shown.push_back(std::stoi(Frog::PadLabel(*pad)->text()));
      std::sort(shown.begin(), shown.end());
      numbers.push_back(shown);
    }
    return numbers;
  }
  // The search goes from the top row down and returns the first match. The frog's own row may
  // later show an old answer with the same number, so a test that means that pad must fetch it by
  // its row. A missing number throws and fails the test.
  engine::GameObject& PadShowing(int number) {
    for (const auto& row : Pond().children())
      for (const auto& pad : row->children())
        if (pad->activeSelf() && Frog::PadLabel(*pad) &&
            Frog::PadLabel(*pad)->text() == std::to_string(number))
          return *pad;
    throw std::runtime_error("no pad shows " + std::to_string(number));
  }
  // The frog rides its rows, so it is not always at "Canvas/Frog".
  engine::GameObject& FrogObject() { return engine::FindObjectOfType<Frog>()->gameObject(); }
  // The splash hides only this child. The frog's object stays active, so its position can be read
  // even while it is under water.
  engine::GameObject& Body() { return FrogObject().GetChild(1); }
  std::string Question() { return TextOf("Canvas/QuestionCard/q1") + "x" + TextOf("Canvas/QuestionCard/q2"); }
};

TEST_F(FroggyHopTest, TheRowOfTenStarsKeepsClearOfTheQuestionCardAndTheLevelBadge) {
  Enter(1, Same("2", "3"));
  engine::GameObject& stars = Get("Canvas/Stars");
  ASSERT_EQ(stars.childCount(), HopBuild::kQuestions);
  // Heights do not change with the screen's width: the row stands above the card everywhere.
  engine::Vector2 row[4], card[4];
  stars.GetWorldCorners(row);
  Get("Canvas/QuestionCard").GetWorldCorners(card);
  EXPECT_GE((row[0].y - card[1].y) * engine::Canvas::kUnitsPerWorldUnit, 12.0f);
  // At 4:3 (1440 units across) the row, 30 from the right edge, leaves room after the badge.
  engine::GameObject& badge = Get("Canvas/LevelBadge");
  const float badgeRight = badge.localPosition().x + badge.sizeDelta().x / 2.0f;
  EXPECT_GE(1440.0f - 30.0f - stars.sizeDelta().x - badgeRight, 150.0f);
}

TEST_F(FroggyHopTest, OneRowCarriesTheProductAndTheOthersLargerWrongNumbersInOrder) {
  // The row of the right answer is random. Seeds are tried until each of the three rows has
  // carried it once, with a limit of 59 so that a row that never comes up fails the test and does
  // not hang it.
  std::set<int> rightRows;
  for (std::uint64_t seed = 1; rightRows.size() < 3 && seed < 60; ++seed) {
    engine::Random::Seed(seed);
    Enter(1, Same("3", "4"));
    EXPECT_EQ(HopBuild::ans, 12);
    auto pads = Pads();
    ASSERT_EQ(pads.size(), 4u);
    EXPECT_TRUE(pads[3].empty()) << "the frog's row takes no pads";
    int right = -1;
    std::vector<std::vector<int>> wrong;
    for (int i = 0; i < 3; ++i) {
      if (pads[i] == std::vector<int>{12}) {
        right = i;
      } else {
        wrong.push_back(pads[i]);
      }
    }
    ASSERT_NE(right, -1);
    // The wrong numbers count on from the product 12, skipping the right row. If that is row 1,
    // row 0 shows 13 and 14 and row 2 shows 15 and 16.
    EXPECT_EQ(wrong, (std::vector<std::vector<int>>{{13, 14}, {15, 16}})) << "right row " << right;
    rightRows.insert(right);
  }
  EXPECT_EQ(rightRows, (std::set<int>{0, 1, 2}));
}

TEST_F(FroggyHopTest, TheFactorsAreSpokenOneAfterAnotherAndTheProductAfterTheRightTap) {
  Enter(1, Same("3", "4"));
  h_.StepSeconds(4.0);
  auto voice = PlayedOn("Voice");
  ASSERT_EQ(voice.size(), 3u);
  EXPECT_EQ(voice[0].clip, VoicePaths::AdultNumber(3));
  EXPECT_EQ(voice[1].clip, VoicePaths::Times());
  EXPECT_EQ(voice[2].clip, VoicePaths::AdultNumber(4));
  for (int i = 0; i < 2; ++i) {
    float length = engine::Resources::LoadAudioClip(voice[i].clip)->length;
    // Each clip may start only when the one before has run its length; the 0.02 s allows for
    // starts that fall on frame boundaries.
    EXPECT_GE(voice[i + 1].time, voice[i].time + length - 0.02) << "after the previous clip ends";
  }
  h_.Tap(PadShowing(12));
  h_.StepSeconds(0.2);
  // The list is fetched again because the earlier copy does not grow. It still begins with the
  // three clips of the question, so the product is at index 3.
  voice = PlayedOn("Voice");
  ASSERT_EQ(voice.size(), 4u);
  EXPECT_EQ(voice[3].clip, VoicePaths::AdultNumber(12));
}

TEST_F(FroggyHopTest, AWrongPadSplashesAndTheFrogHopsBackToWhereItStood) {
  Enter(1, Same("3", "4"));
  engine::Vector3 start = FrogObject().position();
  auto before = Pads();
  engine::GameObject& wrong = PadShowing(15);
  h_.Tap(wrong);
  // The hop is followed by the clock from the tap: landed at 0.9 s, under water at 1.1 s, visible
  // again at 1.6 s and back at the start by 2.6 s.
  h_.StepSeconds(0.9);
  EXPECT_EQ(FrogObject().position(), wrong.position() + Frog::kAbovePad) << "landed on the pad";
  h_.StepSeconds(0.2);
  EXPECT_TRUE(Played("Wumblers/Sounds/splash"));
  EXPECT_EQ(wrong.GetComponent<engine::Animator>()->currentState(), "Splash");
  EXPECT_FALSE(Body().activeSelf()) << "under water";
  h_.StepSeconds(0.5);
  EXPECT_TRUE(Body().activeSelf());
  h_.StepSeconds(1.0);
  EXPECT_EQ(FrogObject().position(), start);
  EXPECT_EQ(HopBuild::quest_no, 1);
  // A wrong tap changes neither the question nor its pads, so the wrong pad can be tapped again.
  EXPECT_EQ(Pads(), before);
  EXPECT_EQ(engine::FindObjectOfType<AnimationSounds>()->anim->currentState(), "Idle")
      << "lose reaction over";
  EXPECT_TRUE(Played("Wumblers/Sounds/wrong"));
}

TEST_F(FroggyHopTest, TwoWrongPadsInARowBringTheFrogBackToWhereItStood) {
  Enter(1, Same("3", "4"));
  engine::Vector3 start = FrogObject().position();
  h_.Tap(PadShowing(13));
  // The second tap falls in the middle of the first hop, before the landing. The place to return
  // to must still be the one where the frog stood, and not the point in the air where the second
  // hop began.
  h_.StepSeconds(0.3);
  h_.Tap(PadShowing(16));
  h_.StepSeconds(3.0);
  EXPECT_EQ(FrogObject().position(), start);
  EXPECT_TRUE(Body().activeSelf());
}

TEST_F(FroggyHopTest, ARightPadShowsTheEquationAndTheRowTakesTheFrogToTheEnd) {
  Enter(1, Rows{{"7", "8"}, {"2", "5"}});
  engine::GameObject& right = PadShowing(56);
  engine::GameObject* row = right.parent();
  h_.Tap(right);
  EXPECT_EQ(TextOf("Canvas/QuestionCard/a"), "56");
  EXPECT_EQ(TextOf("Canvas/Equation/Text"), "7 \u00d7 8 = 56");
  EXPECT_EQ(Pads()[row->GetSiblingIndex()], std::vector<int>{56}) << "the other rows' pads are gone";
  h_.StepSeconds(3.15);
  EXPECT_EQ(row->GetSiblingIndex(), 3) << "moved to the end of the stack";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Pond().GetChild(i).tag(), std::to_string(i));
  EXPECT_EQ(FrogObject().parent()->name(), "Canvas");
  EXPECT_EQ(FrogObject().position(), right.position() + Frog::kAbovePad) << "the frog rode along";
  EXPECT_TRUE(Get("Canvas/Equation").activeSelf());
  h_.StepSeconds(0.8);
  EXPECT_FALSE(Get("Canvas/Equation").activeSelf());
  EXPECT_EQ(TextOf("Canvas/QuestionCard/a"), "?");
  EXPECT_EQ(LitStars(), FirstLit(1, 10));
  EXPECT_EQ(HopBuild::quest_no, 1);
  h_.StepSeconds(1.0);
  EXPECT_EQ(HopBuild::quest_no, 2);
  EXPECT_EQ(Question(), "2x5");
  EXPECT_FALSE(Get("Canvas/Log").activeSelf());
  EXPECT_EQ(Pads()[3], std::vector<int>{56}) << "the frog stands on its pad";
}

// The right pad tapped again, or the frog's own pad, before the next question counts no more.
TEST_F(FroggyHopTest, TapsAfterTheRightAnswerSkipNoQuestion) {
  // The first two questions both have the product 6. A stray tap on an old 6 would therefore count
  // as a right answer to the second question if it were let through.
  Enter(1, Rows{{"2", "3"}, {"3", "2"}, {"4", "4"}});
  engine::GameObject& right = PadShowing(6);
  h_.Tap(right);
  h_.StepSeconds(0.5);
  h_.Tap(right);
  h_.StepSeconds(5.0);
  EXPECT_EQ(HopBuild::quest_no, 2);
  EXPECT_EQ(Question(), "3x2");
  // The row at index 3 is the one the frog now stands on. Its pad shows the right answer to the
  // current question, yet tapping it must not advance the set.
  h_.Tap(Pond().GetChild(3).GetChild(right.GetSiblingIndex()));  // the frog's pad, also 6
  h_.StepSeconds(5.0);
  EXPECT_EQ(HopBuild::quest_no, 2);
}

TEST_F(FroggyHopTest, ARightTapDuringAWrongHopKeepsTheFrogOnTheRightPad) {
  Enter(1, Same("3", "4"));
  h_.Tap(PadShowing(13));
  // The right tap comes while the frog is still in the air towards 13. The splash and the hop back
  // of that wrong tap lie ahead and must be cancelled.
  h_.StepSeconds(0.5);
  engine::GameObject& right = PadShowing(12);
  h_.Tap(right);
  // That is 1.9 s after the wrong tap, past the moment when the splash would have hidden the body.
  // A leftover step would have hidden the frog or moved it off the right pad.
  h_.StepSeconds(1.4);
  EXPECT_TRUE(Body().activeSelf());
  EXPECT_EQ(FrogObject().position(), right.position() + Frog::kAbovePad);
}

TEST_F(FroggyHopTest, ASetOfTenEndsWithTheFinishHopAndTheWinPanel) {
  Enter(2, Same("5", "6", 20));
  EXPECT_EQ(HopBuild::ques_lvl, 10);
  for (int question = 1; question <= HopBuild::kQuestions; ++question) {
    SCOPED_TRACE(question);
    ASSERT_TRUE(AnswerRightly());
    // The next question is ready 4.95 s after a right answer. After the last one there is no next
    // question, so the finish is timed separately below.
    if (question < HopBuild::kQuestions) h_.StepSeconds(4.95);
  }
  h_.StepSeconds(3.2);
  EXPECT_TRUE(Get("Canvas/Finish").activeSelf());
  h_.StepSeconds(1.5);
  EXPECT_EQ(FrogObject().position(), Get("Canvas/Finish/Landing").position() + Frog::kAbovePad);
  EXPECT_EQ(Body().GetComponent<engine::Animator>()->currentState(), "Finish");
  EXPECT_FALSE(Get("Canvas/WinPanel").activeSelf());
  h_.StepSeconds(2.3);
  EXPECT_TRUE(Get("Canvas/WinPanel").activeSelf());
  // The number ends one past the tenth question. No question is open then, so AnswerRightly finds
  // nothing to answer.
  EXPECT_EQ(HopBuild::quest_no, 11);
  EXPECT_EQ(LitStars(), FirstLit(10, 10));
  EXPECT_FALSE(AnswerRightly());
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// Entered again after the back key at question 4: the question of that number, not the first.
TEST_F(FroggyHopTest, AResumedSetShowsTheQuestionOfItsNumber) {
  // The number is static and is set before the scene is entered, as it would be left over from an
  // earlier visit. Row n holds n times n, so 4x4 on the card shows that the fourth row was used,
  // counting from 1.
  HopBuild::quest_no = 4;
  Enter(1, Rows{{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}});
  EXPECT_EQ(Question(), "4x4");
}

TEST_F(FroggyHopTest, FactorsThatAreNotNumbersStopOnlyTheQuestion) {
  // A factor that cannot be read as a number logs an error and leaves the rows without pads. The
  // rest of the scene must keep running, which the tap on the menu button proves.
  Enter(1, Rows{{"three", "4"}});
  EXPECT_FALSE(Errors().empty());
  EXPECT_TRUE(Pads()[0].empty());
  EXPECT_FALSE(AnswerRightly());
  h_.Tap(Get("Canvas/MenuButton"));
  StepUntilScene("Menu");
}

}  // namespace
}  // namespace wumblers
