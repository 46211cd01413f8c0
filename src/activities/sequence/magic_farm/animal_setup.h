// The animals of a Magic farm turn: animals of one kind walk in one a second, the first few
// of them walk out again, last first, and the ones that stay line up in the field's grid
// before the cards come.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"

namespace engine {
struct Sprite;
}

namespace wumblers {

class AnimalSetup : public engine::Behaviour {
 public:
  using Sprites = std::vector<std::shared_ptr<engine::Sprite>>;

  static constexpr int kKinds = 7;  // lion, chicken, sheep, wolf, pig, bull, dog
  // The grid cells of the field: at 4:3 no more animals fit.
  static constexpr int kFieldCapacity = 8;
  static constexpr float kOutDelayPerAnimal = 1.1f;
  static constexpr float kLeaving = 2.5f;  // from "Out" to gone

  // The kind of the current turn; survives scene loads.
  static inline int animalNum = 0;

  // Set up with the scene.
  engine::Prefab animal;  // its children are the parts, one sprite each; triggers "Out", "Win"
  engine::Ref<engine::GameObject> card;
  engine::Ref<engine::GameObject> front;  // [0] while animals come and go, [1] once aligned
  Sprites lion, chicken, sheep, wolf, pig, bull, dog;

  // Set by the code.
  int x = 0;        // how many walk out this turn
  int animals = 0;  // how many walk in
  int maxAnimals = 0;
  int maxOut = 0;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  void SpriteCount();
  // The turn of `animals` and `x` as they stand: the animals in, the first `x` out, Align.
  void StartWalks();
  engine::Routine SpriteSelect(float seconds);
  engine::Routine OutStart();
  engine::Routine outAnim(int a);
  void SpriteSetup(engine::GameObject& a, const Sprites& s);
  void Align();
  // When Align runs after the turn starts: D of the turn's counts.
  static float AlignDelay(int animals, int x);
  const Sprites& KindSprites(int kind) const;

 private:
  void ShowFront(int look);
};

}  // namespace wumblers
