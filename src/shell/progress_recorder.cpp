#include "src/shell/progress_recorder.h"

#include <cmath>
#include <ctime>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "src/shell/game_controller.h"
#include "src/shell/progress_store.h"

namespace wumblers {

void ProgressRecorder::SceneStarted() {
  questionStart_ = engine::Time::unscaledTime();
  wrongSoFar_ = false;
}

void ProgressRecorder::WrongAnswer() { wrongSoFar_ = true; }

void ProgressRecorder::RightAnswer() {
  double now = engine::Time::unscaledTime();
  double seconds = std::round((now - questionStart_) * 1000.0) / 1000.0;
  ProgressStore::RecordAnswer({static_cast<std::int64_t>(std::time(nullptr)),
                               engine::SceneManager::ActiveSceneName(), GameController::Level, !wrongSoFar_,
                               seconds});
  questionStart_ = now;
  wrongSoFar_ = false;
}

void ProgressRecorder::SetWon() {
  ProgressStore::RecordSet({static_cast<std::int64_t>(std::time(nullptr)),
                            engine::SceneManager::ActiveSceneName(), GameController::Level});
}

}  // namespace wumblers
