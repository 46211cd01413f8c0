// Shows the selected level on the menu: the ring sits on the level's button, which stands a
// little larger than the others.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace wumblers {

class LevelMarker : public engine::Behaviour {
 public:
  static constexpr float kChosenScale = 1.12f;
  std::vector<engine::Ref<engine::GameObject>> buttons;  // level 1 first
  engine::Ref<engine::GameObject> ring;

  void LateUpdate() override;
};

}  // namespace wumblers
