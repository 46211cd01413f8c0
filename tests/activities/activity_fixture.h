// An activity through the harness: entering its scene at a level, the row of stars, and
// answering with number tiles dragged from the palette like a child would.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "src/activities/activities.h"
#include "src/shell/activity_hud.h"
#include "tests/shell/shell_fixture.h"

namespace wumblers::testing {

class ActivityFixture : public ShellFixture {
 protected:
  void TearDown() override {
    if (std::filesystem::exists(levelRoot_)) {
      engine::Resources::ClearCache();
      std::filesystem::remove_all(levelRoot_);
    }
    ShellFixture::TearDown();
  }

  // Plays from a level file of the test's own ("levels/<name>.csv") in place of the shipped one.
  void UseLevelFile(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(levelRoot_ / "levels");
    std::ofstream(levelRoot_ / "levels" / (name + ".csv")) << text;
    engine::Resources::ClearRoots();
    for (const std::filesystem::path& root : {levelRoot_, std::filesystem::path(WUMBLERS_ASSETS_DIR),
                                              std::filesystem::path(WUMBLERS_GENERATED_ASSETS_DIR)})
      engine::Resources::AddRoot(root);
    engine::Resources::ClearCache();
  }

  // Loads `scene` at `level`; the controller is created, it has not started yet.
  void EnterScene(const std::string& scene, int level) {
    GameController::Level = level;
    h_.Load(scene);
  }

  // The stars of the row at the top right: lit or not, in order.
  std::vector<bool> LitStars() {
    std::vector<bool> lit;
    for (const auto& star : Get("Canvas/Stars").children())
      lit.push_back(star->GetComponent<engine::Image>()->color() == engine::Color::white());
    return lit;
  }
  static std::vector<bool> FirstLit(int n, int total = ActivityHud::kStarsPerSet) {
    std::vector<bool> lit(total, false);
    for (int i = 0; i < n; ++i) lit[i] = true;
    return lit;
  }

  // Performs the gestures of the active scene's right answer; false when there are none.
  bool AnswerRightly() {
    const Activity* activity = Activities::Of(engine::SceneManager::ActiveSceneName());
    if (!activity || !activity->rightAnswer) return false;
    std::vector<Gesture> gestures = activity->rightAnswer();
    for (const Gesture& g : gestures) {
      if (g.to.empty()) {
        h_.Tap(Get(g.from));
      } else {
        Drag(Get(g.from), Get(g.to));
      }
    }
    return !gestures.empty();
  }

  // Press on `from`, along to below `to`, up onto it, release: the way a child drags a tile
  // from the palette at the bottom.
  void Drag(engine::GameObject& from, engine::GameObject& to) {
    engine::Vector2 start = h_.ScreenPointOf(from);
    engine::Vector2 end = h_.ScreenPointOf(to);
    engine::Vector2 below{end.x, start.y};
    h_.PressScreen(start);
    for (int i = 1; i <= 6; ++i) h_.MoveScreen(engine::Vector2::Lerp(start, below, i / 6.0f));
    for (int i = 1; i <= 6; ++i) h_.MoveScreen(engine::Vector2::Lerp(below, end, i / 6.0f));
    h_.ReleaseScreen(end);
  }
  // A tile of the palette's key `key` onto `target`.
  void DragTile(const std::string& key, engine::GameObject& target) {
    Drag(Get("Canvas/Numbers/" + key), target);
  }
  engine::GameObject& Slot(int n) { return Get("Canvas/Slots/Slot" + std::to_string(n)); }
  // Writes `n` digit by digit into the slots, the most significant first.
  void Answer(int n) {
    std::string digits = std::to_string(n);
    for (std::size_t i = 0; i < digits.size(); ++i)
      DragTile(std::string(1, digits[i]), Slot(static_cast<int>(i) + 1));
  }

 private:
  const std::filesystem::path levelRoot_ =
      std::filesystem::temp_directory_path() / ("wumblers-levels-" + std::to_string(getpid()));
};

}  // namespace wumblers::testing
