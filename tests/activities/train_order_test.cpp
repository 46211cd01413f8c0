// Train order through the harness: the tiles of each level, their rank tags, taking and
// swapping tiles, the check of the order, and a whole set to the win panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "src/activities/sequence/train_order/circus_setup.h"
#include "src/activities/sequence/train_order/circus_slot.h"
#include "src/shell/reset_table.h"
#include "tests/activities/activity_fixture.h"

namespace wumblers {
namespace {

class TrainOrderTest : public testing::ActivityFixture {
 protected:
  using Rows = std::vector<ReadData::Row4>;

  // Question `question` at `level`, every row `row` (step, start, lowest, highest).
  CircusSetup& Enter(int level, int question, const ReadData::Row4& row) {
    ResetTable::Apply("TrainOrder");  // a set of its own at every level, as after the menu button
    CircusSetup::quest_no = question;
    EnterScene("TrainOrder", level);
    CircusSetup& setup = *engine::FindObjectOfType<CircusSetup>();
    setup.query = Rows(60, row);
    setup.DestroyAllChilds();
    h_.Step();
    setup.BuildLevel(CircusSetup::ques_lvl + question - 1);
    h_.StepSeconds(1.1);  // the question rolls in; the check button shows
    return setup;
  }

  engine::GameObject& Rack() { return Get("Canvas/Numbers"); }
  // The rack's tiles in child order (not the ones removed at this frame's end).
  std::vector<engine::GameObject*> Tiles() {
    // Skipping destroyed tiles matters when DestroyAllChilds has run without a step after it, as
    // in the last test: they are still children of the rack then.
    std::vector<engine::GameObject*> tiles;
    for (const auto& tile : Rack().children())
      if (!tile->isDestroyed()) tiles.push_back(tile.get());
    return tiles;
  }
  static std::string Label(const engine::GameObject& tile) {
    return tile.GetChild(0).GetComponent<engine::Text>()->text();
  }
  engine::GameObject& TileTagged(const std::string& tag) {
    // Only the rack is searched, so a tile already standing in a wagon is not found and the call
    // throws.
    for (auto* tile : Tiles())
      if (tile->tag() == tag) return *tile;
    throw std::runtime_error("no tile tagged " + tag);
  }
  engine::GameObject& Wagon(int n) { return Get("Canvas/TrainRide/Train/Wagon" + std::to_string(n)); }
  // The lookup depends on the type of the current question; an empty slot gives null.
  engine::GameObject* TileIn(engine::GameObject& slot) { return CircusSlot::TileIn(slot, CircusSetup::type); }
  void Check() { h_.Tap(Get("Canvas/Blocks/Check")); }
  std::string Sprite(const std::string& path) {
    return Get(path).GetComponent<engine::Image>()->sprite()->name;
  }
};

TEST_F(TrainOrderTest, LevelTwoCountsOnFromTheStartAndWrapsToTheLowest) {
  // Step 2 from 9 gives 9 x 2 = 18 and 10 x 2 = 20. Past the highest factor, 10, the count wraps
  // to the lowest, 1, and gives 2 and 4. Sorted, these are 2, 4, 18, 20, so 18 gets rank 2 and the
  // tile 2 gets rank 0.
  Enter(2, 1, {"2", "9", "1", "10"});
  std::vector<std::string> labels, tags;
  for (auto* tile : Tiles()) {
    labels.push_back(Label(*tile));
    tags.push_back(tile->tag());
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"18", "20", "2", "4"}));
  EXPECT_EQ(tags, (std::vector<std::string>{"2", "3", "0", "1"}));
  // The tiles keep the counting order as children and only their positions are shuffled. Comparing
  // sets shows that each place is taken once, whatever the shuffle.
  std::set<float> places;
  for (auto* tile : Tiles()) places.insert(tile->localPosition().x);
  EXPECT_EQ(places, (std::set<float>{-300, -100, 100, 300})) << "shuffled among the four places";
}

