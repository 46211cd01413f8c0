/*
 * Drives an Animator by hand with exact time steps and compares the pose, state name and colours
 * it leaves behind with values worked out from the keys. The fixture puts one live object with an
 * image, an image child and a JSON controller into a scene; a test then sets parameters, calls
 * Advance and reads the object. Parameters take effect in the next Advance, not when they are set,
 * so the order of the calls matters. Later tests swap in controllers loaded through Resources,
 * whose roots are static and are therefore cleared again after use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/testing/harness.h"
#include "engine/ui/graphic.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// A: loops 1 s, slides 10 units right. B: 0.5 s, turns 90°, then back to A.
// Tinted: while the bool "Sad" holds, the image fades and its child changes colour.
const char* kController = R"({
  "parameters": { "Go": "trigger", "Sad": "bool" },
  "defaultState": "A",
  "states": [
    { "name": "A", "length": 1.0, "loop": true, "tracks": [
      { "property": "position", "keys": [ { "time": 0, "value": [0, 0] }, { "time": 1, "value": [10, 0] } ] } ] },
    { "name": "B", "length": 0.5, "tracks": [
      { "property": "rotation", "keys": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 90 } ] },
      { "property": "scale", "keys": [ { "time": 0, "value": [1, 1] }, { "time": 0.5, "value": [2, 0.5] } ] } ] },
    { "name": "Tinted", "length": 1.0, "tracks": [
      { "property": "alpha", "keys": [ { "time": 0, "value": 1 }, { "time": 1, "value": 0 } ] },
      { "target": "#0", "property": "color", "keys": [ { "time": 0, "value": [1, 0, 0] } ] } ] }
  ],
  "transitions": [
    { "from": "A", "to": "B", "trigger": "Go" },
    { "from": "B", "to": "A", "exit": true },
    { "from": "*", "to": "Tinted", "bool": "Sad" },
    { "from": "Tinted", "to": "A", "bool": "Sad", "value": false }
  ]
})";

// The raw pointers refer to objects inside the scene that the harness has loaded, so they are
// usable while that scene stays loaded.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.Load("Anim", [this](Scene& scene) {
      object_ = &scene.CreateObject("mascot");
      // The rest position is not zero, so that an offset can be told from an absolute value: a key
      // value of 2.5 must give x = 102.5 and not 2.5.
      object_->SetLocalPosition({100, 50});
      image_ = &object_->AddComponent<Image>();
      // As the first child, this image is the one that the "#0" track of Tinted colours.
      child_ = &object_->CreateChild("face").AddComponent<Image>();
      animator_ = &object_->AddComponent<Animator>();
      animator_->SetController(AnimatorController::FromJson(kController, "Test"));
    });
  }
  float x() const { return object_->localPosition().x; }

  engine::testing::Harness harness_;
  GameObject* object_ = nullptr;
  Image* image_ = nullptr;
  Image* child_ = nullptr;
  Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, DefaultStateLoopsAsOffsetFromTheRestPose) {
  EXPECT_EQ(animator_->currentState(), "A");
  // A quarter of the way between the keys 0 and 10 is 2.5, which is added to the rest x of 100; y
  // gets an offset of 0 and stays at 50.
  animator_->Advance(0.25f);
  EXPECT_NEAR(x(), 102.5f, 1e-4f);
  EXPECT_NEAR(object_->localPosition().y, 50.0f, 1e-4f);
  animator_->Advance(1.0f);  // wraps to 0.25 s
  EXPECT_NEAR(x(), 102.5f, 1e-4f);
  EXPECT_EQ(animator_->currentState(), "A");
}

TEST_F(AnimatorTest, TriggerIsConsumedAndExitReturnsWithTheLeftOverTime) {
  animator_->Advance(0.5f);
  animator_->SetTrigger("Go");
  // The step that takes a transition enters the new state at time 0; its own 0.1 s is not played
  // in B. That is why the next step of 0.25 s lands exactly halfway: 45 of 90 degrees, scale 1.5
  // and 0.75.
  animator_->Advance(0.1f);
  EXPECT_EQ(animator_->currentState(), "B");
  EXPECT_NEAR(x(), 100.0f, 1e-4f);  // position is not animated in B: back at rest
  animator_->Advance(0.25f);
  EXPECT_NEAR(object_->localRotation(), 45.0f, 1e-3f);
  EXPECT_NEAR(object_->localScale().x, 1.5f, 1e-4f);
  EXPECT_NEAR(object_->localScale().y, 0.75f, 1e-4f);
  // B has played 0.25 s, so this step reaches 0.6 s against a length of 0.5 s. The 0.1 s left over
  // is played in A, giving x = 100 + 10 * 0.1 = 101, while rotation and scale, which A does not
  // animate, return to rest.
  animator_->Advance(0.35f);  // 0.1 s past the end of B
  EXPECT_EQ(animator_->currentState(), "A");
  EXPECT_NEAR(animator_->stateTime(), 0.1f, 1e-4f);
  EXPECT_NEAR(x(), 101.0f, 1e-4f);
  EXPECT_NEAR(object_->localRotation(), 0.0f, 1e-4f);
  EXPECT_NEAR(object_->localScale().x, 1.0f, 1e-4f);
  animator_->Advance(0.1f);
  EXPECT_EQ(animator_->currentState(), "A");  // the trigger was used up
}

TEST_F(AnimatorTest, RebindTakesThePlacementOfTheNextStepAsTheRest) {
  animator_->Advance(0.5f);
  animator_->SetTrigger("Go");
  animator_->Advance(0.1f);  // in B, back at the rest x = 100
  // Forgets the rest pose taken earlier. The next step reads x = 300 as the new rest, plays the
  // 0.5 s of B and 0.1 s of A, and so ends at 300 + 1. With the old rest it would end at 101.
  animator_->Rebind();
  object_->SetLocalPosition({300, 50});  // moved by something else
  animator_->Advance(0.6f);              // back in A, 0.1 s in
  EXPECT_NEAR(x(), 301.0f, 1e-4f);
}

TEST_F(AnimatorTest, UnusedTriggerWaitsUntilATransitionTakesItOrItIsReset) {
  animator_->SetBool("Sad", true);
  animator_->Advance(0.1f);
  ASSERT_EQ(animator_->currentState(), "Tinted");
  animator_->SetTrigger("Go");  // no transition from Tinted uses it
  animator_->Advance(0.1f);
  EXPECT_EQ(animator_->currentState(), "Tinted");
  animator_->SetBool("Sad", false);
  // One step takes one transition: "Go" is already waiting, yet this step stops in A, and the next
  // one moves on to B.
  animator_->Advance(0.1f);
  EXPECT_EQ(animator_->currentState(), "A");
  animator_->Advance(0.1f);
  EXPECT_EQ(animator_->currentState(), "B");

  // B was entered at time 0 by the step before, so 0.6 s runs past its 0.5 s and back into A.
  animator_->Advance(0.6f);
  ASSERT_EQ(animator_->currentState(), "A");
  animator_->SetTrigger("Go");
  // Clears the trigger before a step has seen it, so A stays although it has a transition for
  // "Go".
  animator_->ResetTrigger("Go");
  animator_->Advance(0.1f);
  EXPECT_EQ(animator_->currentState(), "A");
}

TEST_F(AnimatorTest, BoolsDriveTransitionsAndColourTracks) {
  EXPECT_FALSE(animator_->GetBool("Sad"));
  animator_->SetBool("Sad", true);
  EXPECT_TRUE(animator_->GetBool("Sad"));
  // Enters Tinted at time 0. "Sad" still holds during the next step, so a restart there would put
  // the time back to 0 and leave alpha at 1; playing on for 0.5 s gives 0.5.
  animator_->Advance(0.1f);
  animator_->Advance(0.5f);
  EXPECT_EQ(animator_->currentState(), "Tinted");  // a bool any-state transition does not restart
  EXPECT_NEAR(image_->color().a, 0.5f, 1e-4f);
  EXPECT_EQ(image_->color().r, 1.0f);
  // The colour key has three components, and the child's alpha stays at 1.
  EXPECT_EQ(child_->color(), Color(1, 0, 0, 1));
  animator_->SetBool("Sad", false);
  animator_->Advance(0.1f);
  EXPECT_EQ(image_->color(), Color::white());  // rest colours are back
  EXPECT_EQ(child_->color(), Color::white());
}

TEST_F(AnimatorTest, StepAnimatorsSkipsDisabledAndInactive) {
  animator_->SetEnabled(false);
  // Goes through the frame loop instead of Advance, since it is the loop that has to leave a
  // disabled animator alone.
  harness_.StepSeconds(0.25);
  EXPECT_NEAR(x(), 100.0f, 1e-4f);
  animator_->SetEnabled(true);
  harness_.Step();
  EXPECT_GT(x(), 100.0f);
}

TEST(AnimatorControllerTest, MalformedControllersAreRejected) {
  // Each text breaks one rule, in this order: unfinished JSON, no states, unknown property, a
  // single number as a position, a transition to an unknown state, a transition without a
  // condition, a trigger missing from the parameters, and an unknown default state.
  const char* bad[] = {
      "{",
      R"({"states": []})",
      R"({"states": [{"name": "A", "tracks": [{"property": "wobble", "keys": [{"time": 0, "value": 1}]}]}]})",
      R"({"states": [{"name": "A", "tracks": [{"property": "position", "keys": [{"time": 0, "value": 1}]}]}]})",
      R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z", "exit": true}]})",
      R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
      R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "trigger": "Go"}]})",
      R"({"states": [{"name": "A"}], "defaultState": "B"})",
  };
  for (const char* json : bad)
    EXPECT_THROW(AnimatorController::FromJson(json, "Bad"), std::runtime_error) << json;
}

// --- the shipped controllers ---

// Loaded by resource path, as the scenes load them.
std::shared_ptr<AnimatorController> LoadShipped(const std::string& name) {
  // Cleared before as well as after, so that the name is looked up in the shipped assets alone and
  // no root leaks into the next test.
  Resources::ClearRoots();
  Resources::AddRoot(WUMBLERS_ASSETS_DIR);
  auto controller = Resources::LoadController("Animations/" + name);
  Resources::ClearRoots();
  EXPECT_TRUE(controller) << name;
  return controller;
}

TEST_F(AnimatorTest, MascotRunsAndLosesThenIdlesAgain) {
  animator_->SetController(LoadShipped("Mascot"));
  for (const char* trigger : {"Run", "Lose"}) {
    animator_->SetTrigger(trigger);
    // A step of zero length takes the trigger without playing any of the new state. The states
    // carry the names of their triggers, so one string serves for both.
    animator_->Advance(0.0f);
    EXPECT_EQ(animator_->currentState(), trigger);
    animator_->Advance(0.75f);
    animator_->Advance(0.75f);
    EXPECT_EQ(animator_->currentState(), "Idle") << trigger;
  }
}

TEST_F(AnimatorTest, PawsReachTowardThePlateAndBack) {
  // The reach is an offset from the rest y of 50, and its sign gives the direction: 340 ends at
  // 390, -340 at -290.
  struct Case {
    const char* controller;
    const char* trigger;
    float reach;
    float alphaBefore, alphaAfter;  // of the held cookie, before and after it is placed / taken
  };
  const Case cases[] = {
      {"PawDown", "In", 340, 1, 0},
      {"PawDown", "Out", 340, 0, 1},
      {"PawUp", "In", -340, 1, 0},
      {"PawUp", "Out", -340, 0, 1},
  };
  for (const Case& c : cases) {
    animator_->SetController(LoadShipped(c.controller));
    // Before a trigger is set the paw rests and the cookie, the child image, is hidden.
    animator_->Advance(0.1f);
    EXPECT_NEAR(object_->localPosition().y, 50.0f, 1e-4f);
    EXPECT_EQ(child_->color().a, 0.0f);
    animator_->SetTrigger(c.trigger);
    animator_->Advance(0.0f);
    // The times add up from the entry at 0: half the reach at 0.1 s, all of it at 0.3 s, the
    // cookie switched at 0.42 s, and back in Idle at 0.62 s.
    animator_->Advance(0.1f);
    EXPECT_NEAR(object_->localPosition().y, 50.0f + c.reach / 2, 1e-3f) << c.controller << c.trigger;
    EXPECT_EQ(child_->color().a, c.alphaBefore);
    animator_->Advance(0.2f);
    EXPECT_NEAR(object_->localPosition().y, 50.0f + c.reach, 1e-3f);
    animator_->Advance(0.12f);
    EXPECT_EQ(child_->color().a, c.alphaAfter);
    animator_->Advance(0.2f);
    EXPECT_EQ(animator_->currentState(), "Idle");
    // The paw has to be back at 50 here, because the next case starts from the same object.
    EXPECT_NEAR(object_->localPosition().y, 50.0f, 1e-4f);
  }
}

TEST_F(AnimatorTest, SpriteTracksStepThroughLoadedSprites) {
  fs::path root = fs::temp_directory_path() / "wumblers-anim-sprites";
  fs::create_directories(root / "s");
  const char* svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)";
  std::ofstream(root / "s" / "one.svg") << svg;
  std::ofstream(root / "s" / "two.svg") << svg;
  // Sprite keys name files relative to a root and without the extension, so the root must be added
  // before the controller is loaded.
  Resources::AddRoot(root);
  animator_->SetController(AnimatorController::FromJson(R"({"states": [{"name": "A", "length": 1, "tracks": [
      {"property": "sprite", "keys": [{"time": 0, "sprite": "s/one"}, {"time": 0.5, "sprite": "s/two"}]}]}]})"));
  // Sprites are not blended: the first one holds at 0.4 s, and the key at 0.5 s has replaced it by
  // 0.6 s.
  animator_->Advance(0.4f);
  ASSERT_TRUE(image_->sprite());
  EXPECT_EQ(image_->sprite()->name, "s/one");
  animator_->Advance(0.2f);
  ASSERT_TRUE(image_->sprite());
  EXPECT_EQ(image_->sprite()->name, "s/two");
  Resources::ClearRoots();
  fs::remove_all(root);
}

}  // namespace
