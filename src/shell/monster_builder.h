// The monster avatar on the menu: the finished monster (a tap on it opens the builder), the
// builder panel with the monster in progress, its six part-group buttons, big arrows and a
// big "done", and the MonsterManager that runs it.
#pragma once

#include <array>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "src/shell/monster_manager.h"

namespace engine {
class Scene;
}

namespace wumblers {

class MonsterBuilder {
 public:
  using Groups = std::array<engine::Ref<engine::GameObject>, MonsterManager::kGroups>;

  // The sprite folder of each group under "sprites/monster/", in group order.
  static constexpr std::array<const char*, MonsterManager::kGroups> kFolders = {
      "bodies", "bodyparts", "eyes", "gloves", "headparts", "mouthandnoses"};
  static constexpr int kVariants = 6;

  static MonsterManager& Build(engine::Scene& scene, engine::GameObject& canvas);
  // One copy of the monster at `position`, `size` canvas units square, with an animator: the
  // six groups with every variant, the first of each shown. Fills `groups` in group order.
  static engine::GameObject& Monster(engine::GameObject& parent, std::string name, float size,
                                     engine::Vector2 position, Groups& groups);
};

}  // namespace wumblers
