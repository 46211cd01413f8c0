/*
 * Checks what Input reports of the pointer and the back key, frame by frame. Poller turns each
 * Update into a short word, so a whole gesture is compared as one string. SetUp steps one frame
 * and then clears that string, so each test starts with an empty record.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"
#include "engine/testing/harness.h"

namespace {

using engine::Input;
using engine::PointerEvent;
using engine::Vector2;

// What a behaviour's Update saw of the primary button, frame by frame: D down, H held, U up.
class Poller : public engine::Behaviour {
 public:
  std::string seen;
  void Update() override {
    std::string frame;
    if (Input::GetMouseButtonDown(0)) frame += 'D';
    if (Input::GetMouseButton(0)) frame += 'H';
    if (Input::GetMouseButtonUp(0)) frame += 'U';
    // No test presses button 1, so a '!' would show a primary press reported for the wrong button.
    if (Input::GetMouseButton(1)) frame += '!';
    seen += (frame.empty() ? "-" : frame) + " ";
  }
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.Load("input",
                 [this](engine::Scene& s) { poller = &s.CreateObject("poller").AddComponent<Poller>(); });
    harness.Step();
    poller->seen.clear();
  }
  engine::testing::Harness harness;
  Poller* poller = nullptr;
};

TEST_F(InputTest, DownAndUpHoldForTheFrameOfThePressAndTheReleaseOnly) {
  harness.PressScreen({100.0f, 200.0f});
  harness.Step();
  harness.MoveScreen({150.0f, 220.0f});
  EXPECT_EQ(Input::mousePosition(), Vector2(150.0f, 220.0f));
  harness.ReleaseScreen({160.0f, 230.0f});
  harness.Step();
  // Press, move and release each run a frame of their own, which with the two plain steps makes
  // five words.
  EXPECT_EQ(poller->seen, "DH H H U - ");
  EXPECT_EQ(Input::mousePosition(), Vector2(160.0f, 230.0f));
}

TEST_F(InputTest, PressAndReleaseInOneFrameRaiseBothFlags) {
  // Queued directly because the harness's press would already run a frame. With both events taken
  // in before Update, the button is up again and H is missing, though both flags are raised.
  harness.runtime().QueuePointer({PointerEvent::Type::Down, {10.0f, 10.0f}});
  harness.runtime().QueuePointer({PointerEvent::Type::Up, {10.0f, 10.0f}});
  harness.Step(2);
  EXPECT_EQ(poller->seen, "DU - ");
}

TEST_F(InputTest, BackKeyIsSeenInItsFrameOnly) {
  harness.BackKey();
  // The flag can still be read between frames; the next step clears it.
  EXPECT_TRUE(Input::backKeyDown());
  harness.Step();
  EXPECT_FALSE(Input::backKeyDown());
}

}  // namespace
