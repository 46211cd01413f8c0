// The screen of a scene whose activity is not built yet: its name and "Coming soon".
#pragma once

namespace engine {
class Scene;
}

namespace wumblers {

class ComingSoonScene {
 public:
  static void Build(engine::Scene& scene);
};

}  // namespace wumblers
