#include "src/shell/progress_recorder.h"

#include <cmath>
#include <ctime>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "src/classroom_link/classroom_link.h"
#include "src/shell/children.h"
#include "src/shell/game_controller.h"
#include "src/shell/learner_path.h"
#include "src/shell/progress_store.h"

namespace wumblers {

void ProgressRecorder::SceneStarted() {
  questionStart_ = engine::Time::unscaledTime();
  wrongSoFar_ = false;
  setRecorded_ = false;
}

SetTally& ProgressRecorder::TallyOf(const std::string& scene) {
  if (tally_.scene != scene || tally_.level != GameController::Level) {
    SetLeft();
    tally_ = {scene, GameController::Level};
  }
  return tally_;
}

void ProgressRecorder::SetLeft() {
  if (!tally_.scene.empty() && tally_.answers + tally_.wrong > 0)
    LearnerPath::SetEnded(tally_.scene, {tally_.level, tally_.answers, tally_.firstTry, tally_.wrong, false});
  tally_ = {};
}

void ProgressRecorder::WrongAnswer() {
  wrongSoFar_ = true;
  TallyOf(engine::SceneManager::ActiveSceneName()).wrong += 1;
  double millis = std::round((engine::Time::unscaledTime() - questionStart_) * 1000.0);
  ClassroomLink::Record(Children::Current(), "wrong", engine::SceneManager::ActiveSceneName(),
                        GameController::Level, 0, false, static_cast<std::int64_t>(millis));
}

void ProgressRecorder::RightAnswer(bool winsSet) {
  double now = engine::Time::unscaledTime();
  double seconds = std::round((now - questionStart_) * 1000.0) / 1000.0;
  const std::int64_t at = LearnerPath::Now();
  const std::string activity = engine::SceneManager::ActiveSceneName();
  const std::int64_t child = Children::Current();
  ProgressStore::Answer answer{
      at, activity, GameController::Level, !wrongSoFar_, seconds, child, LearnerPath::TakeQuestion(activity)};
  SetTally& tally = TallyOf(activity);
  tally.answers += 1;
  tally.firstTry += wrongSoFar_ ? 0 : 1;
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
  const std::string scene = engine::SceneManager::ActiveSceneName();
  const SetTally& tally = TallyOf(scene);
  LearnerPath::SetEnded(scene, {GameController::Level, tally.answers, tally.firstTry, tally.wrong, true});
  tally_ = {};
  if (setRecorded_) {
    setRecorded_ = false;  // written with its last answer
    return;
  }
  ClassroomLink::Record(Children::Current(), "set", engine::SceneManager::ActiveSceneName(),
                        GameController::Level, 0, false, 0);
  ProgressStore::RecordSet({LearnerPath::Now(), engine::SceneManager::ActiveSceneName(),
                            GameController::Level, Children::Current()});
}

}  // namespace wumblers
