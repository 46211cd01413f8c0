#include "src/shell/progress_recorder.h"

#include <cmath>
#include <ctime>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "src/classroom_link/classroom_link.h"
#include "src/shell/children.h"
#include "src/shell/game_controller.h"
#include "src/shell/progress_store.h"

namespace wumblers {

void ProgressRecorder::SceneStarted() {
  questionStart_ = engine::Time::unscaledTime();
  wrongSoFar_ = false;
  setRecorded_ = false;
}

void ProgressRecorder::WrongAnswer() {
  wrongSoFar_ = true;
  double millis = std::round((engine::Time::unscaledTime() - questionStart_) * 1000.0);
  ClassroomLink::Record(Children::Current(), "wrong", engine::SceneManager::ActiveSceneName(),
                        GameController::Level, 0, false, static_cast<std::int64_t>(millis));
}

void ProgressRecorder::RightAnswer(bool winsSet) {
  double now = engine::Time::unscaledTime();
  double seconds = std::round((now - questionStart_) * 1000.0) / 1000.0;
  const auto at = static_cast<std::int64_t>(std::time(nullptr));
  const std::string activity = engine::SceneManager::ActiveSceneName();
  const std::int64_t child = Children::Current();
  ProgressStore::Answer answer{at, activity, GameController::Level, !wrongSoFar_, seconds, child};
  ClassroomLink::Record(child, "answer", activity, GameController::Level, 0, !wrongSoFar_,
                        static_cast<std::int64_t>(std::round(seconds * 1000.0)));
  if (winsSet) {
    ClassroomLink::Record(child, "set", activity, GameController::Level, 0, false, 0);
    ProgressStore::RecordAnswerAndSet(answer, {at, activity, GameController::Level, child});
    setRecorded_ = true;
  } else {
    ProgressStore::RecordAnswer(answer);
  }
  questionStart_ = now;
  wrongSoFar_ = false;
}

void ProgressRecorder::SetWon() {
  if (setRecorded_) {
    setRecorded_ = false;  // written with its last answer
    return;
  }
  ClassroomLink::Record(Children::Current(), "set", engine::SceneManager::ActiveSceneName(),
                        GameController::Level, 0, false, 0);
  ProgressStore::RecordSet({static_cast<std::int64_t>(std::time(nullptr)),
                            engine::SceneManager::ActiveSceneName(), GameController::Level,
                            Children::Current()});
}

}  // namespace wumblers
