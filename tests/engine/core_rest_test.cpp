#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"
#include "engine/core/rest.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/testing/harness.h"

namespace {

using namespace engine;

// A bob up and down, as the menu's monsters breathe.
constexpr const char* kBreathing = R"({"defaultState": "Idle", "states": [
  {"name": "Idle", "length": 2, "loop": true, "tracks": [
    {"property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [0, 40]},
                                      {"time": 2, "value": [0, 0]}]}]}]})";

// What a scene may have going on while nobody touches it.
class Busy : public Behaviour {
 public:
  std::function<void(Busy&)> onStart;
  bool awakeEveryFrame = false;
  bool flag = false;
  void Start() override {
    if (onStart) onStart(*this);
  }
  void Update() override {
    if (awakeEveryFrame) Rest::KeepAwake();
  }
  Routine Pause(float seconds) { co_await WaitForSeconds(seconds); }
  Routine WaitForFlag() {
    auto set = [this] { return flag; };
    co_await WaitUntil(set);
  }
};

class RestTest : public ::testing::Test {
 protected:
  void Load(std::function<void(Busy&)> onStart = {}) {
    harness_.Load("Rest", [&](Scene& scene) {
      auto& monster = scene.CreateObject("Monster");
      monster.AddComponent<Animator>().SetController(AnimatorController::FromJson(kBreathing, "Breathing"));
      monster.AddComponent<AudioSource>();
      monster_ = &monster;
      busy_ = &monster.AddComponent<Busy>();
      busy_->onStart = std::move(onStart);
    });
  }
  float height() const { return monster_->localPosition().y; }

  engine::testing::Harness harness_;
  GameObject* monster_ = nullptr;
  Busy* busy_ = nullptr;
};

TEST_F(RestTest, IdleMotionsSlowAndStopAfterTwentySecondsAndATouchWakesThem) {
  Load();
  harness_.StepSeconds(19.5);  // a second into the loop: at its top
  EXPECT_FALSE(Rest::atRest());
  EXPECT_FLOAT_EQ(Rest::motion(), 1.0f);
  EXPECT_DOUBLE_EQ(Rest::nextFrameAt(), Time::unscaledTime());
  harness_.StepSeconds(1.5);
  EXPECT_GT(Rest::motion(), 0.0f);
  EXPECT_LT(Rest::motion(), 1.0f);
  harness_.StepSeconds(Rest::kSettleSeconds);
  EXPECT_TRUE(Rest::atRest());
  EXPECT_FLOAT_EQ(height(), 0.0f);  // settled into its rest pose
  // At rest, the platform may sleep until the next input (and no longer than a while).
  EXPECT_GT(Rest::nextFrameAt(), Time::unscaledTime());
  EXPECT_LE(Rest::nextFrameAt(), Time::unscaledTime() + Rest::kLongestSleep);
  harness_.StepSeconds(10.0);
  EXPECT_FLOAT_EQ(height(), 0.0f);

  harness_.PressScreen({10.0f, 10.0f});
  EXPECT_FALSE(Rest::atRest());
  EXPECT_FLOAT_EQ(Rest::motion(), 1.0f);
  EXPECT_DOUBLE_EQ(Rest::nextFrameAt(), Time::unscaledTime());
  harness_.StepSeconds(0.5);
  EXPECT_GT(height(), 5.0f);  // breathing again from the start of its loop
}

TEST_F(RestTest, WhatAChildWaitsForKeepsTheSceneAwake) {
  struct Case {
    const char* what;
    std::function<void(Busy&)> start;
    bool rests;
  };
  auto clip = std::make_shared<AudioClip>();
  clip->name = "long voice";
  clip->length = 40.0f;
  const Case cases[] = {
      {"nothing", {}, true},
      {"a voice playing", [&](Busy& b) { b.GetComponent<AudioSource>()->PlayOneShot(clip); }, false},
      {"a routine pausing", [](Busy& b) { b.StartRoutine(b.Pause(40.0f)); }, false},
      {"a delayed call", [](Busy& b) { b.Invoke("Later", 40.0f, [] {}); }, false},
      {"a behaviour keeping it awake", [](Busy& b) { b.awakeEveryFrame = true; }, false},
      // The routine waits for the child, as the scene does.
      {"a routine waiting for a condition", [](Busy& b) { b.StartRoutine(b.WaitForFlag()); }, true},
  };
  for (const Case& c : cases) {
    Load(c.start);
    harness_.StepSeconds(30.0);
    EXPECT_EQ(Rest::atRest(), c.rests) << c.what;
  }
}

TEST_F(RestTest, TheSceneRestsOnceTheVoiceEndsAndAConditionStillComesTrue) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "instruction";
  clip->length = 10.0f;
  Load([&](Busy& b) {
    b.GetComponent<AudioSource>()->PlayOneShot(clip);
    b.StartRoutine(b.WaitForFlag());
  });
  harness_.StepSeconds(10.0 + Rest::kIdleSeconds);
  EXPECT_FALSE(Rest::atRest());
  harness_.StepSeconds(Rest::kSettleSeconds + 0.1);
  EXPECT_TRUE(Rest::atRest());
  busy_->flag = true;
  harness_.Step(2);
  EXPECT_EQ(busy_->runningRoutineCount(), 0);
}

TEST_F(RestTest, ANewSceneStartsAwake) {
  Load();
  harness_.StepSeconds(30.0);
  ASSERT_TRUE(Rest::atRest());
  Load();
  harness_.Step();
  EXPECT_FALSE(Rest::atRest());
}

}  // namespace
