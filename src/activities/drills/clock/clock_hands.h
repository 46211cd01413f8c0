// The hands of the clock face, which the child may turn: a press on the face takes the hand
// nearest the finger (the one pointing closer to it; of two pointing alike, the short hour
// hand near the middle and the minute hand farther out), and the drag turns it to the finger.
// The minute hand stops on whole minutes and takes the hour hand along as a clock does; the
// hour hand stops on the hour it is pointed past, as far past it as the minutes say.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace wumblers {

class ClockHands : public engine::Behaviour {
 public:
  static constexpr float kShortReach = 150.0f;  // the hour hand's reach, face units, for a press
  static constexpr float kAlike = 20.0f;        // degrees apart where two hands point alike
  static constexpr float kBefore = 5.0f;        // degrees short of an hour that still point at it

  engine::Ref<engine::GameObject> hourHand;  // turned about its middle, 0 pointing at twelve
  engine::Ref<engine::GameObject> minuteHand;
  bool turnable = false;  // only while the child sets the time
  float radius = 300.0f;  // of the face, in its own units: a press beyond it is not on the face

  // The hands at `hour`:`minutes` (hour 1 to 12).
  void Show(int hour, int minutes);
  // What the hands show: the hour 1 to 12, the minutes 0 to 59.
  int hour() const { return hour_ == 0 ? 12 : hour_; }
  int minutes() const { return minutes_; }

  // The hands' turns, clockwise from twelve in degrees, for a time.
  static float HourAngle(int hour, int minutes);
  static float MinuteAngle(int minutes);

  void Update() override;

 private:
  enum class Held { kNone, kHour, kMinute };
  void Place();
  void TurnTo(float degrees);

  Held held_ = Held::kNone;
  int hour_ = 0;  // 0 to 11, 0 for twelve
  int minutes_ = 0;
};

}  // namespace wumblers
