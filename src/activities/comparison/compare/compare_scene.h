// The scene "Compare": feeding time at the pond. Two sides with food or numbers, the
// crocodile between them with the sign above, the three answer buttons, the stars, the
// mascot and the win panel.
#pragma once

namespace engine {
class Scene;
}

namespace wumblers {

class CompareScene {
 public:
  static constexpr const char* kName = "Compare";
  static void Build(engine::Scene& scene);
};

}  // namespace wumblers
