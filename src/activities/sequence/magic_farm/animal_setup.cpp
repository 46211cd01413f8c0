/*
 * Stages one turn each time the object is enabled. OnEnable raises the difficulty and SpriteCount
 * draws the kind and the counts; StartWalks then launches timed routines for arrivals and
 * departures, and Align brings the card once they are over. These run on separate timers, so their
 * delays must keep fitting together.
 */
#include "src/activities/sequence/magic_farm/animal_setup.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "src/shell/game_controller.h"

namespace wumblers {

void AnimalSetup::OnCreate() {
  maxAnimals = GameController::Level + 1;
  maxOut = 0;
}

void AnimalSetup::OnEnable() {
  // maxOut climbs to maxAnimals first, then both grow together, until maxAnimals reaches 8. From 2
  // and 0, the turns give 2 and 1, 2 and 2, 3 and 3.
  if (maxAnimals > 7) {
    maxOut = 9;
  } else if (maxOut < maxAnimals) {
    maxOut += 1;
  } else {
    maxAnimals += 1;
    maxOut = maxAnimals;
  }
  SpriteCount();
}

void AnimalSetup::OnDisable() {
  ShowFront(0);
  if (auto* grid = GetComponent<engine::GridLayout>()) grid->SetEnabled(false);
}

void AnimalSetup::SpriteCount() {
  animalNum = engine::Random::Range(0, kKinds);
  animals = engine::Random::Range(1, std::min(maxAnimals, kFieldCapacity + 1));
  // Less than `animals`, so at least one stays to be counted.
  x = engine::Random::Range(0, animals);
  StartWalks();
}

void AnimalSetup::StartWalks() {
  for (int i = 0; i < animals; ++i) StartRoutine(SpriteSelect(static_cast<float>(i)));
  StartRoutine(OutStart());
  Invoke("Align", AlignDelay(animals, x), [this] { Align(); });
}

float AnimalSetup::AlignDelay(int animals, int x) {
  if (x == 0) return 2.1f * animals;
  if (animals < 5) return 2.0f * animals + 2.1f * x;
  return 1.4f * x + 1.4f * animals;
}

engine::Routine AnimalSetup::SpriteSelect(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  if (engine::GameObject* copy = engine::Instantiate(animal, &gameObject(), false))
    SpriteSetup(*copy, KindSprites(animalNum));
}

engine::Routine AnimalSetup::OutStart() {
  co_await engine::WaitForSeconds(kOutDelayPerAnimal * animals);
  for (int n = x; n >= 1; --n) StartRoutine(outAnim(n));
}

engine::Routine AnimalSetup::outAnim(int a) {
  co_await engine::WaitForSeconds(static_cast<float>(x - a));
  // Higher indices leave first, so removing them doesn't shift the lower ones. The reference is
  // taken before the wait and keeps pointing at the same animal.
  engine::Ref<engine::GameObject> leaving = &gameObject().GetChild(a - 1);
  if (auto* animator = leaving->GetComponent<engine::Animator>()) animator->SetTrigger("Out");
  co_await engine::WaitForSeconds(kLeaving);
  engine::Destroy(leaving.get());
}

void AnimalSetup::SpriteSetup(engine::GameObject& a, const Sprites& s) {
  for (int k = 0; k < a.childCount() && k < static_cast<int>(s.size()); ++k) {
    if (auto* image = a.GetChild(k).GetComponent<engine::Image>()) image->SetSprite(s[k]);
  }
}

void AnimalSetup::Align() {
  // Closes the gaps left at the front by those that walked out.
  if (auto* grid = GetComponent<engine::GridLayout>()) grid->SetEnabled(true);
  ShowFront(1);
  card->SetActive(true);
}

void AnimalSetup::ShowFront(int look) {
  engine::GameObject* barn = front.get();
  if (!barn || barn->childCount() < 2) return;
  barn->GetChild(0).SetActive(look == 0);
  barn->GetChild(1).SetActive(look == 1);
}

const AnimalSetup::Sprites& AnimalSetup::KindSprites(int kind) const {
  // The order fixes which kind each animalNum means.
  const Sprites* kinds[kKinds] = {&lion, &chicken, &sheep, &wolf, &pig, &bull, &dog};
  return *kinds[std::clamp(kind, 0, kKinds - 1)];
}

}  // namespace wumblers
