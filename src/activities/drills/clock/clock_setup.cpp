#include "src/activities/drills/clock/clock_setup.h"

#include <tuple>

#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "src/activities/answers/tile_answer.h"
#include "src/shell/number_text.h"
#include "src/shell/question_round.h"
#include "src/shell/question_set.h"
#include "src/shell/voice_paths.h"

namespace wumblers {

namespace {

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

std::optional<int> ClockSetup::Asked(const ClockSetup& clock) {
  if (!QuestionRound::Asking()) return std::nullopt;
  return QuestionRound::Step() == 1 ? clock.hour : clock.minutes;
}

AnswerCheck ClockSetup::Check() { return TileAnswer<ClockSetup>::Check(Asked, 2); }

std::vector<Gesture> ClockSetup::RightAnswer() { return TileAnswer<ClockSetup>::RightAnswer(Asked); }

float ClockSetup::HourAngle(int hour, int minutes) {
  return static_cast<float>(hour % 12) * 30.0f + static_cast<float>(minutes) * 0.5f;
}

float ClockSetup::MinuteAngle(int minutes) { return static_cast<float>(minutes) * 6.0f; }

void ClockSetup::BuildLevel(int lvl) {
  const ReadData::Row3& row = query.at(static_cast<std::size_t>(lvl));
  asksTime = std::get<0>(row) == "time";
  hour = NumberText::Parse(std::get<1>(row));
  minutes = NumberText::Parse(std::get<2>(row));
  // The scene turns counter-clockwise for a positive angle.
  hourHand->SetLocalRotation(-HourAngle(hour, minutes));
  minuteHand->SetLocalRotation(-MinuteAngle(minutes));
  ShowTime(false, !asksTime);
  QuestionRound::Show();
  QuestionRound::Ask(asksTime ? 2 : 1);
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
