#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics2d/box_trigger.h"
#include "engine/testing/harness.h"

namespace {

using namespace engine;

// Writes "<own object> enter <other object>" for every event it receives.
class Recorder : public Behaviour {
 public:
  explicit Recorder(std::vector<std::string>* events) : events_(events) {}
  void OnTriggerEnter2D(BoxTrigger& other) override { events_->push_back(name() + " enter " + other.name()); }
  void OnTriggerExit2D(BoxTrigger& other) override { events_->push_back(name() + " exit " + other.name()); }

 private:
  std::vector<std::string>* events_;
};

class Thrower : public Behaviour {
 public:
  void OnTriggerEnter2D(BoxTrigger&) override { throw std::out_of_range("index beyond the list"); }
};

// A moving piece and a drop area, 100 × 100 each, far apart until a test moves the piece.
class BoxTriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    harness_.Load("Triggers", [this](Scene& scene) {
      holder_ = &scene.CreateObject("holder");
      slot_ = &scene.CreateObject("slot", holder_);
      slotArea_ = &slot_->AddComponent<BoxTrigger>();
      slot_->AddComponent<Recorder>(&events_);
      piece_ = &scene.CreateObject("piece");
      piece_->SetLocalPosition({400, 0});
      pieceArea_ = &piece_->AddComponent<BoxTrigger>();
      piece_->AddComponent<MovingBody>();
      piece_->AddComponent<Recorder>(&events_);
    });
    harness_.Step();
  }
  std::vector<std::string> StepEvents() {
    events_.clear();
    harness_.Step();
    return events_;
  }
  using Events = std::vector<std::string>;

  engine::testing::Harness harness_;
  std::vector<std::string> events_;
  GameObject* holder_ = nullptr;
  GameObject* slot_ = nullptr;
  GameObject* piece_ = nullptr;
  BoxTrigger* slotArea_ = nullptr;
  BoxTrigger* pieceArea_ = nullptr;
};

TEST_F(BoxTriggerTest, EnterOnceWhenOverlapBeginsAndExitOnSeparation) {
  EXPECT_EQ(StepEvents(), Events{});
  piece_->SetLocalPosition({60, 30});
  EXPECT_EQ(StepEvents(), (Events{"slot enter piece", "piece enter slot"}));
  piece_->SetLocalPosition({20, 0});
  EXPECT_EQ(StepEvents(), Events{});  // still the same contact
  piece_->SetLocalPosition({101, 0});
  EXPECT_EQ(StepEvents(), (Events{"slot exit piece", "piece exit slot"}));
}

TEST_F(BoxTriggerTest, NoContactWithoutAMovingBody) {
  piece_->GetComponent<MovingBody>()->SetEnabled(false);
  piece_->SetLocalPosition({0, 0});
  EXPECT_EQ(StepEvents(), Events{});
  piece_->GetComponent<MovingBody>()->SetEnabled(true);
  EXPECT_EQ(StepEvents(), (Events{"slot enter piece", "piece enter slot"}));
}

// Switching an area (or its object) off ends the contact; switching it back on while the
// boxes still overlap begins a new one.
TEST_F(BoxTriggerTest, SwitchingBackOnWhileOverlappingEntersAgain) {
  struct Case {
    const char* what;
    std::function<void(bool)> set;
    Events whenOff;  // an inactive object's behaviours hear nothing
  };
  const std::vector<Case> cases = {
      {"slot area", [&](bool on) { slotArea_->SetEnabled(on); }, {"slot exit piece", "piece exit slot"}},
      {"piece area", [&](bool on) { pieceArea_->SetEnabled(on); }, {"slot exit piece", "piece exit slot"}},
      {"slot object", [&](bool on) { slot_->SetActive(on); }, {"piece exit slot"}},
      {"slot's parent", [&](bool on) { holder_->SetActive(on); }, {"piece exit slot"}},
  };
  piece_->SetLocalPosition({0, 0});
  StepEvents();
  for (const Case& c : cases) {
    c.set(false);
    EXPECT_EQ(StepEvents(), c.whenOff) << c.what;
    EXPECT_EQ(StepEvents(), Events{}) << c.what;
    c.set(true);
    EXPECT_EQ(StepEvents(), (Events{"slot enter piece", "piece enter slot"})) << c.what;
  }
}

