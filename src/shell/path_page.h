// The grown-ups' view of the child's path: per activity, the level suggested next and the
// facts on the practice list (for the drills, a small table of the missed sums), on a card
// that a button of the page opens.
#pragma once

#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace wumblers {

class PathPage {
 public:
  static constexpr int kRows = 8;         // activities on the card, the most played first
  static constexpr int kFactsInRow = 8;   // of the table of missed facts
  static constexpr int kFactsShown = 16;  // per activity; "+N" says how many more

  // Adds the card (hidden) to `canvas` and returns it; `titleOf` names an activity's scene.
  static engine::GameObject& Build(engine::GameObject& canvas,
                                   const std::function<std::string(const std::string&)>& titleOf);
};

}  // namespace wumblers
