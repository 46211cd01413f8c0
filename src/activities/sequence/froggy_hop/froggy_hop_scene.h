// The scene "FroggyHop": a pond with rows of lily pads, the frog on its log at the bottom,
// the question card at the top, the finish bank on the left and the mascot on the right.
#pragma once

namespace engine {
class Scene;
}

namespace wumblers {

class FroggyHopScene {
 public:
  static void Build(engine::Scene& scene);
};

}  // namespace wumblers
