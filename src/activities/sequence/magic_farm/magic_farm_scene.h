// The scene "MagicFarm": the field where the animals line up, the barn they come out of and
// go back into, the start button, the four cards, the stars, the mascot and the win panel.
#pragma once

namespace engine {
class Scene;
}

namespace wumblers {

class MagicFarmScene {
 public:
  static constexpr const char* kName = "MagicFarm";
  static void Build(engine::Scene& scene);
};

}  // namespace wumblers
