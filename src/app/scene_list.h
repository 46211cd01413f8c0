// The numbered scene list of the app, in one place.
//
//   index  scene
//   0      "Menu"           the menu (src/shell); activities return here
//   1      "Logo"           the logo (src/navigation): the app opens here, hops to the menu after 2 s
//   2      "Cookies"
//   3      "Counting"
//   4      "QuickFacts"
//   5      "NumberLine"     it must stay at 5: the number line reloads itself by index
//   6      "MultiDigit"
//   7      "FairBalance"
//   8      "Compare"
//   9      "TrainOrder"
//   10     "FroggyHop"
//   11     "MissingNumbers"
//   12     "MagicFarm"
//   13     "NumberTracing"  (tracing package)
//   14     "QuickAdd"       (quick facts, reloaded by name)
//   15     "QuickSubtract"
//   16     "QuickMultiply"
//   17     "GrownUps"       the grown-ups' page (src/shell): progress and settings, behind a gate
//
// The activity scenes are built by their rows in activities.cpp; a scene that no row builds
// yet is a friendly "coming soon" screen. Every scene but the logo gets the back key: the
// menu's opens the exit dialog, the others' load the menu.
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
  static constexpr const char* kFirstScene = "Logo";

  // The scene names in the order of the list above.
  static const std::vector<std::string>& Names();
  static std::vector<engine::SceneInfo> Scenes();
  // Makes Scenes() the engine's scene list, and hands the activities' resets to UIManager and
  // their answer checks to the answer entry.
  static void Install();
};

}  // namespace wumblers
