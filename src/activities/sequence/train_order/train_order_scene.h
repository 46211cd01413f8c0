// The scene "TrainOrder": a circus train on its rails under the big top, the tile rack below
// it, the check button on the right and the mascot on the left.
#pragma once

namespace engine {
class Scene;
}

namespace wumblers {

class TrainOrderScene {
 public:
  static void Build(engine::Scene& scene);
};

}  // namespace wumblers
