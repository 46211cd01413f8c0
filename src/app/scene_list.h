// The numbered scene list of the app, in one place.
//
//   index  scene            built by
//   0      "Menu"           MenuScene (src/shell); activities return here
//   1      "Logo"           LogoScene (src/tracing): the app opens here, hops to the menu after 2 s
//   2      "Cookies"        CookiesScene (src/activities/drills)
//   3      "Counting"       reserved
//   4      "QuickFacts"     reserved
//   5      "NumberLine"     reserved; it must stay at 5, the number line reloads itself by index
//   6      "MultiDigit"     reserved
//   7      "FairBalance"    reserved
//   8      "Compare"        reserved
//   9      "TrainOrder"     reserved
//   10     "FroggyHop"      reserved
//   11     "MissingNumbers" reserved
//   12     "MagicFarm"      reserved
//   13     "NumberTracing"  reserved (tracing package)
//   14     "QuickAdd"       reserved (quick facts, reloaded by name)
//   15     "QuickSubtract"  reserved
//   16     "QuickMultiply"  reserved
//
// A reserved scene is a friendly "coming soon" screen until its activity puts its builder in
// scene_list.cpp. Every scene but the logo gets the back key: the menu's opens the exit
// dialog, the others' load the menu.
#pragma once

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

  static std::vector<engine::SceneInfo> Scenes();
  // Makes Scenes() the engine's scene list.
  static void Install();
};

}  // namespace wumblers
