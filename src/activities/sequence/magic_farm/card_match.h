// The four cards of a Magic farm turn: each shows a number of the animal's faces, one of
// them as many as the animals that stayed. The right card makes the animals cheer and adds a
// star; 2.2 s later the turn is cleared and the start control comes back. Six right cards win.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "src/shell/gesture.h"

namespace engine {
class Animator;
struct AudioClip;
struct Sprite;
}  // namespace engine

namespace wumblers {

class CardMatch : public engine::Behaviour {
 public:
  static constexpr int kCards = 4;
  static constexpr int kTurns = 6;
  static constexpr float kFacesDelay = 0.01f;
  static constexpr float kBeforeNextTurn = 2.2f;

  // Right cards in this question set.
  static inline int starNo = 0;

  // Set up with the scene.
  engine::Prefab face;
  engine::Ref<engine::Animator> front;
  std::vector<std::shared_ptr<engine::Sprite>> faces;  // by animal kind
  engine::Ref<engine::GameObject> AnimalParent;
  engine::Ref<engine::GameObject> startGame;
  std::shared_ptr<engine::AudioClip> succes, fail, back, complete;
  engine::Ref<engine::GameObject> winPanel;

  // The tap that answers: the start control while it shows, then the right card.
  static std::vector<Gesture> RightAnswer();

  void OnCreate() override;
  void OnEnable() override;

  void CheckAns(engine::GameObject& t);
  engine::Routine SelectFaces();
  void InitiateFace(engine::GameObject& c, int x);
  void AnimalWin();
  void DeleteAllCardsData();
  void LoadResetMenu();
  // The statics' start values: a set begins with no right cards.
  static void ResetStatics() { starNo = 0; }

 private:
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);
  void DestroyFacesAndAnimals();
};

}  // namespace wumblers
