// The scene "Counting": the orchard with the fruit grid on the right, the answer slots on the
// left (room below them stays free for a drawing pad), the palette along the bottom, the
// stars, the mascot and the win panel.
#pragma once

namespace engine {
class Scene;
}

namespace wumblers {

class CountingScene {
 public:
  static constexpr const char* kName = "Counting";
  static void Build(engine::Scene& scene);
};

}  // namespace wumblers
