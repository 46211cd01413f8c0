// The scene "MissingNumbers": four boxes of a sequence across the middle, the number palette
// along the bottom, the mascot at the side.
#pragma once

namespace engine {
class Scene;
}

namespace wumblers {

class MissingNumbersScene {
 public:
  static void Build(engine::Scene& scene);
};

}  // namespace wumblers
