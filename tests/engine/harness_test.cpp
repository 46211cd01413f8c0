/*
 * Checks the harness that other tests rely on: its fixed time step, its mapping from world points
 * to screen pixels, and its pointer gestures. A Tracker polls Input in every Update, so its
 * records show what a behaviour sees of a tap or a drag. SetUp loads the scene and steps one frame
 * before each test.
 */
#include "engine/testing/harness.h"

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

// Writes where the pointer went down, moved and went up, in screen pixels.
class Tracker : public engine::Behaviour {
 public:
  std::vector<Vector2> downs, ups;
  // The press frame counts and the release frame does not, as the button is already up by then.
  int heldFrames = 0;
  void Update() override {
    if (Input::GetMouseButtonDown(0)) downs.push_back(Input::mousePosition());
    if (Input::GetMouseButton(0)) ++heldFrames;
    if (Input::GetMouseButtonUp(0)) ups.push_back(Input::mousePosition());
  }
};

void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class HarnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.Load("harness", [this](engine::Scene& s) {
      tracker = &s.CreateObject("tracker").AddComponent<Tracker>();
      s.CreateObject("left").SetLocalPosition({-4.8f, 2.7f, 0.0f});
      s.CreateObject("right").SetLocalPosition({4.8f, -2.7f, 0.0f});
    });
    harness.Step();
  }
  engine::testing::Harness harness;
  // Points into the loaded scene, which owns the behaviour; loading another scene would leave it
  // dangling.
  Tracker* tracker = nullptr;
};

TEST_F(HarnessTest, StepsAtAFixedSixtiethOfASecond) {
  double before = engine::Time::time();
  harness.StepSeconds(2.0);
  EXPECT_NEAR(engine::Time::time() - before, 2.0, 1e-9);
  // Two seconds at 60 frames each are 120, plus the one stepped in SetUp.
  EXPECT_EQ(engine::Time::frameCount(), 121);
}

TEST_F(HarnessTest, WorldPointsMapToScreenPixelsWithYDown) {
  // One world unit is 100 pixels from the middle of a 1920 × 1080 screen: 960 - 480 = 480, and 540
  // - 270 = 270 because y is turned over.
  ExpectNear(harness.ScreenPointOf(*harness.Find("left")), Vector2(480.0f, 270.0f));
  ExpectNear(harness.ScreenPointOf(*harness.Find("right")), Vector2(1440.0f, 810.0f));
}

TEST_F(HarnessTest, TapPressesThenReleasesOnTheNextFrame) {
  harness.Tap(*harness.Find("left"));
  ASSERT_EQ(tracker->downs.size(), 1u);
  ASSERT_EQ(tracker->ups.size(), 1u);
  ExpectNear(tracker->downs[0], Vector2(480.0f, 270.0f));
  EXPECT_EQ(tracker->heldFrames, 1);
}

TEST_F(HarnessTest, DragMovesOverFramesAndReleasesAtTheTarget) {
  harness.Drag(*harness.Find("left"), *harness.Find("right"), 4);
  ASSERT_EQ(tracker->ups.size(), 1u);
  ExpectNear(tracker->ups[0], Vector2(1440.0f, 810.0f));
  EXPECT_EQ(tracker->heldFrames, 5);  // the press frame and four moves
}

TEST_F(HarnessTest, StepUntilStopsWhenTheConditionHolds) {
  long start = engine::Time::frameCount();
  EXPECT_TRUE(harness.StepUntil([&] { return engine::Time::frameCount() - start >= 10; }));
  // Exactly ten, so the condition is tested after each frame and no extra one is run.
  EXPECT_EQ(engine::Time::frameCount() - start, 10);
  // The second argument limits the wait, so a condition that never holds gives false instead of an
  // endless loop.
  EXPECT_FALSE(harness.StepUntil([] { return false; }, 0.1));
}

TEST_F(HarnessTest, FindsByNameOrPath) {
  // Inactive on purpose: the harness finds such objects without being asked to.
  harness.Find("left")->CreateChild("hand").SetActive(false);
  EXPECT_NE(harness.Find("hand"), nullptr);
  EXPECT_NE(harness.Find("left/hand"), nullptr);
  EXPECT_EQ(harness.Find("nobody"), nullptr);
}

}  // namespace
