// The scene "Cookies": the kitchen table with the plate and the two paws, the question line,
// the answer slots and the palette, the stars, the mascot and the win panel.
#pragma once

namespace engine {
class Scene;
}

namespace wumblers {

class CookiesScene {
 public:
  static constexpr const char* kName = "Cookies";
  static void Build(engine::Scene& scene);
};

}  // namespace wumblers
