// The scene "MultiDigit": the question on a chalkboard, the answer line with its wipe button,
// the digit buttons and the check button; the drawing pad on the left, whose digits join the
// answer line; the stars, the mascot and the win panel.
#pragma once

namespace engine {
class Scene;
}

namespace wumblers {

class MultiDigitScene {
 public:
  static constexpr const char* kName = "MultiDigit";
  static void Build(engine::Scene& scene);
};

}  // namespace wumblers
