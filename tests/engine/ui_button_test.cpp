/*
 * Drives buttons through a test harness and checks their click list, selection and pressed tint.
 * The fixture builds a canvas with two buttons, and the tests either tap or press through the
 * harness, which goes by position, or call Click directly. Listeners append to a shared list, so
 * the order and number of calls can be compared. The last test builds its own scene, because there
 * a layout has to place the buttons before they can be hit.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

using engine::Button;
using engine::Color;
using engine::EventSystem;
using engine::GameObject;
using engine::Image;

namespace {

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The selection is static and outlives a scene, so one left by an earlier test would spoil the
    // checks for a null selection.
    EventSystem::Reset();
    engine::Log::Clear();
    // The empty sink does not stop lines from being recorded: a test below still finds its error
    // with Contains.
    engine::Log::SetSink({});
    harness_.Load("Buttons", [](engine::Scene& scene) {
      GameObject& canvas = engine::Canvas::Create(scene);
      for (const char* name : {"Play", "Other"}) {
        GameObject& object = canvas.CreateChild(name);
        object.SetLocalPosition({name == std::string("Play") ? -300.0f : 300.0f, 0.0f, 0.0f});
        // A colour other than white matters for the tint test: white times the tint equals the
        // tint, which would hide a button that replaces the colour instead of multiplying it.
        object.AddComponent<Image>().SetColor(Color(1.0f, 0.5f, 0.2f, 1.0f));
        object.AddComponent<Button>();
      }
    });
    // These pointers do not own their objects and must not be used once the object is destroyed;
    // the destroy test looks the button up again by its path.
    play_ = harness_.Find("Canvas/Play");
    button_ = play_->GetComponent<Button>();
  }
  void TearDown() override { engine::Log::SetDefaultSink(); }

  engine::testing::Harness harness_;
  GameObject* play_ = nullptr;
  Button* button_ = nullptr;
  std::vector<std::string> calls_;
};

TEST_F(ButtonTest, TapRunsTheClickListInOrderAndSelects) {
  button_->AddListener([&] { calls_.push_back("first"); });
  // Pushing straight onto onClick and calling AddListener fill the same list, so the two may be
  // mixed and run in the order added.
  button_->onClick.push_back([&] { calls_.push_back("second"); });
  harness_.Tap(*play_);
  EXPECT_EQ(calls_, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), play_);
}

TEST_F(ButtonTest, SelectionIsSetWhenListenersRun) {
  GameObject* seen = nullptr;
  button_->AddListener([&] { seen = EventSystem::currentSelectedGameObject(); });
  harness_.Tap(*play_);
  EXPECT_EQ(seen, play_);
  seen = nullptr;
  // Selecting the other button first means Click has to move the selection itself, before the
  // listener runs.
  EventSystem::SetSelectedGameObject(harness_.Find("Canvas/Other"));
  button_->Click();
  EXPECT_EQ(seen, play_);
}

TEST_F(ButtonTest, AThrowingListenerIsLoggedAndTheRestRun) {
  button_->AddListener([&] { calls_.push_back("first"); });
  button_->AddListener([] { throw std::out_of_range("index beyond the list"); });
  button_->AddListener([&] { calls_.push_back("third"); });
  harness_.Tap(*play_);
  EXPECT_EQ(calls_, (std::vector<std::string>{"first", "third"}));
  EXPECT_TRUE(engine::Log::Contains("index beyond the list", engine::LogLevel::Error));
}

TEST_F(ButtonTest, ClickRunsTheListAndSelectsWithoutAPointer) {
  button_->AddListener([&] { calls_.push_back("clicked"); });
  button_->Click();
  EXPECT_EQ(calls_, (std::vector<std::string>{"clicked"}));
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), play_);
}

TEST_F(ButtonTest, ListenersAfterOneThatDestroysTheButtonStillRun) {
  // Outside a frame the destroy happens at once, while the list is still running.
  button_->AddListener([&] { engine::Destroy(*play_); });
  button_->AddListener([&] { calls_.push_back("second"); });
  button_->Click();
  // The list must outlast the button it belongs to, since the second listener runs after the first
  // has destroyed the object.
  EXPECT_EQ(calls_, (std::vector<std::string>{"second"}));
  EXPECT_EQ(harness_.Find("Canvas/Play"), nullptr);
}

TEST_F(ButtonTest, NonInteractableButtonIgnoresTaps) {
  button_->interactable = false;
  button_->AddListener([&] { calls_.push_back("clicked"); });
  harness_.Tap(*play_);
  EXPECT_TRUE(calls_.empty());
  EXPECT_FALSE(button_->pressed());
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
}

TEST_F(ButtonTest, PressTintsTheImageUntilRelease) {
  Image* image = play_->GetComponent<Image>();
  Color normal = image->color();
  harness_.Press(*play_);
  EXPECT_TRUE(button_->pressed());
  EXPECT_EQ(image->color(), normal * button_->pressedTint);
  harness_.Release(*harness_.Find("Canvas/Other"));  // released elsewhere: still restored, no click
  EXPECT_FALSE(button_->pressed());
  EXPECT_EQ(image->color(), normal);
}

TEST_F(ButtonTest, ColourSetWhilePressedIsKept) {
  Image* image = play_->GetComponent<Image>();
  harness_.Press(*play_);
  // The release must not blindly put back the colour from before the press, or it would undo a
  // change made by game code meanwhile.
  image->SetColor(Color::black());
  harness_.Release(*play_);
  EXPECT_EQ(image->color(), Color::black());
}

TEST_F(ButtonTest, HidingAPressedButtonRestoresItsColour) {
  Image* image = play_->GetComponent<Image>();
  Color normal = image->color();
  harness_.Press(*play_);
  // No release follows, so hiding the object must itself end the press and restore the colour.
  play_->SetActive(false);
  EXPECT_FALSE(button_->pressed());
  EXPECT_EQ(image->color(), normal);
}

// Layouts run in the frame (after the steps, before drawing): buttons built at the origin are
// where the grid puts them by the time the child can press them.
TEST(ButtonsInALayout, AreTappableWhereTheLayoutPutThem) {
  EventSystem::Reset();
  engine::testing::Harness harness;
  std::vector<int> clicked;
  harness.Load("Grid", [&](engine::Scene& scene) {
    GameObject& canvas = engine::Canvas::Create(scene);
    GameObject& keys = canvas.CreateChild("Keys");
    keys.SetSizeDelta({600, 400});
    auto& grid = keys.AddComponent<engine::GridLayout>();
    grid.cellSize = {150, 150};
    grid.spacing = {20, 20};
    grid.constraint = engine::GridLayout::Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    for (int i = 0; i < 5; ++i) {
      GameObject& key = keys.CreateChild(std::to_string(i));
      key.AddComponent<Image>();
      // The index is captured by value because the loop variable is gone by the time a click
      // arrives.
      key.AddComponent<Button>().AddListener([&clicked, i] { clicked.push_back(i); });
    }
  });
  // One frame has to pass first: until the layout runs, all five keys still sit on top of each
  // other.
  harness.Step();
  // Second row, second cell: centre at x = 0, y = -(150 + 20) / 2.
  harness.PressScreen({960.0f, 540.0f + 85.0f});
  harness.ReleaseScreen({960.0f, 540.0f + 85.0f});
  EXPECT_EQ(clicked, (std::vector<int>{4}));
}

}  // namespace
