// The grown-ups' page: per activity and level, the sets won, the share of questions right at
// the first try and the time spent, as bars; the last seven days as a small chart; the
// history written out as CSV; and the settings (sound, voice, mute, online check, full
// screen, start over). Everything is read from the progress store and the key-value store.
#pragma once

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

  // `titleOf` gives the title of an activity's scene, as the menu shows it.
  static void Build(engine::Scene& scene, const std::function<std::string(const std::string&)>& titleOf);
};

}  // namespace wumblers
