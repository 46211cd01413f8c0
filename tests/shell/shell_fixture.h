// A headless harness on the app's own scene list, with the shipped and generated assets and the
// statics of every question set back at their start values (through the activities' rows).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/storage/key_value_store.h"
#include "engine/testing/harness.h"
#include "engine/ui/graphic.h"
#include "src/app/object_path.h"
#include "src/app/scene_list.h"
#include "src/connectivity/connection_manager.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/children.h"
#include "src/shell/game_controller.h"
#include "src/shell/monster_manager.h"
#include "src/shell/progress_store.h"
#include "src/shell/question_set.h"
#include "src/shell/reset_table.h"
#include "src/shell/settings.h"

namespace wumblers::testing {

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::ClearRoots();
    engine::Resources::AddRoot(WUMBLERS_ASSETS_DIR);
    engine::Resources::AddRoot(WUMBLERS_GENERATED_ASSETS_DIR);
    SceneList::Install();
    engine::Random::Seed(7);
    GameController::Level = 0;
    AnimationSounds::c_star = 0;
    for (const ResetTable::Row& row : ResetTable::Rows()) row.reset();
    QuestionSet::StartAllAfresh();
    // A store of the test's own, as for a child who has built a monster already (the builder
    // would open first otherwise) and has seen the first-play demonstrations (the hand would
    // lift pieces on the first question), and no online check.
    engine::KeyValueStore::Close();
    ProgressStore::Close();  // its file lies beside the store's and goes with the folder
    Children::ForgetChoice();
    engine::KeyValueStore::SetDirectory(StoreDirectory());
    std::filesystem::remove(engine::KeyValueStore::filePath());
    engine::KeyValueStore::SetInt(MonsterManager::kSelectedKey, 1);
    engine::KeyValueStore::SetInt(Settings::kFirstPlayDemo, 0);
    ConnectionManager::settings().enabled = false;
    engine::Log::Clear();
  }
  void TearDown() override {
    engine::KeyValueStore::Close();
    ProgressStore::Close();
    std::filesystem::remove_all(StoreDirectory());
  }
  static std::filesystem::path StoreDirectory() {
    return std::filesystem::temp_directory_path() / ("wumblers-test-store-" + std::to_string(getpid()));
  }

  // The error lines logged since the test began.
  static std::vector<std::string> Errors() {
    std::vector<std::string> errors;
    for (const auto& line : engine::Log::Lines())
      if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    return errors;
  }

  // The object at a path as the automation console writes it ("Row/Tile[1]" for the second of
  // two siblings named "Tile"), or the first object of that name.
  engine::GameObject& Get(const std::string& path) {
    engine::GameObject* object = h_.Find(path);
    engine::Scene* scene = engine::SceneManager::activeScene();
    if (!object && scene) object = ObjectPath::Find(*scene, path);
    if (!object) throw std::runtime_error("no object \"" + path + "\"");
    return *object;
  }
  std::string TextOf(const std::string& path) { return Get(path).GetComponent<engine::Text>()->text(); }
  // Clips played on the source named `source`, in order.
  std::vector<engine::PlayedClip> PlayedOn(const std::string& source) const {
    std::vector<engine::PlayedClip> clips;
    for (const auto& c : h_.playedClips())
      if (c.source == source) clips.push_back(c);
    return clips;
  }
  bool Played(const std::string& clipPath) const {
    for (const auto& c : h_.playedClips())
      if (c.clip == clipPath) return true;
    return false;
  }
  // Taps the menu's button of the activity `scene`, turning the menu's pages to it first, as
  // a child does when it is not on the page on show.
  void TapActivity(const std::string& scene) {
    engine::GameObject& button = Get("Canvas/Activities/" + scene);
    for (int page = 1; page < 8 && !button.activeInHierarchy(); ++page) h_.Tap(Get("Canvas/MenuPages/Next"));
    h_.Tap(button);
  }
  void StepUntilScene(const std::string& name, double seconds = 5.0) {
    ASSERT_TRUE(h_.StepUntil([&] { return engine::SceneManager::ActiveSceneName() == name; }, seconds))
        << "still in " << engine::SceneManager::ActiveSceneName();
  }

  engine::testing::Harness h_;
};

}  // namespace wumblers::testing
