// Magic farm: the animals of a turn coming and going, the cards of faces, and the six right
// cards of a set.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/ui/layout.h"
#include "src/activities/sequence/magic_farm/animal_setup.h"
#include "src/activities/sequence/magic_farm/card_match.h"
#include "src/shell/progress_store.h"
#include "tests/activities/activity_fixture.h"

namespace wumblers {
namespace {

class MagicFarmTest : public testing::ActivityFixture {
 protected:
  // The extra step gives the new scene one frame before a test reaches into it.
  void Enter(int level) {
    EnterScene("MagicFarm", level);
    h_.Step();
  }
  engine::GameObject& Field() { return Get("Canvas/Field"); }
  AnimalSetup& Animals() { return *Field().GetComponent<AnimalSetup>(); }
  engine::GameObject& Cards() { return Get("Canvas/Cards"); }
  engine::GameObject& Card(int i) { return Get("Canvas/Cards/Card" + std::to_string(i)); }
  // A destroyed object can still be listed among the children, so childCount alone may be too high
  // after an animal has left.
  int Alive(engine::GameObject& parent) {
    int n = 0;
    for (const auto& c : parent.children()) n += c->isDestroyed() ? 0 : 1;
    return n;
  }
  // Taps the start control and waits until the cards show their faces.
  void PlayTurnToTheCards() {
    h_.Tap(Get("Canvas/Start"));
    // RightAnswer stays empty until the cards can be answered, so it tells that the animals have
    // finished coming and going.
    ASSERT_TRUE(h_.StepUntil([&] { return !CardMatch::RightAnswer().empty(); }, 30.0));
  }
  std::string StateOf(engine::GameObject& animal) {
    return animal.GetComponent<engine::Animator>()->currentState();
  }
  // The turn that starts now has `animals` animals and `x` of them leave.
  double StartTurn(int animals, int x) {
    h_.Tap(Get("Canvas/Start"));
    AnimalSetup& setup = Animals();
    setup.StopAllRoutines();
    setup.CancelInvoke();
    setup.animals = animals;
    setup.x = x;
    setup.StartWalks();
    return engine::Time::time();
  }
  // Stops at the first frame at or after t, which can be slightly late. The tests therefore check
  // a little before and a little after each expected moment.
  void StepTo(double t) {
    h_.StepUntil([&] { return engine::Time::time() >= t; });
  }
};

TEST_F(MagicFarmTest, AtLevelOneSixTurnsBringAtMostTwoTwoThreeFourFiveSixAnimalsAndWin) {
  Enter(1);
  const int expected[CardMatch::kTurns] = {2, 2, 3, 4, 5, 6};
  for (int turn = 0; turn < CardMatch::kTurns; ++turn) {
    SCOPED_TRACE(turn + 1);
    PlayTurnToTheCards();
    AnimalSetup& setup = Animals();
    EXPECT_EQ(setup.maxAnimals, expected[turn]);
    // The maximum itself is never reached: a maximum of 2 leaves one animal, and then none may
    // leave, as the first two turns check.
    EXPECT_LT(setup.animals, setup.maxAnimals);
    // Those still on the field are the ones to be counted, so the right card shows animals - x
    // faces.
    EXPECT_EQ(Alive(Field()), setup.animals - setup.x);
    if (turn < 2) {
      EXPECT_EQ(setup.animals, 1);
      EXPECT_EQ(setup.x, 0);
    }
    EXPECT_TRUE(Field().GetComponent<engine::GridLayout>()->enabled());
    EXPECT_TRUE(Get("Canvas/Front/barn_closed").activeSelf());
    EXPECT_FALSE(Get("Canvas/Front/barn_open").activeSelf());
    ASSERT_TRUE(AnswerRightly());
    EXPECT_EQ(CardMatch::starNo, turn + 1);
    EXPECT_EQ(Get("Canvas/Field").GetChild(0).GetComponent<engine::Animator>()->currentState(), "Win");
    // Clearing after the pause happens between turns only. The last turn leaves its cards on show,
    // which is checked after the loop with a longer wait.
    if (turn + 1 < CardMatch::kTurns) {
      h_.StepSeconds(CardMatch::kBeforeNextTurn + 0.05);
      EXPECT_TRUE(Get("Canvas/Start").activeSelf());
      EXPECT_FALSE(Field().activeSelf());
      EXPECT_FALSE(Cards().activeSelf());
      EXPECT_EQ(Alive(Field()), 0);
      EXPECT_TRUE(Get("Canvas/Front/barn_open").activeSelf());
    }
  }
  EXPECT_TRUE(Get("Canvas/WinPanel").activeSelf());
  h_.StepSeconds(CardMatch::kBeforeNextTurn + 2.0);
  EXPECT_TRUE(Cards().activeSelf()) << "the last turn is not cleared";
  EXPECT_EQ(LitStars(), FirstLit(6, CardMatch::kTurns));
  EXPECT_TRUE(Played("Wumblers/Sounds/win"));
  std::vector<ProgressStore::Summary> progress = ProgressStore::Summaries();
  // Six answers of one set are gathered into a single summary, not one for each turn.
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(progress[0].activity, "MagicFarm");
  EXPECT_EQ(progress[0].sets, 1);
  EXPECT_EQ(progress[0].answers, CardMatch::kTurns);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(MagicFarmTest, TheWrongCardsShowTheirPlacesCountsNeverTheRightOne) {
  // The numbers of a turn vary, so one round could pass by luck.
  for (int round = 0; round < 12; ++round) {
    Enter(4);
    PlayTurnToTheCards();
    const int n = Alive(Field());
    int right = 0;
    for (int i = 0; i < CardMatch::kCards; ++i) {
      const int faces = Card(i).childCount();
      if (faces == n) {
        ++right;
        continue;
      }
      // A wrong card's place bounds its faces: card 0 has 0 or 1, card 3 has 6 or 7. A card whose
      // count equals n is taken as right above, and exactly one may be, so no wrong card repeats
      // the answer.
      EXPECT_GE(faces, 2 * i) << "card " << i;
      EXPECT_LT(faces, 2 * i + 2) << "card " << i;
    }
    EXPECT_EQ(right, 1);
  }
}

TEST_F(MagicFarmTest, FiveAnimalsWithTwoLeavingLeaveLastFirstAndAlignAtNinePointEight) {
  Enter(5);
  const double start = StartTurn(5, 2);
  StepTo(start + 4.5);
  ASSERT_EQ(Field().childCount(), 5);
  // With five animals the first departure is due about 5.5 s after the start and the next a second
  // later. Each animal is gone about 2.5 s after it begins to leave, at about 8 and 9 s.
  StepTo(start + 5.45);
  EXPECT_NE(StateOf(Field().GetChild(1)), "Out");
  StepTo(start + 5.55);
  EXPECT_EQ(StateOf(Field().GetChild(1)), "Out") << "the second leaves first";
  EXPECT_NE(StateOf(Field().GetChild(0)), "Out");
  StepTo(start + 6.55);
  EXPECT_EQ(StateOf(Field().GetChild(0)), "Out");
  StepTo(start + 7.95);
  EXPECT_EQ(Alive(Field()), 5);
  StepTo(start + 8.05);
  EXPECT_EQ(Alive(Field()), 4);
  StepTo(start + 9.05);
  EXPECT_EQ(Alive(Field()), 3);
  StepTo(start + 9.75);
  EXPECT_FALSE(Cards().activeSelf());
  // The cards come at 9.8 s, after the last leaver has gone at about 9 s.
  StepTo(start + 9.85);
  EXPECT_TRUE(Cards().activeSelf());
}

TEST_F(MagicFarmTest, AlignComesAfterEveryAnimalCameAndEveryLeaverWent) {
  struct Case {
    int animals, x;
    float align;
  } cases[] = {{5, 2, 9.8f}, {3, 0, 6.3f}, {4, 1, 10.1f}, {1, 0, 2.1f}, {7, 6, 18.2f}};
  // Without leavers the delay is 2.1 s for each animal: 6.3 for three. With leavers it must exceed
  // the end of the last departure, whose start is one second later for each leaver after the
  // first.
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(AnimalSetup::AlignDelay(c.animals, c.x), c.align) << c.animals << " " << c.x;
    const float lastGone = AnimalSetup::kOutDelayPerAnimal * c.animals + (c.x - 1) + AnimalSetup::kLeaving;
    // With x at 0 nobody leaves, and the x - 1 above would describe a departure that does not
    // exist.
    if (c.x > 0) {
      EXPECT_GT(c.align, lastGone) << c.animals << " " << c.x;
    }
  }
  Enter(3);
  const double start = StartTurn(3, 0);
  StepTo(start + 6.25);
  EXPECT_FALSE(Cards().activeSelf());
  StepTo(start + 6.35);
  EXPECT_TRUE(Cards().activeSelf());
  EXPECT_EQ(Alive(Field()), 3);
}

TEST_F(MagicFarmTest, AWrongCardCostsTheLoseReactionAndTheRightOneCountsOnce) {
  Enter(3);
  PlayTurnToTheCards();
  const int n = Alive(Field());
  // Finds the first card whose number of faces is not the answer. Only one card is right, so this
  // is card 0 or card 1.
  int wrong = 0;
  while (Card(wrong).childCount() == n) ++wrong;
  h_.Tap(Card(wrong));
  h_.Step();
  EXPECT_EQ(Get("Canvas/Mascot").GetComponent<engine::Animator>()->currentState(), "Lose");
  EXPECT_TRUE(Played("Wumblers/Sounds/drop"));
  EXPECT_EQ(CardMatch::starNo, 0);
  ASSERT_TRUE(AnswerRightly());
  // Taps the right card again as well as the others. None may count, because the answered turn is
  // closed until the next one.
  for (int i = 0; i < CardMatch::kCards; ++i) h_.Tap(Card(i));  // more taps in the pause
  EXPECT_EQ(CardMatch::starNo, 1);
  EXPECT_TRUE(CardMatch::RightAnswer().empty());
}

TEST_F(MagicFarmTest, TheRightCardIsMarkedUntilTheNextTurn) {
  Enter(3);
  // The reference is held over both turns, so the mark has to be shown and hidden, not destroyed
  // and made anew.
  engine::GameObject& mark = Get("Canvas/Chosen");
  for (int turn = 0; turn < 2; ++turn) {
    SCOPED_TRACE(turn + 1);
    PlayTurnToTheCards();
    EXPECT_FALSE(mark.activeInHierarchy());
    const int n = Alive(Field());
    int wrong = 0, right = 0;
    while (Card(wrong).childCount() == n) ++wrong;
    while (Card(right).childCount() != n) ++right;
    h_.Tap(Card(wrong));
    h_.Step();
    EXPECT_FALSE(mark.activeInHierarchy()) << "a wrong card is not marked";
    h_.Tap(Card(right));
    h_.Step();
    ASSERT_TRUE(mark.activeInHierarchy());
    EXPECT_EQ(mark.position(), Card(right).position());
    // The two waits straddle the pause: the mark is still there about 0.1 s before its end and
    // gone about 0.1 s after it.
    h_.StepSeconds(CardMatch::kBeforeNextTurn - 0.1);
    EXPECT_TRUE(mark.activeInHierarchy()) << "through the cheering";
    h_.StepSeconds(0.2);
    EXPECT_FALSE(mark.activeInHierarchy()) << "cleared with the turn";
  }
}

TEST_F(MagicFarmTest, AnAnimalBehindTheBarnStaysBelowItsRoof) {
  Enter(5);
  StartTurn(6, 2);
  engine::Vector2 barn[4];
  Get("Canvas/Front").GetWorldCorners(barn);
  // The picture is 340 units high, so this turns its units into world units at whatever size the
  // barn is drawn.
  const float scale = (barn[1].y - barn[0].y) / 340.0f;
  // The roof's outline at x, from the barn's picture: its ridge 15 units above the apex at
  // (150, 30), falling 110 over 136 to the eaves at 14 and 286.
  const float middle = (barn[0].x + barn[3].x) / 2.0f, eaves = 136.0f * scale;
  // Height of the roof above x. In picture units below the top it is 15 at the middle, 70 at 68
  // units to either side and 125 at the eaves, where the distance is capped.
  auto roof = [&](float x) {
    float fromApex = std::min(std::abs(x - middle), eaves) / scale;
    return barn[1].y - (15.0f + fromApex * 110.0f / 136.0f) * scale;
  };
  for (int frame = 0; frame < 60 * 12; ++frame) {
    h_.Step();
    for (const auto& animal : Field().children()) {
      if (animal->isDestroyed()) continue;
      engine::Vector2 head[4];
      animal->FindChild("Head")->GetWorldCorners(head);
      // The corners can change sides when an animal is mirrored or tilted, so left, right and top
      // are taken by comparison and not by index.
      float left = std::min(head[0].x, head[3].x), right = std::max(head[0].x, head[3].x);
      if (right < middle - eaves || left > middle + eaves) continue;  // not behind the roof
      float top = std::max(head[1].y, head[2].y);
      // The roof falls away on both sides of its ridge, so over the width of a head it is lowest
      // at one of the two ends. Checking both ends covers everything between.
      ASSERT_LE(top, std::min(roof(left), roof(right))) << "frame " << frame;
    }
  }
}

TEST_F(MagicFarmTest, TheFieldNeverHoldsMoreAnimalsThanItsCells) {
  Enter(20);
  for (int turn = 0; turn < 40; ++turn) {
    // Activating the field begins a turn and picks its number of animals. It is switched off again
    // each time so that the next activation picks anew.
    Field().SetActive(true);
    EXPECT_LE(Animals().animals, AnimalSetup::kFieldCapacity);
    Field().SetActive(false);
  }
}

TEST_F(MagicFarmTest, EnteredAgainByTheBackKeyTheSetAndItsStarsStartOver) {
  Enter(1);
  PlayTurnToTheCards();
  ASSERT_TRUE(AnswerRightly());
  h_.StepSeconds(2.1);
  h_.BackKey();
  StepUntilScene("Menu");
  // The back key leaves the star count as it is, unlike the menu button in the next test. Here it
  // is entering the scene again that starts the set over.
  EXPECT_EQ(AnimationSounds::c_star, 1);
  Enter(1);
  EXPECT_EQ(LitStars(), FirstLit(0, CardMatch::kTurns));
  PlayTurnToTheCards();
  EXPECT_EQ(CardMatch::starNo, 0);
}

TEST_F(MagicFarmTest, TheMenuButtonResetsTheStars) {
  Enter(1);
  PlayTurnToTheCards();
  ASSERT_TRUE(AnswerRightly());
  h_.StepSeconds(2.1);
  EXPECT_EQ(AnimationSounds::c_star, 1);
  h_.Tap(Get("Canvas/MenuButton"));
  StepUntilScene("Menu");
  // Both counts are already zero in the menu, before the scene is entered again.
  EXPECT_EQ(CardMatch::starNo, 0);
  EXPECT_EQ(AnimationSounds::c_star, 0);
}

}  // namespace
}  // namespace wumblers
