/*
 * Spends a back key press on one step, tried in order: hide a marked panel, toggle the exit
 * dialog, or start loading a scene.
 */
#include "src/navigation/back_key_handler.h"

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "src/navigation/closes_on_back.h"
#include "src/navigation/exit_dialog.h"

namespace wumblers {

void BackKeyHandler::Update() {
  if (!engine::Input::backKeyDown()) return;
  if (auto* panel = engine::FindObjectOfType<ClosesOnBack>()) {
    panel->gameObject().SetActive(false);
    return;
  }
  if (ExitDialog* dialog = exitDialog.get()) {
    if (dialog->isOpen()) {
      dialog->Close();
    } else {
      dialog->Open();
    }
    return;
  }
  // With an empty `sceneName` the press does nothing here.
  if (loading_ || sceneName.empty()) return;
  loading_ = true;
  engine::SceneManager::LoadSceneAsync(sceneName);
}

}  // namespace wumblers
