#include "src/activities/drills/clock/clock_setup.h"

#include <cmath>
#include <tuple>

#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "src/activities/answers/tile_answer.h"
#include "src/activities/drills/clock/clock_hands.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/number_text.h"
#include "src/shell/question_round.h"
#include "src/shell/question_set.h"
#include "src/shell/voice_paths.h"

namespace wumblers {

namespace {

std::string TwoDigits(int n) {
  std::string digits(n < 10 ? 1 : 0, '0');
  digits += std::to_string(n);
  return digits;
}

}  // namespace

std::optional<int> ClockSetup::Asked(const ClockSetup& clock) {
  if (!QuestionRound::Asking() || clock.asks == Asks::kHands) return std::nullopt;
  return QuestionRound::Step() == 1 ? clock.hour : clock.minutes;
}

AnswerCheck ClockSetup::Check() { return TileAnswer<ClockSetup>::Check(Asked, 2); }

std::vector<Gesture> ClockSetup::RightAnswer() {
  auto* clock = engine::FindObjectOfType<ClockSetup>();
  if (clock && clock->asks == Asks::kHands)
    return QuestionRound::Asking() ? clock->SetHands() : std::vector<Gesture>{};
  return TileAnswer<ClockSetup>::RightAnswer(Asked);
}

std::vector<Gesture> ClockSetup::SetHands() const {
  // The marks of the minutes around the face: the minute hand's, then the last one the hour
  // hand has passed at this time.
  const int hourMark = static_cast<int>(std::floor(ClockHands::HourAngle(hour, minutes) / 6.0f)) % 60;
  return {{"Canvas/Face/MinuteHand/Tip", "Canvas/Face/Minute" + std::to_string(minutes)},
          {"Canvas/Face/HourHand/Tip", "Canvas/Face/Minute" + std::to_string(hourMark)},
          {"Canvas/Check", ""}};
}

void ClockSetup::BuildLevel(int lvl) {
  const ReadData::Row3& row = query.at(static_cast<std::size_t>(lvl));
  const std::string& kind = std::get<0>(row);
  asks = kind == "time" ? Asks::kTime : kind == "hands" ? Asks::kHands : Asks::kHour;
  hour = NumberText::Parse(std::get<1>(row));
  minutes = NumberText::Parse(std::get<2>(row));
  const bool setting = asks == Asks::kHands;
  // Hands to be set start at twelve o'clock.
  hands->Show(setting ? 12 : hour, setting ? 0 : minutes);
  hands->turnable = setting;
  checkButton->SetActive(setting);
  for (const auto& entry : tileEntry) {
    if (engine::GameObject* object = entry.get()) object->SetActive(!setting);
  }
  ShowTime(setting, asks != Asks::kTime);
  QuestionRound::Show();
  QuestionRound::Ask(asks == Asks::kTime ? 2 : 1);
}

void ClockSetup::CheckHands() {
  if (!QuestionRound::Asking() || asks != Asks::kHands) return;
  if (hands->hour() == hour && hands->minutes() == minutes) {
    NextTurn();
  } else if (auto* sounds = engine::FindObjectOfType<AnimationSounds>()) {
    sounds->Lose();
  }
}

void ClockSetup::ShowTime(bool hourKnown, bool minutesKnown) {
  hourText->SetText(hourKnown ? std::to_string(hour) : "?");
  minuteText->SetText(minutesKnown ? TwoDigits(minutes) : "??");
}

void ClockSetup::NextTurn() {
  if (!QuestionRound::Answer()) return;
  if (QuestionRound::Current() == QuestionRound::Phase::kBetweenSteps) {
    ShowTime(true, false);
    clipQueue.Enqueue(VoicePaths::AdultNumber(hour));
    StartRoutine(AskMinutes());
    return;
  }
  ShowTime(true, true);
  hands->turnable = false;
  hands->Show(hour, minutes);
  for (const std::string& part : VoicePaths::Time(hour, minutes)) clipQueue.Enqueue(part);
  QuestionSet::Reward(instance.get(), quest_no);
  StartRoutine(wait());
}

engine::Routine ClockSetup::AskMinutes() {
  co_await engine::WaitForSeconds(kBeforeMinutes);
  QuestionRound::NextStep();
}

engine::Routine ClockSetup::wait() {
  return QuestionSet::NextQuestion(*this, quest_no, kQuestions, kBeforeNextQuestion);
}

void ClockSetup::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) { QuestionSet::PlaySFX(*this, c); }

void ClockSetup::DestroyAllChilds() {
  if (engine::Text* text = hourText.get()) text->SetText("");
  if (engine::Text* text = minuteText.get()) text->SetText("");
}

void ClockSetup::LoadResetMenu() {
  DestroyAllChilds();
  ResetStatics();
  QuestionSet::BackToMenu(*this, clip);
}

}  // namespace wumblers
