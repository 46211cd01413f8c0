// The one place where play becomes progress: the shared reactions of every activity report
// here (a wrong answer, a right one, a set won), and this writes them to the ProgressStore
// with the active scene's name and the selected level. A question is timed from the start of
// its scene or the previous right answer to its own right answer.
#pragma once

namespace wumblers {

class ProgressRecorder {
 public:
  // A scene with questions has started (its row of stars and mascot).
  static void SceneStarted();
  static void WrongAnswer();
  static void RightAnswer();
  static void SetWon();

 private:
  static inline double questionStart_ = 0.0;
  static inline bool wrongSoFar_ = false;
};

}  // namespace wumblers
