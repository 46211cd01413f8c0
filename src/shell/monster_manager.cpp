#include "src/shell/monster_manager.h"

#include "engine/anim/animator.h"
#include "engine/resources/resources.h"
#include "engine/storage/key_value_store.h"
#include "src/shell/children.h"

namespace wumblers {

void MonsterManager::OnCreate() {
  instance_ = this;
  if (engine::KeyValueStore::GetInt(Children::Key(kSelectedKey)) == 1) SetUpMonster();
}

void MonsterManager::OnEnable() {
  if (engine::GameObject* monster = myMonsterInProgress.get()) AddAnimation(*monster, "Idle01");
}

void MonsterManager::InitCheck() {
  SelectElement(0);
  if (engine::KeyValueStore::GetInt(Children::Key(kSelectedKey)) == 1) {
    SetUpMonster();
  } else {
    monstersPanel->SetActive(true);
    myMonster->SetActive(false);
  }
}

void MonsterManager::ShowChildPlaying() {
  if (engine::GameObject* close = closeButton.get()) close->SetActive(false);
  if (engine::GameObject* monster = myMonster.get()) monster->SetActive(false);
  if (engine::GameObject* panel = monstersPanel.get()) panel->SetActive(false);
  InitCheck();
}

void MonsterManager::SelectElement(int group) {
  element = group;
  // Read from the visible variant, so the arrows go on from what the child sees.
  current = CurrentElement(*myMonsterInProgressParts.at(static_cast<std::size_t>(element)));
}

void MonsterManager::NextElement() {
  engine::GameObject& group = *myMonsterInProgressParts.at(static_cast<std::size_t>(element));
  // Stops at the end instead of wrapping: with six variants the last index is 5, so at 5 nothing
  // changes. An empty group gives -1 and stops here too.
  if (current >= MaxElements(group)) return;
  current += 1;
  DisableAllElements(group);
  EnableElement(group, current);
}

void MonsterManager::PreviousElement() {
  engine::GameObject& group = *myMonsterInProgressParts.at(static_cast<std::size_t>(element));
  if (current <= 0) return;
  current -= 1;
  DisableAllElements(group);
  EnableElement(group, current);
}

void MonsterManager::SelectMonster() {
  engine::KeyValueStore::SetInt(Children::Key(kSelectedKey), 1);
  for (std::size_t i = 0; i < kGroups; ++i) {
    engine::KeyValueStore::SetInt(Children::Key(kKeys[i]), CurrentElement(*myMonsterInProgressParts[i]));
  }
  SetUpMonster();
}

void MonsterManager::SetUpMonster() {
  ShowStored(myMonsterParts);
  ShowStored(myMonsterInProgressParts);
  myMonster->SetActive(true);
  AddAnimation(*myMonster, "Victory01-to-Idle01");
  closeButton->SetActive(true);
  if (engine::GameObject* other = switchChild.get()) other->SetActive(Children::Count() >= 2);
}

void MonsterManager::ShowStored(const std::array<engine::Ref<engine::GameObject>, kGroups>& parts) const {
  Dress(parts, Children::Current());
}

bool MonsterManager::HasMonster(std::int64_t child) {
  return engine::KeyValueStore::GetInt(Children::Key(child, kSelectedKey)) == 1;
}

void MonsterManager::Dress(const std::array<engine::Ref<engine::GameObject>, kGroups>& parts,
                           std::int64_t child) {
  for (std::size_t i = 0; i < kGroups; ++i) {
    std::vector<engine::GameObject*> variants = Variants(*parts[i]);
    const int shown = engine::KeyValueStore::GetInt(Children::Key(child, kKeys[i]));
    for (std::size_t n = 0; n < variants.size(); ++n) variants[n]->SetActive(static_cast<int>(n) == shown);
  }
}

std::vector<engine::GameObject*> MonsterManager::Variants(engine::GameObject& group) {
  std::vector<engine::GameObject*> variants;
  // Passing true includes hidden objects, which keeps each variant's index the same whichever one
  // is shown.
  for (PartVariant* variant : group.GetComponentsInChildren<PartVariant>(true)) {
    variants.push_back(&variant->gameObject());
  }
  return variants;
}

// Also writes its result to `current`. If variants 1 and 4 are both active the later one, 4, wins;
// if none is, `current` comes back unchanged.
int MonsterManager::CurrentElement(engine::GameObject& group) {
  std::vector<engine::GameObject*> variants = Variants(group);
  for (std::size_t i = 0; i < variants.size(); ++i) {
    if (variants[i]->activeSelf()) current = static_cast<int>(i);
  }
  return current;
}

int MonsterManager::MaxElements(engine::GameObject& group) const {
  return static_cast<int>(Variants(group).size()) - 1;
}

void MonsterManager::DisableAllElements(engine::GameObject& group) const {
  for (engine::GameObject* variant : Variants(group)) variant->SetActive(false);
}

void MonsterManager::EnableElement(engine::GameObject& group, int n) const {
  std::vector<engine::GameObject*> variants = Variants(group);
  // A stored index beyond the variants (after they changed) names none: the group stays hidden.
  if (n < 0 || n >= static_cast<int>(variants.size())) return;
  variants[static_cast<std::size_t>(n)]->SetActive(true);
}

void MonsterManager::AddAnimation(engine::GameObject& object, const std::string& animation) const {
  auto* animator = object.GetComponent<engine::Animator>();
  if (!animator) return;
  animator->SetController(nullptr);
  animator->SetController(engine::Resources::LoadController("Animations/" + animation));
}

}  // namespace wumblers
