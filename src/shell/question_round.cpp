#include "src/shell/question_round.h"

namespace wumblers {

QuestionRound* QuestionRound::Active() { return engine::FindObjectOfType<QuestionRound>(true); }

void QuestionRound::Show() {
  if (QuestionRound* round = Active()) round->phase_ = Phase::kShowing;
}

void QuestionRound::Ask(int steps) {
  if (QuestionRound* round = Active()) {
    round->phase_ = Phase::kAsking;
    round->step_ = 1;
    round->steps_ = steps;
  }
}

bool QuestionRound::Answer() {
  QuestionRound* round = Active();
  if (!round) return true;
  if (round->phase_ != Phase::kAsking) return false;
  if (round->step_ < round->steps_) {
    round->phase_ = Phase::kBetweenSteps;
    return true;
  }
  round->phase_ = Phase::kAnswered;
  round->answers_ += 1;
  return true;
}

void QuestionRound::NextStep() {
  QuestionRound* round = Active();
  if (!round || round->phase_ != Phase::kBetweenSteps) return;
  round->step_ += 1;
  round->phase_ = Phase::kAsking;
}

int QuestionRound::Step() {
  QuestionRound* round = Active();
  return round ? round->step_ : 1;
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
