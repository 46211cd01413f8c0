/*
 * Static calls that look up the scene's round afresh each time and read or set its phase, so no
 * pointer is kept here across scene loads.
 */
#include "src/shell/question_round.h"

namespace wumblers {

QuestionRound* QuestionRound::Active() { return engine::FindObjectOfType<QuestionRound>(true); }

void QuestionRound::Show() {
  if (QuestionRound* round = Active()) round->phase_ = Phase::kShowing;
}

void QuestionRound::Ask() {
  if (QuestionRound* round = Active()) round->phase_ = Phase::kAsking;
}

bool QuestionRound::Answer() {
  QuestionRound* round = Active();
  if (!round) return true;
  // Of two right taps in a row, the first counts and moves to kAnswered; the second stops here.
  if (round->phase_ != Phase::kAsking) return false;
  round->phase_ = Phase::kAnswered;
  round->answers_ += 1;
  return true;
}

void QuestionRound::Win() {
  if (QuestionRound* round = Active()) round->phase_ = Phase::kWon;
}

bool QuestionRound::Asking() { return Current() == Phase::kAsking; }

QuestionRound::Phase QuestionRound::Current() {
  QuestionRound* round = Active();
  return round ? round->phase_ : Phase::kAsking;
}

}  // namespace wumblers
