// The one place where play becomes progress: the shared reactions of every activity report
// here (a wrong answer, a right one, a set won), and this writes them to the ProgressStore
// with the active scene's name, the selected level and the child playing. A question is
// timed from the start of its scene or the previous right answer to its own right answer. The
// answer that wins a set is written together with the set, so that no moment lies between
// the two; the win panel that opens later finds the set already written.
//
// It also keeps the tally of the set under way (right answers, right at the first try, wrong
// ones) and tells LearnerPath how each set ended: won, or left before its end (by the menu
// button, or for another activity or level). A set the back key keeps where it stands goes on
// when the child comes back to it.
#pragma once

#include <string>

namespace wumblers {

// The answers of the set under way.
struct SetTally {
  std::string scene;
  int level = 0;
  int answers = 0, firstTry = 0, wrong = 0;
};

class ProgressRecorder {
 public:
  // A scene with questions has started (its row of stars and mascot).
  static void SceneStarted();
  static void WrongAnswer();
  // `winsSet`: the answer is the set's last, and the set is written with it.
  static void RightAnswer(bool winsSet = false);
  // The set's win panel opens: the set is written unless its last answer wrote it.
  static void SetWon();
  // The set under way is given up (the way back to the menu starts it afresh).
  static void SetLeft();

 private:
  // The tally of `scene` at the level selected, a set of another one ended as left first.
  static SetTally& TallyOf(const std::string& scene);
  static inline SetTally tally_;
  static inline double questionStart_ = 0.0;
  static inline bool wrongSoFar_ = false;
  static inline bool setRecorded_ = false;
};

}  // namespace wumblers
