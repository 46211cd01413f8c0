/*
 * Swaps the start screen for the game and plays the first clip; `A` needs at least one entry,
 * since at(0) throws otherwise.
 */
#include "src/shell/game_main.h"

#include "engine/audio/audio.h"

namespace wumblers {

void GameMain::StartGame(engine::GameObject& g) {
  g.SetActive(true);
  if (engine::GameObject* screen = start.get()) screen->SetActive(false);
  PlaySFX(A.at(0));
}

void GameMain::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) {
  auto* source = GetComponent<engine::AudioSource>();
  if (!source) return;
  source->clip = c;
  source->Play();
}

}  // namespace wumblers
