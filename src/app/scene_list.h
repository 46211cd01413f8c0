// The numbered scene list of the app. The menu, the logo and the grown-ups' page are the app's
// own; every other scene is an activity's, at the index its row fixes (an index stays where
// it is once given: the number line reloads itself by index). The activity scenes are built
// by their rows; a gap in the list is a friendly "coming soon" screen. Every scene but the
// logo gets the back key: the menu's opens the exit dialog, the others' load the menu.
#pragma once

#include <string>
#include <vector>

#include "engine/core/scene.h"

namespace wumblers {

class SceneList {
 public:
  static constexpr int kMenu = 0;
  static constexpr int kLogo = 1;
  static constexpr int kCookies = 2;
  static constexpr int kNumberLine = 5;
  static constexpr int kGrownUps = 17;
  static constexpr const char* kFirstScene = "Logo";

  // The scene names in the order of the list.
  static const std::vector<std::string>& Names();
  static std::vector<engine::SceneInfo> Scenes();
  // Makes Scenes() the engine's scene list, and hands the activities' resets to UIManager and
  // their answer checks to the answer entry.
  static void Install();
};

}  // namespace wumblers
