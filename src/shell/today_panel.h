// The day's work a teacher set for the class, in the place of the menu's choice: the listed
// activities, each a button that opens it at its level. The levels and the other activities
// wait behind the grown-ups' gate, a tap on "All activities" away.
#pragma once

#include <string>
#include <vector>

#include "src/shell/menu_scene.h"

namespace engine {
class GameObject;
}

namespace wumblers {

class GameController;

class TodayPanel {
 public:
  static constexpr std::size_t kMostItems = 10;  // two rows of five

  struct Item {
    const MenuScene::Entry* entry = nullptr;
    int level = 1;
  };

  // The class's list as the menu can play it: activities the app has, at levels it offers,
  // in the teacher's order (at most kMostItems).
  static std::vector<Item> Playable(const std::vector<MenuScene::Entry>& entries);

  // "Canvas/Today" with its items, over the levels and the activities (hidden while it shows),
  // when the class has a list for today; nothing otherwise.
  static void Build(engine::GameObject& canvas, GameController& controller,
                    const std::vector<MenuScene::Entry>& entries);
};

}  // namespace wumblers