TEST_F(TrainOrderTest, LevelThreeDrawsFiveDifferentMultiples) {
  // From 10 to 30 there are exactly five multiples of 5, so a draw of five different ones must
  // take them all and the result is known despite the chance. Here the limits are the numbers
  // themselves, not factors as at level 2.
  Enter(3, 3, {"5", "0", "10", "30"});
  std::set<std::string> labels;
  for (auto* tile : Tiles()) labels.insert(Label(*tile));
  EXPECT_EQ(labels, (std::set<std::string>{"10", "15", "20", "25", "30"}));
  std::set<std::string> tags;
  for (auto* tile : Tiles()) tags.insert(tile->tag());
  EXPECT_EQ(tags, (std::set<std::string>{"0", "1", "2", "3", "4"}));
  EXPECT_TRUE(Wagon(5).activeInHierarchy());
}

TEST_F(TrainOrderTest, LevelOneShowsOneShapeInThreeSizes) {
  Enter(1, 3, {"1", "1", "1", "4"});
  std::set<std::string> tags, sprites;
  for (auto* tile : Tiles()) {
    tags.insert(tile->tag());
    sprites.insert(tile->GetChild(0).GetComponent<engine::Image>()->sprite()->name);
  }
  // The largest tag at level 1 is "4", not "2": ranks need not follow on without gaps.
  EXPECT_EQ(tags, (std::set<std::string>{"0", "1", "4"}));
  EXPECT_EQ(sprites.size(), 1u);
  EXPECT_TRUE(Wagon(3).activeInHierarchy());
  EXPECT_FALSE(Wagon(4).activeInHierarchy()) << "three wagons at level 1";
}

TEST_F(TrainOrderTest, EveryWagonOnShowIsCoupledToTheOneInFront) {
  struct Case {
    int level;
    int wagons;
  };
  for (const Case& c : {Case{1, 3}, Case{2, 4}, Case{3, 5}}) {
    SCOPED_TRACE(c.level);
    Enter(c.level, 3, {"1", "1", "1", "10"});
    for (int n = 1; n <= 5; ++n) {
      // The coupling in front of wagon n: to the engine for the first, else to wagon n - 1.
      engine::GameObject& hook =
          Get("Canvas/TrainRide/Train/Hook" + std::to_string(n - 1) + std::to_string(n));
      EXPECT_EQ(hook.activeInHierarchy(), n <= c.wagons) << n;
      EXPECT_EQ(Wagon(n).activeInHierarchy(), n <= c.wagons) << n;
      // The first wagon hangs on the engine, so there is no wagon 0 to compare with.
      if (n == 1) continue;
      // The train heads towards smaller x, so a coupling lies between the smaller x of the wagon
      // in front and the larger x of the one behind.
      float front = Wagon(n - 1).localPosition().x, back = Wagon(n).localPosition().x;
      EXPECT_GT(hook.localPosition().x, front) << n;
      EXPECT_LT(hook.localPosition().x, back) << n;
    }
  }
}

TEST_F(TrainOrderTest, TheLargestShapeStaysInsideTheBench) {
  Enter(1, 1, {"1", "1", "1", "4"});
  engine::Vector2 bench[4];
  Get("Canvas/Tray").GetWorldCorners(bench);
  for (auto* shape : Tiles()) {
    engine::Vector2 corners[4];
    shape->GetWorldCorners(corners);
    SCOPED_TRACE(shape->name());
    // Below the bench's dark top edge: the top 19 of its 180 units.
    float scale = (bench[1].y - bench[0].y) / 180.0f;
    EXPECT_LE(corners[1].y, bench[1].y - 19.0f * scale);
  }
}

