// The scene "NumberTracing": the number shapes 1 to 11, one at a time, with the buttons to
// the next and the previous. Beside the 1 and the 11 lies the board of spheres to tap and
// count (one sphere and eleven); beside the others, as many dots as the number.
#pragma once

namespace engine {
class Scene;
}

namespace wumblers {

class NumberTracingScene {
 public:
  static constexpr const char* kName = "NumberTracing";
  static constexpr int kSpawnPoints = 12;
  static void Build(engine::Scene& scene);
};

}  // namespace wumblers
