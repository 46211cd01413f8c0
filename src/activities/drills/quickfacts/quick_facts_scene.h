// The scenes "QuickFacts", "QuickAdd", "QuickSubtract" and "QuickMultiply": one builder, the
// level file named after the scene. The column of cards on the right, the answer slots
// on the left (room below them stays free for a drawing pad), the palette along the bottom,
// the stars, the mascot and the win panel.
#pragma once

namespace engine {
class Scene;
}

namespace wumblers {

class QuickFactsScene {
 public:
  static void Build(engine::Scene& scene);
};

}  // namespace wumblers