TEST_F(TrainOrderTest, ATileDroppedOnAFilledSlotSwapsWithIt) {
  Enter(2, 3, {"1", "1", "1", "10"});
  engine::GameObject& first = *Tiles()[0];
  engine::GameObject& second = *Tiles()[1];
  // Taken before the first drag, because the displaced tile must later land exactly here.
  engine::Vector3 secondHome = second.localPosition();
  Drag(first, Wagon(1));
  EXPECT_EQ(TileIn(Wagon(1)), &first);
  EXPECT_EQ(first.localPosition(), CircusSlot::kSeat);
  Drag(second, Wagon(1));
  EXPECT_EQ(TileIn(Wagon(1)), &second);
  EXPECT_EQ(first.parent(), &Rack());
  EXPECT_EQ(first.localPosition(), secondHome) << "the displaced tile goes where the other came from";

  // Back from a wagon to the rack: to the end of its row, with the gaps closed.
  Drag(second, Rack());
  ASSERT_EQ(Tiles().size(), 4u);
  EXPECT_EQ(Tiles().back(), &second);
  // The returned tile is last in child order, and the places are counted anew from 0, so no gap
  // stays where it once stood.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Tiles()[k]->localPosition(), CircusSetup::RackPlace(k)) << k;
  EXPECT_EQ(TileIn(Wagon(1)), nullptr);
}

TEST_F(TrainOrderTest, ATileDroppedAwayFromEveryPlaceGoesHome) {
  Enter(2, 1, {"1", "1", "1", "10"});
  engine::GameObject& tile = *Tiles()[2];
  engine::Vector3 home = tile.localPosition();
  Drag(tile, Get("Canvas/Mascot"));
  EXPECT_EQ(tile.parent(), &Rack());
  EXPECT_EQ(tile.localPosition(), home);
}

TEST_F(TrainOrderTest, AWrongOrderSendsEveryTileBackInRackOrder) {
  Enter(2, 3, {"1", "1", "1", "10"});
  // Puts the ranks 1, 0, 2, 3 into the wagons. That order neither rises nor falls throughout, so
  // it is wrong whether the question shows the mouse or the elephant.
  for (int n = 1; n <= 4; ++n)
    Drag(TileTagged(n == 1 ? "1" : n == 2 ? "0" : std::to_string(n - 1)), Wagon(n));
  for (int n = 1; n <= 4; ++n) ASSERT_NE(TileIn(Wagon(n)), nullptr) << n;
  std::string shown = CircusSetup::type == 2 ? "Mouse" : "Elephant";
  Check();
  EXPECT_TRUE(Played("Wumblers/Sounds/wrong"));
  ASSERT_EQ(Tiles().size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Tiles()[k]->localPosition(), CircusSetup::RackPlace(k)) << k;
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(TileIn(Wagon(n)), nullptr);
  std::string picture = "Canvas/TrainRide/Train/" + shown;
  std::string lower = shown == "Mouse" ? "mouse" : "elephant";
  EXPECT_EQ(Sprite(picture), "sprites/train/" + lower + "_wrong");
  // The wrong picture stays for about a second before the plain one returns; the question itself
  // stays open.
  h_.StepSeconds(1.05);
  EXPECT_EQ(Sprite(picture), "sprites/train/" + lower);
  EXPECT_EQ(CircusSetup::quest_no, 3);
}

TEST_F(TrainOrderTest, TheCheckWaitsWhileAPlaceIsEmpty) {
  Enter(2, 1, {"1", "1", "1", "10"});
  Drag(TileTagged("0"), Get("Canvas/Flatcar/End0"));  // the other end still empty
  Check();
  EXPECT_FALSE(Played("Wumblers/Sounds/wrong"));
  EXPECT_NE(TileIn(Get("Canvas/Flatcar/End0")), nullptr);
}

TEST_F(TrainOrderTest, TheEndsAskForTheSmallestAtTheMouseAndTheLargestAtTheElephant) {
  Enter(2, 2, {"1", "1", "1", "10"});
  EXPECT_EQ(CircusSetup::type, 1);
  EXPECT_TRUE(Get("Canvas/Flatcar/End0/Elephant").activeSelf());
  EXPECT_TRUE(Get("Canvas/Flatcar/End1/Mouse").activeSelf());
  // Four tiles carry the ranks 0 to 3, so "3" is the largest and belongs to the elephant's end.
  Drag(TileTagged("3"), Get("Canvas/Flatcar/End0"));
  Drag(TileTagged("0"), Get("Canvas/Flatcar/End1"));
  Check();
  EXPECT_EQ(Sprite("Canvas/Flatcar/End0/Elephant"), "sprites/train/elephant_right");
  // The counter moves on at the check itself, while the flatcar is still on show; the next
  // question is built only after the waits below.
  EXPECT_EQ(CircusSetup::quest_no, 3);
  EXPECT_FALSE(Get("Canvas/Blocks").activeSelf());
  h_.StepSeconds(1.05);
  EXPECT_FALSE(Get("Canvas/Flatcar").activeSelf());
  EXPECT_FALSE(Get("Canvas/Flatcar/End0/Elephant").activeSelf());
  h_.StepSeconds(1.0);
  EXPECT_TRUE(Get("Canvas/TrainRide").activeSelf()) << "the train of the third question";
  EXPECT_EQ(Tiles().size(), 4u);
  // Only the second star is lit because play began at question 2: a star belongs to its question
  // and is not a count of right answers.
  EXPECT_EQ(LitStars(), (std::vector<bool>{false, true, false, false, false, false}))
      << "the star of question 2";
}

