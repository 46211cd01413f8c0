// A start screen in front of a game: the start button shows the game and plays its sound.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
struct AudioClip;
}

namespace wumblers {

class GameMain : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> start;
  std::vector<std::shared_ptr<engine::AudioClip>> A;  // [0] played when the game starts

  void StartGame(engine::GameObject& g);
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);
};

}  // namespace wumblers
