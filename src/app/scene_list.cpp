#include "src/app/scene_list.h"

#include <functional>
#include <string>

#include "engine/ui/canvas.h"
#include "src/activities/drills/cookies_scene.h"
#include "src/app/coming_soon_scene.h"
#include "src/shell/menu_scene.h"
#include "src/tracing/back_key_handler.h"
#include "src/tracing/exit_dialog.h"
#include "src/tracing/logo_scene.h"

namespace wumblers {

namespace {

using Builder = std::function<void(engine::Scene&)>;

// The menu's back key asks before the app closes.
Builder WithExitDialog(Builder build) {
  return [build](engine::Scene& scene) {
    build(scene);
    auto& handler = scene.CreateObject(BackKeyHandler::kObjectName).AddComponent<BackKeyHandler>();
    if (auto* canvas = scene.FindObjectOfType<engine::Canvas>(true)) {
      handler.exitDialog = &ExitDialog::Create(canvas->gameObject());
    }
  };
}

// Elsewhere the back key goes to the menu, keeping the activity where it stands.
Builder WithBackToMenu(Builder build) {
  return [build](engine::Scene& scene) {
    build(scene);
    scene.CreateObject(BackKeyHandler::kObjectName).AddComponent<BackKeyHandler>().sceneName = "Menu";
  };
}

engine::SceneInfo Reserved(const char* name) { return {name, WithBackToMenu(ComingSoonScene::Build)}; }

}  // namespace

std::vector<engine::SceneInfo> SceneList::Scenes() {
  return {
      {"Menu", WithExitDialog(MenuScene::Build)},
      {LogoScene::kName, LogoScene::Build},
      {CookiesScene::kName, WithBackToMenu(CookiesScene::Build)},
      Reserved("Counting"),
      Reserved("QuickFacts"),
      Reserved("NumberLine"),
      Reserved("MultiDigit"),
      Reserved("FairBalance"),
      Reserved("Compare"),
      Reserved("TrainOrder"),
      Reserved("FroggyHop"),
      Reserved("MissingNumbers"),
      Reserved("MagicFarm"),
      Reserved("NumberTracing"),
      Reserved("QuickAdd"),
      Reserved("QuickSubtract"),
      Reserved("QuickMultiply"),
  };
}

void SceneList::Install() { engine::SceneManager::SetSceneList(Scenes()); }

}  // namespace wumblers
