// The scene the app opens on: the mascot and the title on a soft background, then a hop to
// the menu after two seconds.
#pragma once

namespace engine {
class Scene;
}

namespace wumblers {

class LogoScene {
 public:
  static constexpr const char* kName = "Logo";
  static void Build(engine::Scene& scene);
};

}  // namespace wumblers
