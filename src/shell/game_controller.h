// The menu's controller: the selected level, and loading an activity behind the loading
// panel with the pressed button's click sound.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
struct AudioClip;
}  // namespace engine

namespace wumblers {

class WhoIsPlaying;

class GameController : public engine::Behaviour {
 public:
  // The selected level. 0 until the menu first starts; every start of the menu sets it to 1.
  static inline int Level = 0;
  // The pause between the press of an activity button and the start of its load.
  static constexpr float kLoadDelay = 1.5f;

  engine::Ref<engine::GameObject> clickedButton;
  engine::Ref<engine::GameObject> loadingPanel;
  engine::Ref<WhoIsPlaying> whoIsPlaying;  // asks who plays, with two children or more

  void Start() override;

  void SelectLevel(int lvl);
  void LoadScene(int scene);
  engine::Routine Load(int scene);
  void Panel(engine::GameObject& panel);
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);
};

}  // namespace wumblers
