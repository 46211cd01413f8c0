// A stand-in menu scene (the title on the menu background) until the real menu lands.
#pragma once

namespace engine {
class Scene;
}

namespace wumblers {

class PlaceholderMenu {
 public:
  static void Build(engine::Scene& scene);
};

}  // namespace wumblers
