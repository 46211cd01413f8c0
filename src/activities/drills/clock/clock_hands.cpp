#include "src/activities/drills/clock/clock_hands.h"

#include <cmath>
#include <numbers>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "src/shell/question_round.h"

namespace wumblers {

namespace {

// Degrees between two turns, 0 to 180.
float Apart(float a, float b) {
  float d = std::fmod(std::abs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

int Wrap(int value, int period) { return ((value % period) + period) % period; }

}  // namespace

float ClockHands::HourAngle(int hour, int minutes) {
  return static_cast<float>(hour % 12) * 30.0f + static_cast<float>(minutes) * 0.5f;
}

float ClockHands::MinuteAngle(int minutes) { return static_cast<float>(minutes) * 6.0f; }

void ClockHands::Show(int hour, int minutes) {
  hour_ = Wrap(hour, 12);
  minutes_ = Wrap(minutes, 60);
  held_ = Held::kNone;
  Place();
}

void ClockHands::Place() {
  // The scene turns counter-clockwise for a positive angle.
  if (engine::GameObject* hand = hourHand.get()) hand->SetLocalRotation(-HourAngle(hour_, minutes_));
  if (engine::GameObject* hand = minuteHand.get()) hand->SetLocalRotation(-MinuteAngle(minutes_));
}

void ClockHands::Update() {
  if (engine::Input::GetMouseButtonUp(0)) held_ = Held::kNone;
  if (!turnable || !QuestionRound::Asking()) {
    held_ = Held::kNone;
    return;
  }
  if (!engine::Input::GetMouseButton(0) && !engine::Input::GetMouseButtonDown(0)) return;
  engine::Vector2 screen = engine::Input::mousePosition();
  engine::Vector3 world = engine::Camera::ScreenToWorldPoint({screen.x, screen.y, 1.0f});
  engine::Vector2 local = gameObject().InverseTransformPoint({world.x, world.y});
  const float reach = std::hypot(local.x, local.y);
  float turn = static_cast<float>(std::atan2(local.x, local.y) * 180.0 / std::numbers::pi);
  if (turn < 0.0f) turn += 360.0f;
  if (engine::Input::GetMouseButtonDown(0)) {
    if (reach > radius) return;
    const float toHour = Apart(turn, HourAngle(hour_, minutes_));
    const float toMinute = Apart(turn, MinuteAngle(minutes_));
    if (std::abs(toHour - toMinute) < kAlike) {
      held_ = reach < kShortReach ? Held::kHour : Held::kMinute;
    } else {
      held_ = toHour < toMinute ? Held::kHour : Held::kMinute;
    }
  }
  if (held_ != Held::kNone && reach > 1.0f) TurnTo(turn);
}

void ClockHands::TurnTo(float degrees) {
  if (held_ == Held::kMinute) {
    const int before = minutes_;
    minutes_ = Wrap(static_cast<int>(std::lround(degrees / 6.0f)), 60);
    // Past twelve the hour hand goes on to the next hour, or back to the one before.
    if (before >= 45 && minutes_ < 15) hour_ = Wrap(hour_ + 1, 12);
    if (before < 15 && minutes_ >= 45) hour_ = Wrap(hour_ - 1, 12);
  } else {
    // The hour the hand is pointed past, or a little before (a finger on the 7 at 7:40).
    hour_ = Wrap(static_cast<int>(std::floor((degrees + kBefore) / 30.0f)), 12);
  }
  Place();
}

}  // namespace wumblers
