#include "src/activities/drills/clock/clock_scene.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "src/activities/answers/number_palette.h"
#include "src/activities/drills/clock/clock_hands.h"
#include "src/activities/drills/clock/clock_setup.h"
#include "src/shell/activity_scene.h"
#include "src/shell/ui_kit.h"

namespace wumblers {

namespace {

constexpr engine::Color kWall = engine::Color::Hex(0xd8f1ff);
constexpr engine::Vector2 kFace{-250.0f, -10.0f};
constexpr float kFaceSize = 600.0f;  // the face's picture is drawn 600 units across
constexpr float kNumberRadius = 212.0f;
constexpr float kMarkRadius = 232.0f;  // the minute marks, where the minute hand's tip points
constexpr engine::Vector2 kTimeCard{380.0f, 250.0f};
constexpr engine::Vector2 kSlots{380.0f, -40.0f};

engine::GameObject& BuildFace(engine::GameObject& canvas) {
  auto& face = UiKit::Picture(canvas, "Face", "sprites/clock/face", {kFaceSize, kFaceSize}, kFace,
                              engine::Color::white());
  face.GetComponent<engine::Image>()->SetRaycastTarget(false);
  for (int n = 1; n <= 12; ++n) {
    const double turn = n * std::numbers::pi / 6.0;
    const engine::Vector2 at{static_cast<float>(kNumberRadius * std::sin(turn)),
                             static_cast<float>(kNumberRadius * std::cos(turn)) + 4.0f};
    UiKit::Label(face, "Number" + std::to_string(n), std::to_string(n), 72.0f, {120.0f, 100.0f}, at);
  }
  // Unseen places at every minute, where a hand set by a drag is let go.
  for (int m = 0; m < 60; ++m) {
    const double turn = m * std::numbers::pi / 30.0;
    auto& mark = face.CreateChild("Minute" + std::to_string(m));
    mark.SetSizeDelta({20.0f, 20.0f});
    mark.SetLocalPosition(
        {static_cast<float>(kMarkRadius * std::sin(turn)), static_cast<float>(kMarkRadius * std::cos(turn))});
  }
  return face;
}

// A hand's picture points up from its middle, which sits on the face's middle; its "Tip" is
// where a finger takes it to turn it.
engine::GameObject& BuildHand(engine::GameObject& face, const char* name, const char* sprite,
                              engine::Vector2 size, float tip) {
  auto& hand = UiKit::Picture(face, name, sprite, size, {0.0f, 0.0f}, engine::Color::white());
  hand.GetComponent<engine::Image>()->SetRaycastTarget(false);
  auto& end = hand.CreateChild("Tip");
  end.SetSizeDelta({20.0f, 20.0f});
  end.SetLocalPosition({0.0f, tip});
  return hand;
}

struct TimeCard {
  engine::Text* hours;
  engine::Text* minutes;
};

TimeCard BuildTimeCard(engine::GameObject& canvas) {
  auto& card = UiKit::Picture(canvas, "TimeCard", "sprites/tiles/question_card", {520.0f, 180.0f}, kTimeCard,
                              engine::Color::white());
  card.GetComponent<engine::Image>()->SetRaycastTarget(false);
  TimeCard time{};
  time.hours = &UiKit::Label(card, "Hours", "", 110.0f, {200.0f, 150.0f}, {-120.0f, 4.0f},
                             engine::Color::Hex(0x3a7bd5));
  UiKit::Label(card, "Colon", ":", 110.0f, {60.0f, 150.0f}, {0.0f, 10.0f});
  time.minutes = &UiKit::Label(card, "Minutes", "", 110.0f, {200.0f, 150.0f}, {120.0f, 4.0f},
                               engine::Color::Hex(0xff6f3c));
  return time;
}

}  // namespace

void ClockScene::Build(engine::Scene& scene) {
  auto& canvas = ActivityScene::Begin(scene, "sprites/ui/background_menu", kWall);
  auto& setup = ActivityScene::Controller<ClockSetup>(scene, "ClockSetup", "levels/Clock");

  engine::GameObject& face = BuildFace(canvas);
  setup.questionParent = &face;
  auto& hands = face.AddComponent<ClockHands>();
  hands.radius = kFaceSize / 2.0f;
  hands.hourHand = &BuildHand(face, "HourHand", "sprites/clock/hour_hand", {90.0f, 330.0f}, 120.0f);
  hands.minuteHand = &BuildHand(face, "MinuteHand", "sprites/clock/minute_hand", {80.0f, 510.0f}, 215.0f);
  setup.hands = &hands;
  TimeCard time = BuildTimeCard(canvas);
  setup.hourText = time.hours;
  setup.minuteText = time.minutes;

  NumberPalette::Slots slots = NumberPalette::BuildSlots(canvas, kSlots);
  // The tick that judges the hands set to the time on the card.
  auto& check = UiKit::PictureButton(canvas, "Check", "sprites/ui/button_round", {170.0f, 170.0f}, kSlots,
                                     engine::Color::Hex(0x7ed957));
  UiKit::Picture(check.gameObject(), "Icon", "sprites/ui/icon_check", {110.0f, 110.0f}, {0.0f, 4.0f})
      .GetComponent<engine::Image>()
      ->SetRaycastTarget(false);
  UiKit::ClickSoundOnTap(check);
  ClockSetup* controller = &setup;
  check.AddListener([controller] { controller->CheckHands(); });
  check.gameObject().SetActive(false);
  setup.checkButton = &check.gameObject();
  ActivityScene::Finish(scene, canvas, setup, {.mascot = {560.0f, -250.0f}, .mascotSize = 220.0f});
  engine::GameObject& palette = NumberPalette::BuildPalette(canvas, slots);
  setup.tileEntry = {slots[0]->parent(), &palette};
}

}  // namespace wumblers
