// The mascot's reactions and the row of stars of an activity scene; every right and wrong
// answer of every activity passes here, so here they are recorded as progress. The stars earned in the
// current question set (`c_star`) outlive scene loads, so the row is rebuilt lit after a reload.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
struct AudioClip;
}  // namespace engine

namespace wumblers {

class AnimationSounds : public engine::Behaviour {
 public:
  static inline int c_star = 0;
  static constexpr float kStarDelay = 2.0f;

  int total_stars = 0;
  // [0] success, [1] a star filling in, [2] a wrong answer.
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  engine::Ref<engine::GameObject> stars;
  engine::Prefab starPref;
  engine::Ref<engine::Animator> anim;

  void Start() override;

  void BuildStars();
  // `winsSet`: this right answer is the set's last (the progress recorder writes the set with it).
  void Animations(bool winsSet = false);
  void Lose();
  // Run it on the controller that answered: `StartRoutine(sounds.StarIncrease(quest_no))`.
  engine::Routine StarIncrease(int x);
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);

 private:
  void PlayClip(std::size_t index);
};

}  // namespace wumblers
