// The phase of the question on show in an activity scene: being shown (nothing to answer yet),
// asking, answered (the pause after its first right answer), won (the win panel is up). Every
// activity scene has one (ActivityScene::Begin puts it on the canvas). A verdict is taken only
// while it asks, and the first right answer moves it on, so every later tap, drop, written
// digit or key in the pause is ignored here, in one place: the answer entry, the pad, each
// activity's own pieces and its right-answer gestures all consult it.
#pragma once

#include "engine/core/game_object.h"

namespace wumblers {

class QuestionRound : public engine::Component {
 public:
  enum class Phase { kShowing, kAsking, kAnswered, kWon };

  // The round of the active scene; none in a scene that asks nothing (the menu, the logo).
  static QuestionRound* Active();

  // The question on show is being built or shown: no verdict yet.
  static void Show();
  // It waits for its answer.
  static void Ask();
  // A right answer: true for the first one while asking, which moves the round to answered;
  // false for any other (in the pause, before the question is asked, after the win), which the
  // caller then ignores. A scene without a round takes every answer.
  static bool Answer();
  // The set is won.
  static void Win();

  // Whether a verdict may be taken now (true in a scene without a round).
  static bool Asking();
  // The phase of the active scene's round (asking in a scene without one).
  static Phase Current();

  Phase phase() const { return phase_; }
  // The right answers this round has taken since its scene was built.
  int answers() const { return answers_; }

 private:
  Phase phase_ = Phase::kShowing;
  int answers_ = 0;
};

}  // namespace wumblers
