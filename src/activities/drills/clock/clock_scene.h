// The scene "Clock": the clock face with its two hands, the time written beside it with the
// part asked left open, the answer slots and the palette, the stars, the mascot and the win
// panel.
#pragma once

namespace engine {
class Scene;
}

namespace wumblers {

class ClockScene {
 public:
  static constexpr const char* kName = "Clock";
  static void Build(engine::Scene& scene);
};

}  // namespace wumblers
