// The phase of the question on show in an activity scene: being shown (nothing to answer yet),
// asking, between the steps of a question answered in steps (the clock's hour, then its
// minutes), answered (the pause after its first right answer), won (the win panel is up). Every
// activity scene has one (ActivityScene::Begin puts it on the canvas). A verdict is taken only
// while it asks, and the first right answer moves it on, so every later tap, drop, written
// digit or key in the pause is ignored here, in one place: the answer entry, the pad, each
// activity's own pieces and its right-answer gestures all consult it.
#pragma once

#include "engine/core/game_object.h"

namespace wumblers {

class QuestionRound : public engine::Component {
 public:
  enum class Phase { kShowing, kAsking, kBetweenSteps, kAnswered, kWon };

  // The round of the active scene; none in a scene that asks nothing (the menu, the logo).
  static QuestionRound* Active();

  // The question on show is being built or shown: no verdict yet.
  static void Show();
  // It waits for its answer, given in `steps` steps (each judged on its own).
  static void Ask(int steps = 1);
  // A right answer to the step asked: true for the first one while asking, false for any
  // other (between steps, in the pause, before the question is asked, after the win), which
  // the caller then ignores. The last step's answer moves the round to answered; an earlier
  // step's to between the steps, until NextStep asks the next. A scene without a round takes
  // every answer.
  static bool Answer();
  // Between steps: asks the next step.
  static void NextStep();
  // The step asked or just answered, 1 for the first (1 in a scene without a round).
  static int Step();
  // The set is won.
  static void Win();

  // Whether a verdict may be taken now (true in a scene without a round).
  static bool Asking();
  // The phase of the active scene's round (asking in a scene without one).
  static Phase Current();

  Phase phase() const { return phase_; }
  // The questions this round has seen answered rightly (every step) since its scene was built.
  int answers() const { return answers_; }

 private:
  Phase phase_ = Phase::kShowing;
  int answers_ = 0;
  int step_ = 1;
  int steps_ = 1;
};

}  // namespace wumblers
