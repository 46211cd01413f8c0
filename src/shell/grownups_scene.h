// The grown-ups' page: per activity and level, the sets won, the share of questions right at
// the first try and the time spent, as bars; the last seven days as a small chart; the
// history written out as CSV; the children of the device, whose figures the page shows one
// at a time, added, renamed and removed; and the settings (sound, voice, mute, online check,
// full screen, start over). Everything is read from the progress store and the key-value
// store.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {
class Scene;
}

namespace wumblers {

class GrownUpsScene {
 public:
  static constexpr const char* kName = "GrownUps";
  static constexpr int kRows = 7;  // activities shown, the most played first
  // Children shown in the row at the top; with more (a class), the chosen one and a choice
  // of all of them.
  static constexpr std::size_t kChildrenInRow = 4;

  // `titleOf` gives the title of an activity's scene, as the menu shows it.
  static void Build(engine::Scene& scene, const std::function<std::string(const std::string&)>& titleOf);
};

}  // namespace wumblers
