/*
 * Deals faces onto the cards and judges a tapped card by comparing child counts: a card is right
 * when it holds as many children as AnimalParent. Enabling the holder starts a turn, in which
 * SelectFaces waits, deals and then opens the round with QuestionRound::Ask. A right card leads
 * through CheckAns to DeleteAllCardsData, which hides the holder again so that the next enabling
 * deals afresh. The answer is not stored anywhere, so the animals have to be in place before the
 * deal and stay until the tap is judged.
 */
#include "src/activities/sequence/magic_farm/card_match.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "src/activities/sequence/magic_farm/animal_setup.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/game_main.h"
#include "src/shell/question_round.h"
#include "src/shell/question_set.h"

namespace wumblers {

namespace {

std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::GameObject* up = object.parent(); up; up = up->parent()) path = up->name() + "/" + path;
  return path;
}

}  // namespace

std::vector<Gesture> CardMatch::RightAnswer() {
  auto* cards = engine::FindObjectOfType<CardMatch>(true);
  if (!cards) return {};
  engine::GameObject* start = cards->startGame.get();
  // The start control comes first: while it is visible no turn is running and the cards have no
  // answer to give.
  if (start && start->activeInHierarchy()) return {{PathOf(*start), ""}};
  engine::GameObject* animals = cards->AnimalParent.get();
  if (!cards->isActiveAndEnabled() || !QuestionRound::Asking() || !animals) return {};
  for (const auto& card : cards->gameObject().children()) {
    if (card->childCount() == animals->childCount()) return {{PathOf(*card), ""}};
  }
  return {};
}

void CardMatch::OnCreate() { ResetStatics(); }

void CardMatch::OnEnable() {
  QuestionRound::Show();
  StartRoutine(SelectFaces());
}

engine::Routine CardMatch::SelectFaces() {
  co_await engine::WaitForSeconds(kFacesDelay);
  // Read after the wait, so animals that join or leave AnimalParent during it are still counted
  // correctly.
  const int n = AnimalParent->childCount();
  const int r = engine::Random::Range(0, kCards);
  for (int i = 0; i < kCards; ++i) {
    engine::GameObject& card = gameObject().GetChild(i);
    if (i == r) {
      InitiateFace(card, n);
    } else {
      int c = 0;
      // Wrong cards draw from ranges that begin at 2 * i, and a draw equal to n is repeated so
      // that no second card is right. With the upper bound left out, card 2 gets 4 or 5; if n is
      // 4, it draws until 5 comes.
      do {
        c = engine::Random::Range(2 * i, 2 * i + 2);
      } while (c == n);
      InitiateFace(card, c);
    }
  }
  QuestionRound::Ask();
}

void CardMatch::InitiateFace(engine::GameObject& c, int x) {
  // The lookup is checked: an animalNum outside the list throws before a face is made. A count of
  // 0 leaves the card empty.
  const auto& sprite = faces.at(static_cast<std::size_t>(AnimalSetup::animalNum));
  for (int k = 0; k < x; ++k) {
    engine::GameObject* copy = engine::Instantiate(face, &c, false);
    if (!copy) return;
    if (auto* image = copy->GetComponent<engine::Image>()) image->SetSprite(sprite);
  }
}

void CardMatch::CheckAns(engine::GameObject& t) {
  if (!QuestionRound::Asking()) return;
  if (t.childCount() == AnimalParent->childCount()) {
    QuestionRound::Answer();
    starNo += 1;
    AnimalWin();
    QuestionSet::Reward(this, starNo);
    if (engine::Animator* barn = front.get()) barn->SetTrigger("Open");
    // starNo already includes this card: the fifth right card gives 5 < 6 and clears for another
    // turn, the sixth shows the win panel and leaves the cards standing.
    if (starNo < kTurns) {
      Invoke("DeleteAllCardsData", kBeforeNextTurn, [this] { DeleteAllCardsData(); });
    } else {
      PlaySFX(complete);  // through GameMain, as every sound of the farm
      QuestionSet::ShowWinPanel(winPanel.get());
    }
  } else {
    PlaySFX(fail);
    if (auto* sounds = engine::FindObjectOfType<AnimationSounds>()) sounds->Lose();
  }
}

void CardMatch::AnimalWin() {
  for (const auto& animal : AnimalParent->children()) {
    if (auto* animator = animal->GetComponent<engine::Animator>()) animator->SetTrigger("Win");
  }
  PlaySFX(succes);
}

void CardMatch::DeleteAllCardsData() {
  DestroyFacesAndAnimals();
  AnimalParent->SetActive(false);
  startGame->SetActive(true);
  // The holder goes off last; switching it on again is what runs OnEnable and the next deal.
  gameObject().SetActive(false);
}

void CardMatch::LoadResetMenu() {
  PlaySFX(back);
  DestroyFacesAndAnimals();
  // starNo is static and outlives this component, so leaving for the menu has to zero it by hand.
  ResetStatics();
  QuestionSet::ToMenu();
}

void CardMatch::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) {
  if (auto* game = engine::FindObjectOfType<GameMain>()) game->PlaySFX(c);
}

void CardMatch::DestroyFacesAndAnimals() {
  // Copies of the lists: outside a frame a destroyed object leaves its parent at once.
  for (const auto& card : gameObject().children()) {
    const std::vector<engine::GameObjectPtr> cardFaces = card->children();
    for (const auto& f : cardFaces) engine::Destroy(*f);
  }
  if (engine::GameObject* animals = AnimalParent.get()) {
    const std::vector<engine::GameObjectPtr> all = animals->children();
    for (const auto& animal : all) engine::Destroy(*animal);
  }
}

}  // namespace wumblers
