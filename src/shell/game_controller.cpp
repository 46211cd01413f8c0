#include "src/shell/game_controller.h"

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/ui/event_system.h"
#include "src/shell/children.h"
#include "src/shell/monster_manager.h"
#include "src/shell/who_is_playing.h"

namespace wumblers {

void GameController::Start() {
  Level = 1;
  // With two children or more, the first menu of a run asks who is playing; the monster
  // shows (or the builder opens) once a child has been chosen.
  if (WhoIsPlaying* who = whoIsPlaying.get(); who && Children::Count() >= 2 && !Children::ChosenThisRun())
    who->Open();
  else if (MonsterManager* monsters = MonsterManager::Instance())
    monsters->InitCheck();
}

void GameController::SelectLevel(int lvl) { Level = lvl; }

void GameController::LoadScene(int scene) { StartRoutine(Load(scene)); }

engine::Routine GameController::Load(int scene) {
  // Read before the wait, during which the selection could move to something else.
  clickedButton = engine::EventSystem::currentSelectedGameObject();
  if (engine::GameObject* button = clickedButton.get()) {
    if (auto* click = button->GetComponent<engine::AudioSource>()) click->Play();
  }
  // Shown before the wait, so the panel covers the pause as well as the load.
  if (engine::GameObject* panel = loadingPanel.get()) panel->SetActive(true);
  co_await engine::WaitForSeconds(kLoadDelay);
  auto load = engine::SceneManager::LoadSceneAsync(scene);
  while (!load->isDone) co_await engine::NextFrame{};
}

void GameController::Panel(engine::GameObject& panel) { panel.SetActive(true); }

void GameController::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) {
  auto* source = GetComponent<engine::AudioSource>();
  if (!source) return;
  source->clip = c;
  source->Play();
}

}  // namespace wumblers