// The answer of the automation with tiles a child left in the wagons: the empty ones are
// filled and checked; a wrong order comes back to the rack, and the next answer is right.
TEST_F(TrainOrderTest, TheRightAnswerFinishesWhatAChildBegan) {
  Enter(2, 3, {"1", "1", "1", "10"});
  // Rank 2 of 0 to 3 can stand first in neither direction, so the first check is bound to fail.
  Drag(TileTagged("2"), Wagon(1));
  // True here means that there was something to play, not that the order was right, so a second
  // call is needed.
  ASSERT_TRUE(AnswerRightly());
  EXPECT_TRUE(Played("Wumblers/Sounds/wrong"));
  EXPECT_EQ(Tiles().size(), 4u);
  EXPECT_EQ(CircusSetup::quest_no, 3);
  ASSERT_TRUE(AnswerRightly());
  EXPECT_EQ(CircusSetup::quest_no, 4);
}

TEST_F(TrainOrderTest, ASetOfSixEndsWithTheWinPanel) {
  // The number is static and may hold a value from an earlier test, so a full set has to start it
  // at 1.
  CircusSetup::quest_no = 1;
  EnterScene("TrainOrder", 3);
  h_.Step();
  for (int question = 1; question <= CircusSetup::kQuestions; ++question) {
    SCOPED_TRACE(question);
    h_.StepSeconds(1.1);
    EXPECT_EQ(CircusSetup::quest_no, question);
    ASSERT_TRUE(AnswerRightly());
    EXPECT_EQ(CircusSetup::quest_no, question + 1);
    // Stops 0.1 s short of the next question; the 1.1 s at the top of the next turn cover the rest
    // and the rolling in.
    h_.StepSeconds(CircusSetup::kRollOut + CircusSetup::kBeforeNext - 0.1);
  }
  h_.StepSeconds(1.1);
  EXPECT_TRUE(Get("Canvas/WinPanel").activeSelf());
  EXPECT_EQ(CircusSetup::quest_no, 7);
  EXPECT_EQ(LitStars(), FirstLit(6, 6));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(TrainOrderTest, ALevelRowWithoutFiveMultiplesStopsOnlyItsQuestion) {
  CircusSetup& setup = Enter(3, 3, {"5", "0", "10", "30"});
  for (const ReadData::Row4& row :
       {ReadData::Row4{"0", "0", "10", "30"}, ReadData::Row4{"10", "0", "10", "30"}}) {
    // Only the row of question 4 is replaced. A step of 0 yields no different multiples, and a
    // step of 10 from 10 to 30 yields three, 10, 20 and 30, where five are needed.
    setup.query[CircusSetup::ques_lvl + 3] = row;
    setup.DestroyAllChilds();
    EXPECT_THROW(setup.BuildLevel(CircusSetup::ques_lvl + 3), std::invalid_argument);
    // The throw must come before any tile is made, or a half-built rack would be left behind.
    EXPECT_TRUE(Tiles().empty());
  }
  h_.StepSeconds(1.1);
  EXPECT_FALSE(AnswerRightly()) << "nothing to put in order";
  h_.Tap(Get("Canvas/MenuButton"));
  StepUntilScene("Menu");
}

}  // namespace
}  // namespace wumblers
