#include "src/shell/ui_manager.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/game_controller.h"
#include "src/shell/progress_recorder.h"
#include "src/shell/reset_table.h"

namespace wumblers {

void UIManager::OnCreate() {
  if (engine::Text* label = lvl.get()) label->SetText(std::to_string(GameController::Level));
}

void UIManager::OnApplicationQuit() { ResetAll(); }

void UIManager::LoadScene(int index) {
  // Must come before the load, while the scene being left is still the active one.
  ResetAll();
  engine::SceneManager::LoadScene(index);
}

void UIManager::ResetAll() {
  ProgressRecorder::SetLeft();
  ResetTable::Apply(engine::SceneManager::ActiveSceneName());
  AnimationSounds::c_star = 0;
}

}  // namespace wumblers