TEST_F(BoxTriggerTest, DestroyedObjectLeavesQuietly) {
  piece_->SetLocalPosition({0, 0});
  StepEvents();
  events_.clear();
  Destroy(piece_);
  harness_.Step(2);
  EXPECT_EQ(events_, (Events{}));
  EXPECT_EQ(StepEvents(), Events{});
}

TEST_F(BoxTriggerTest, ThrowingHandlerEndsOnlyItsOwnCall) {
  slot_->AddComponent<Thrower>();
  slot_->AddComponent<Recorder>(&events_);
  piece_->SetLocalPosition({0, 0});
  EXPECT_EQ(StepEvents(), (Events{"slot enter piece", "slot enter piece", "piece enter slot"}));
  EXPECT_TRUE(Log::Contains("index beyond the list", LogLevel::Error));
}

TEST_F(BoxTriggerTest, DisabledBehavioursHearNothing) {
  slot_->GetComponent<Recorder>()->SetEnabled(false);
  piece_->SetLocalPosition({0, 0});
  EXPECT_EQ(StepEvents(), Events{"piece enter slot"});
}

TEST_F(BoxTriggerTest, WorldBoxFollowsTheParentsScaleRotationAndOffset) {
  holder_->SetLocalScale({0.01f, 0.01f, 1});
  slot_->SetLocalPosition({100, 0});
  slotArea_->size = {100, 40};
  slotArea_->offset = {50, 0};
  Rect box = slotArea_->worldBox();
  EXPECT_NEAR(box.xMin(), 1.0f, 1e-5f);
  EXPECT_NEAR(box.xMax(), 2.0f, 1e-5f);
  EXPECT_NEAR(box.yMin(), -0.2f, 1e-5f);
  EXPECT_NEAR(box.yMax(), 0.2f, 1e-5f);

  holder_->SetLocalRotation(90);  // the box turns with its parent: x becomes y
  box = slotArea_->worldBox();
  EXPECT_NEAR(box.xMin(), -0.2f, 1e-5f);
  EXPECT_NEAR(box.xMax(), 0.2f, 1e-5f);
  EXPECT_NEAR(box.yMin(), 1.0f, 1e-5f);
  EXPECT_NEAR(box.yMax(), 2.0f, 1e-5f);
}

TEST_F(BoxTriggerTest, ContactsAreFoundInWorldSpace) {
  // Canvas-like parent: 100 units of the slot are one world unit.
  holder_->SetLocalScale({0.01f, 0.01f, 1});
  slot_->SetLocalPosition({300, 0});  // world x 3, box 2.5 .. 3.5
  piece_->SetLocalScale({0.01f, 0.01f, 1});
  piece_->SetLocalPosition({4.0f, 0});  // box 3.5 .. 4.5: touching edges do not overlap
  EXPECT_EQ(StepEvents(), Events{});
  piece_->SetLocalPosition({3.9f, 0});
  EXPECT_EQ(StepEvents(), (Events{"slot enter piece", "piece enter slot"}));
}

}  // namespace

// Areas made in another order than the scene's, in a column (so the sweep runs along y),
// some touching the piece only at an edge: the piece meets exactly the overlapping ones,
// each pair told in scene order (the columns come before the slot's holder), the earlier
// area first.
TEST_F(BoxTriggerTest, ManyAreasMeetThePieceInSceneOrder) {
  Scene& scene = harness_.scene();
  const float ys[] = {-250, 150, -99.5f, 100, 40, -100};  // 100 and -100 only touch the piece
  for (int i = 5; i >= 0; --i) {
    auto& column = scene.CreateObject("column");
    column.SetSiblingIndex(0);
    auto& area = scene.CreateObject("area" + std::to_string(i), &column);
    area.SetLocalPosition({0, ys[i]});
    area.AddComponent<BoxTrigger>();
    area.AddComponent<Recorder>(&events_);
  }
  harness_.Step();
  piece_->SetLocalPosition({0, 0});
  EXPECT_EQ(StepEvents(), (Events{"area2 enter piece", "piece enter area2", "area4 enter piece",
                                  "piece enter area4", "slot enter piece", "piece enter slot"}));
}
