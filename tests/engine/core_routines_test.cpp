/*
 * Tests coroutine routines and delayed calls that belong to a Behaviour. Runner offers small
 * routines that write the frame they ran in to marks; a test starts one, steps the harness and
 * compares the frames. A step is 1/60 s, so the waits turn into exact frame counts. The other
 * tests look at how routines and calls end: by being stopped or cancelled, by their owner going
 * inactive or away, by a scene change, or by an exception that is logged while the rest carries
 * on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/testing/harness.h"

namespace {

using engine::Routine;
using engine::Scene;

// Routines whose progress tests read: each step writes the frame it ran in.
class Runner : public engine::Behaviour {
 public:
  // Frame numbers in the order they were written; their count also shows how far a routine has
  // come.
  std::vector<long> marks;

  // The first mark is written inside StartRoutine, before any frame passes; the second on the
  // frame that ends the pause.
  Routine PauseThenMark(float seconds) {
    marks.push_back(engine::Time::frameCount());
    co_await engine::WaitForSeconds(seconds);
    marks.push_back(engine::Time::frameCount());
  }
  Routine Forever() {
    for (;;) {
      co_await engine::NextFrame();
      marks.push_back(engine::Time::frameCount());
    }
  }
  Routine Inner() {
    co_await engine::WaitForSeconds(0.5f);
    marks.push_back(engine::Time::frameCount());
  }
  Routine Outer() {
    co_await Inner();
    // Negative, so that the outer routine's mark can be told from the inner one's in the same
    // list.
    marks.push_back(-engine::Time::frameCount());
  }
  Routine ThrowsAfterAFrame() {
    // Waits a frame so that the exception rises in the frame loop and not inside StartRoutine.
    co_await engine::NextFrame();
    throw std::runtime_error("bad row 12");
  }
  // Keeps a reference to the caller's flag, which must therefore live as long as the routine
  // waits.
  Routine UntilFlag(const bool& flag) {
    auto raised = [&flag] { return flag; };
    co_await engine::WaitUntil(raised);
    marks.push_back(engine::Time::frameCount());
  }
  // Takes the pointer by value, so the routine and its condition each own a share of the flag
  // while waiting.
  Routine UntilShared(std::shared_ptr<bool> flag) {
    auto raised = [flag] { return *flag; };
    co_await engine::WaitUntil(raised);
    marks.push_back(engine::Time::frameCount());
  }
  // A template, so that a value that is no std::exception can be thrown as well.
  template <class Error>
  Routine UntilThrowingCondition(Error error) {
    auto throws = [error]() -> bool { throw error; };
    co_await engine::WaitUntil(throws);
    marks.push_back(engine::Time::frameCount());
  }
  Routine Realtime(float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    marks.push_back(engine::Time::frameCount());
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::Clear();
    harness.Load("routines",
                 [this](Scene& scene) { runner = &scene.CreateObject("runner").AddComponent<Runner>(); });
    // Lets the runner have its first frame, so that the frame counts in the tests begin from a
    // started object.
    harness.Step();
  }
  engine::testing::Harness harness;
  Runner* runner = nullptr;
};

TEST_F(RoutineTest, PauseResumesOnTheFirstFrameAtOrAfterItsEnd) {
  struct Case {
    float seconds;
    long frames;
  };
  // The frame count is the pause times 60, rounded up, and at least 1: 0.01 s is 0.6 of a frame
  // and takes 1, a zero pause also takes 1, and a millisecond over one frame takes 2.
  for (Case c :
       {Case{2.0f, 120}, Case{0.5f, 30}, Case{0.01f, 1}, Case{0.0f, 1}, Case{1.0f / 60.0f + 0.001f, 2}}) {
    runner->marks.clear();
    runner->StartRoutine(runner->PauseThenMark(c.seconds));
    long started = engine::Time::frameCount();
    // Stops one frame short, where the second mark must still be missing; the next step must bring
    // it.
    harness.Step(static_cast<int>(c.frames) - 1);
    EXPECT_EQ(runner->marks.size(), 1u) << c.seconds;
    harness.Step();
    ASSERT_EQ(runner->marks.size(), 2u) << c.seconds;
    EXPECT_EQ(runner->marks[1] - started, c.frames) << c.seconds;
  }
}

TEST_F(RoutineTest, ScaledPauseFollowsTheTimeScaleAndRealtimeDoesNot) {
  engine::Time::SetTimeScale(0.5f);
  runner->StartRoutine(runner->PauseThenMark(1.0f));
  runner->StartRoutine(runner->Realtime(1.0f));
  long started = engine::Time::frameCount();
  harness.Step(120);
  // Put back before the first ASSERT, which would leave the test and keep the half speed for the
  // next one.
  engine::Time::SetTimeScale(1.0f);
  // One mark from the start of the scaled pause and one from the end of each wait. At half speed 1
  // s of scaled time takes 120 frames, and 1 s of real time takes 60.
  ASSERT_EQ(runner->marks.size(), 3u);
  EXPECT_EQ(runner->marks[1] - started, 60);   // real time
  EXPECT_EQ(runner->marks[2] - started, 120);  // scaled time
}

TEST_F(RoutineTest, AwaitedRoutineRunsAsASubRoutine) {
  runner->StartRoutine(runner->Outer());
  long started = engine::Time::frameCount();
  // Half a second is 30 frames, and the outer routine goes on in the very frame in which the inner
  // one ends.
  harness.Step(30);
  ASSERT_EQ(runner->marks.size(), 2u);
  EXPECT_EQ(runner->marks[0], started + 30);
  EXPECT_EQ(runner->marks[1], -(started + 30));
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
  bool flag = false;
  runner->StartRoutine(runner->UntilFlag(flag));
  harness.Step(3);
  EXPECT_TRUE(runner->marks.empty());
  flag = true;
  harness.Step();
  EXPECT_EQ(runner->marks.size(), 1u);
}

// A routine stopped while it waits on a condition that owns data releases that data once.
TEST_F(RoutineTest, StoppedWaitReleasesItsConditionOnce) {
  auto flag = std::make_shared<bool>(false);
  auto handle = runner->StartRoutine(runner->UntilShared(flag));
  harness.Step(2);
  runner->StopRoutine(handle);
  harness.Step();
  // Just the test's own pointer is left: the shares held by the routine's parameter and by the
  // condition have both been given back.
  EXPECT_EQ(flag.use_count(), 1);
  EXPECT_TRUE(runner->marks.empty());
}

TEST_F(RoutineTest, RoutineEndsWithDeactivationDestructionStopAndUnload) {
  enum class End { Deactivate, Destroy, Stop, StopAll, Unload };
  for (End end : {End::Deactivate, End::Destroy, End::Stop, End::StopAll, End::Unload}) {
    // Each case needs a fresh runner, because some of the endings take the old one away.
    harness.Load("routines",
                 [this](Scene& scene) { runner = &scene.CreateObject("runner").AddComponent<Runner>(); });
    auto handle = runner->StartRoutine(runner->Forever());
    harness.Step(2);
    ASSERT_EQ(runner->marks.size(), 2u);
    EXPECT_EQ(runner->runningRoutineCount(), 1);
    switch (end) {
      case End::Deactivate:
        runner->gameObject().SetActive(false);
        break;
      case End::Destroy:
        engine::Destroy(runner->gameObject());
        break;
      case End::Stop:
        runner->StopRoutine(handle);
        break;
      case End::StopAll:
        runner->StopAllRoutines();
        break;
      case End::Unload:
        harness.Load("other", [](Scene&) {});
        break;
    }
    // Checked before a further step, as each ending must act at once. The handle can still be read
    // when the runner is gone.
    EXPECT_TRUE(handle->done) << static_cast<int>(end);
    // Destroy and Unload have removed the runner, so its pointer may be used in the other three
    // cases alone.
    if (end == End::Deactivate || end == End::Stop || end == End::StopAll) {
      harness.Step(2);
      EXPECT_EQ(runner->marks.size(), 2u) << static_cast<int>(end);
      // Switching the object on again must not bring an ended routine back.
      runner->gameObject().SetActive(true);
      EXPECT_EQ(runner->runningRoutineCount(), 0);
    }
  }
}

TEST_F(RoutineTest, RoutineOnAnInactiveObjectLogsAndDoesNothing) {
  runner->gameObject().SetActive(false);
  auto handle = runner->StartRoutine(runner->PauseThenMark(1.0f));
  // The caller gets a handle that is already done, and not even the part before the first wait has
  // run.
  EXPECT_TRUE(handle->done);
  EXPECT_TRUE(runner->marks.empty());
  EXPECT_TRUE(engine::Log::Contains("inactive", engine::LogLevel::Error));
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEndsAloneWhileOthersGoOn) {
  runner->StartRoutine(runner->ThrowsAfterAFrame());
  runner->StartRoutine(runner->Forever());
  harness.Step(3);
  EXPECT_TRUE(engine::Log::Contains("bad row 12", engine::LogLevel::Error));
  // The throwing routine has left the list, and Forever has marked each of the three frames.
  EXPECT_EQ(runner->runningRoutineCount(), 1);
  EXPECT_EQ(runner->marks.size(), 3u);
}

TEST_F(RoutineTest, ThrowingWaitConditionEndsItsRoutineOnly) {
  runner->StartRoutine(runner->UntilThrowingCondition(std::runtime_error("no such row")));
  // An int carries no message, so the log says "unknown exception" for it.
  runner->StartRoutine(runner->UntilThrowingCondition(42));
  runner->StartRoutine(runner->Forever());
  harness.Step(3);
  EXPECT_TRUE(engine::Log::Contains("no such row", engine::LogLevel::Error));
  EXPECT_TRUE(engine::Log::Contains("unknown exception", engine::LogLevel::Error));
  EXPECT_EQ(runner->runningRoutineCount(), 1);
  EXPECT_EQ(runner->marks.size(), 3u);
}

TEST_F(RoutineTest, RoutineOwnedByOneBehaviourMayBeAnotherBehavioursMember) {
  auto& helper = runner->gameObject().CreateChild("helper").AddComponent<Runner>();
  // The routine writes to the helper's marks but belongs to the runner that started it, so it is
  // the runner's state that decides when it ends.
  auto handle = runner->StartRoutine(helper.Forever());
  harness.Step(2);
  EXPECT_EQ(helper.marks.size(), 2u);
  EXPECT_EQ(runner->runningRoutineCount(), 1);
  helper.gameObject().SetActive(false);  // the owner is still active
  harness.Step();
  EXPECT_EQ(helper.marks.size(), 3u);
  runner->gameObject().SetActive(false);
  EXPECT_TRUE(handle->done);
}

TEST_F(RoutineTest, DelayedCallRunsOnceAfterItsDelayEvenOnAnInactiveOwner) {
  int calls = 0;
  runner->Invoke("Align", 1.0f, [&calls] { ++calls; });
  EXPECT_TRUE(runner->IsInvoking("Align"));
  // A routine would end here; a delayed call goes on counting.
  runner->gameObject().SetActive(false);
  // A delay of 1 s is 60 frames: nothing after 59, the call on the next one, and no repeat in the
  // 60 after that.
  harness.Step(59);
  EXPECT_EQ(calls, 0);
  harness.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(runner->IsInvoking("Align"));
  harness.Step(60);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, DelayedCallEndsWithCancelDestroyAndUnload) {
  enum class End { Cancel, CancelAll, Destroy, Unload };
  for (End end : {End::Cancel, End::CancelAll, End::Destroy, End::Unload}) {
    harness.Load("routines",
                 [this](Scene& scene) { runner = &scene.CreateObject("runner").AddComponent<Runner>(); });
    int calls = 0;
    runner->Invoke("Later", 0.1f, [&calls] { ++calls; });
    switch (end) {
      case End::Cancel:
        runner->CancelInvoke("Later");
        break;
      case End::CancelAll:
        // Without a name it cancels whatever calls are pending.
        runner->CancelInvoke();
        break;
      case End::Destroy:
        engine::Destroy(runner->gameObject());
        break;
      case End::Unload:
        harness.Load("other", [](Scene&) {});
        break;
    }
    // The delay of 0.1 s is 6 frames, so a call that had survived would have run well within 20.
    harness.Step(20);
    EXPECT_EQ(calls, 0) << static_cast<int>(end);
  }
}

TEST_F(RoutineTest, ThrowingDelayedCallIsLogged) {
  // The exception must end in the log and not come out of Step, or the test would fail there.
  runner->Invoke("Broken", 0.0f, [] { throw std::out_of_range("no such card"); });
  harness.Step();
  EXPECT_TRUE(engine::Log::Contains("no such card", engine::LogLevel::Error));
}

}  // namespace
