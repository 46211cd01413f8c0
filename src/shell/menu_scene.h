// The menu: the title, the five level buttons, one picture button per activity, the mascot
// and the loading panel. The app hands the menu its activity buttons (the activities' rows).
#pragma once

#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace wumblers {

class MenuScene {
 public:
  static constexpr int kLevels = 5;

  struct Entry {
    std::string scene;    // its name in the scene list (the object name of its button)
    std::string picture;  // sprite path
    std::string title;
  };

  // The buttons of `entries` appear in their order, in rows of up to five.
  static void Build(engine::Scene& scene, const std::vector<Entry>& entries);
};

}  // namespace wumblers
