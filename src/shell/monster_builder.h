// The monster avatar on the menu: the finished monster (a tap on it opens the builder) with
// the button beside it that lets another child play, the builder panel with the monster in
// progress, its six part-group buttons, big arrows and a big "done", and the MonsterManager
// that runs it.
#pragma once

#include <array>
#include <functional>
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
  // The builder alone, for a child being added: the panel opens with Open; as done is tapped,
  // `adding` makes the new child (who plays from then on), their monster is stored, then
  // `added` runs.
  static MonsterManager& BuildForNewChild(engine::Scene& scene, engine::GameObject& canvas,
                                          const std::function<void()>& adding,
                                          const std::function<void()>& added);
  // One copy of the monster at `position`, `size` canvas units square, with an animator: the
  // six groups with every variant, the first of each shown. Fills `groups` in group order.
  static engine::GameObject& Monster(engine::GameObject& parent, std::string name, float size,
                                     engine::Vector2 position, Groups& groups);

 private:
  static engine::GameObject& Panel(engine::GameObject& canvas, MonsterManager& manager,
                                   const std::function<void()>& store);
};

}  // namespace wumblers
