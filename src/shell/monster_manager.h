// The monster avatar builder of the menu. The child picks one variant in each of six part
// groups; the choice is kept in the key-value store and the finished monster stands on the
// menu from then on (each child of the device has a monster of their own, see Children). Two
// copies are handled: the monster in progress in the builder panel,
// and the finished monster on the menu.
//
// A part group's variants are the objects below it (the group included) that carry a
// PartVariant, hidden ones too, in tree order; one variant per group is shown at a time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace wumblers {

// Marks an object as one variant of a monster part group.
class PartVariant : public engine::Component {};

class MonsterManager : public engine::Behaviour {
 public:
  static constexpr int kGroups = 6;
  // The store keys of the groups, in group order: body, body parts, eyes, gloves, head parts,
  // mouth and nose.
  static constexpr std::array<const char*, kGroups> kKeys = {"Bodies", "Bodyparts", "Eyes",
                                                             "Gloves", "Headparts", "MouthandNoses"};
  static constexpr const char* kSelectedKey = "monsterSelected";

  static MonsterManager* Instance() { return instance_.get(); }

  int element = 0;  // the group being edited
  int current = 0;  // the variant shown in that group
  engine::Ref<engine::GameObject> monstersPanel;
  engine::Ref<engine::GameObject> closeButton;
  engine::Ref<engine::GameObject> switchChild;  // shown with two children or more
  engine::Ref<engine::GameObject> myMonsterInProgress;
  std::array<engine::Ref<engine::GameObject>, kGroups> myMonsterInProgressParts;
  engine::Ref<engine::GameObject> myMonster;
  std::array<engine::Ref<engine::GameObject>, kGroups> myMonsterParts;

  void OnCreate() override;
  void OnEnable() override;

  // Opens the builder for a child who has no monster yet.
  void InitCheck();
  void SelectElement(int element);
  void NextElement();
  void PreviousElement();
  // Stores the monster in progress and shows it as the finished monster.
  void SelectMonster();
  // Shows the stored monster on both copies.
  void SetUpMonster();
  // Another child plays: their monster stands on the menu, or the builder opens for them.
  void ShowChildPlaying();

  int CurrentElement(engine::GameObject& group);
  int MaxElements(engine::GameObject& group) const;
  void DisableAllElements(engine::GameObject& group) const;
  void EnableElement(engine::GameObject& group, int n) const;
  void AddAnimation(engine::GameObject& object, const std::string& animation) const;

  // Whether a child of the device has finished a monster.
  static bool HasMonster(std::int64_t child);
  // Shows a child's stored monster on a copy's part groups.
  static void Dress(const std::array<engine::Ref<engine::GameObject>, kGroups>& parts, std::int64_t child);

 private:
  static std::vector<engine::GameObject*> Variants(engine::GameObject& group);
  void ShowStored(const std::array<engine::Ref<engine::GameObject>, kGroups>& parts) const;

  static inline engine::Ref<MonsterManager> instance_;
};

}  // namespace wumblers
