// The scene "NumberLine": the equation card, the number line on its board with the arrow over
// the target, the four answer bars below, the check button, the stars, the mascot and the
// win panel. Every question is a fresh load of this scene.
#pragma once

namespace engine {
class Scene;
}

namespace wumblers {

class NumberLineScene {
 public:
  static constexpr const char* kName = "NumberLine";
  static constexpr int kTicks = 13;  // from one before the start to the end of the longest bar
  static void Build(engine::Scene& scene);
};

}  // namespace wumblers
