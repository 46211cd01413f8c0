// The menu: the title, the five level buttons, one picture button per activity, the mascot
// and the loading panel. The activity buttons come from the table in menu_scene.cpp.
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

  struct Activity {
    std::string scene;    // its name in the scene list (the object name of its button)
    std::string picture;  // sprite path
    std::string title;
    bool built;  // false: the button stays hidden until the activity lands
  };
  static const std::vector<Activity>& Activities();

  static void Build(engine::Scene& scene);
};

}  // namespace wumblers
