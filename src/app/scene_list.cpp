#include "src/app/scene_list.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "src/activities/activities.h"
#include "src/app/coming_soon_scene.h"
#include "src/app/object_path.h"
#include "src/handwriting/learned_digits.h"
#include "src/navigation/back_key_handler.h"
#include "src/navigation/exit_dialog.h"
#include "src/navigation/logo_scene.h"
#include "src/shell/activity_help.h"
#include "src/shell/children.h"
#include "src/shell/grownups_scene.h"
#include "src/shell/menu_scene.h"
#include "src/shell/reset_table.h"
#include "src/shell/settings.h"

namespace wumblers {

namespace {

using Builder = std::function<void(engine::Scene&)>;

// The menu's back key asks before the app closes.
Builder WithExitDialog(Builder build) {
  return [build = std::move(build)](engine::Scene& scene) {
    build(scene);
    auto& handler = scene.CreateObject(BackKeyHandler::kObjectName).AddComponent<BackKeyHandler>();
    // Needs the canvas, which is there only once build has run. Without a canvas the handler stays
    // without a dialog.
    if (auto* canvas = scene.FindObjectOfType<engine::Canvas>(true)) {
      handler.exitDialog = &ExitDialog::Create(canvas->gameObject());
    }
  };
}

// Elsewhere the back key goes to the menu, keeping the activity where it stands.
Builder WithBackToMenu(Builder build) {
  return [build = std::move(build)](engine::Scene& scene) {
    build(scene);
    scene.CreateObject(BackKeyHandler::kObjectName).AddComponent<BackKeyHandler>().sceneName = "Menu";
  };
}

// One button per activity scene that has a picture, in the order of the rows.
std::vector<MenuScene::Entry> MenuEntries() {
  std::vector<MenuScene::Entry> entries;
  for (const Activity& activity : Activities::All()) {
    for (const Activity::Scene& scene : activity.scenes) {
      if (!scene.picture.empty()) entries.push_back({scene.name, scene.picture, scene.title});
    }
  }
  return entries;
}

// The menu's title of an activity scene, for the grown-ups' page.
std::string TitleOf(const std::string& scene) {
  // Falls back to the scene's name when no activity owns it or its title is empty.
  if (const Activity* activity = Activities::Of(scene)) {
    for (const Activity::Scene& s : activity->scenes)
      if (s.name == scene && !s.title.empty()) return s.title;
  }
  return scene;
}

// A name that no activity owns, such as a filler from Names, gets the coming-soon scene.
engine::SceneInfo ActivityScene(const std::string& name) {
  const Activity* activity = Activities::Of(name);
  return {name, WithBackToMenu(activity ? activity->build : ComingSoonScene::Build)};
}

}  // namespace

// Built once, on the first call. A scene's place in the list is its index, whatever order the
// activities come in.
const std::vector<std::string>& SceneList::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    auto place = [&list](int index, const std::string& name) {
      if (index < 0) {
        engine::Log::Error("scene list: \"" + name + "\" has no index");
        return;
      }
      // Index 5 in a list of 3 makes it 6 long, with 3 and 4 left empty for later calls or the
      // fillers below.
      if (list.size() <= static_cast<std::size_t>(index)) list.resize(static_cast<std::size_t>(index) + 1);
      std::string& at = list[static_cast<std::size_t>(index)];
      if (!at.empty())
        engine::Log::Error("scene list: \"" + name + "\" and \"" + at + "\" share index " +
                           std::to_string(index));
      // After a clash the later name takes the place and the earlier one is gone from the list.
      at = name;
    };
    place(kMenu, "Menu");
    place(kLogo, LogoScene::kName);
    place(kGrownUps, GrownUpsScene::kName);
    for (const Activity& activity : Activities::All()) {
      for (const Activity::Scene& scene : activity.scenes) place(scene.index, scene.name);
    }
    // Gaps get filler names instead of being closed up, which would shift the index of the scenes
    // behind them.
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].empty()) list[i] = "Unused" + std::to_string(i);
    }
    return list;
  }();
  return names;
}

std::vector<engine::SceneInfo> SceneList::Scenes() {
  std::vector<engine::SceneInfo> scenes;
  for (const std::string& name : Names()) {
    if (name == "Menu") {
      // The entries are gathered now and kept in the closure, so each build of the menu gets the
      // same ones.
      scenes.push_back({name, WithExitDialog([entries = MenuEntries()](engine::Scene& scene) {
                          MenuScene::Build(scene, entries);
                        })});
    } else if (name == GrownUpsScene::kName) {
      scenes.push_back(
          {name, WithBackToMenu([](engine::Scene& scene) { GrownUpsScene::Build(scene, TitleOf); })});
    } else if (name == LogoScene::kName) {
      scenes.push_back({name, LogoScene::Build});
    } else {
      scenes.push_back(ActivityScene(name));
    }
  }
  return scenes;
}

void SceneList::Install() {
  engine::SceneManager::SetSceneList(Scenes());
  std::vector<ResetTable::Row> resets;
  AnswerChecks::Table checks;
  ActivityHelps::Table helps;
  for (const Activity& activity : Activities::All()) {
    std::vector<std::string> names;
    for (const Activity::Scene& scene : activity.scenes) {
      names.push_back(scene.name);
      if (activity.check) checks.emplace_back(scene.name, *activity.check);
      if (scene.instruction || activity.instructionVariant || activity.rightAnswer)
        helps.emplace_back(scene.name,
                           ActivityHelp{scene.instruction, activity.instructionVariant,
                                        activity.rightAnswer ? activity.rightAnswer : activity.showMe});
    }
    if (activity.reset) resets.push_back({names, activity.reset});
  }
  ResetTable::Install(std::move(resets));
  AnswerChecks::Install(std::move(checks));
  ActivityHelps::Install(std::move(helps), [](std::string_view path) -> engine::GameObject* {
    engine::Scene* scene = engine::SceneManager::activeScene();
    return scene ? ObjectPath::Find(*scene, path) : nullptr;
  });
  // Start over forgets what the scenes' pad has learned of the child's writing.
  Children::forgetLearnedDigits = [](std::int64_t child) {
    Orvik::GlyphRecognition::LearnedDigits::Forget(child);
  };
  Children::changed = [] { Orvik::GlyphRecognition::LearnedDigits::ReadChildPlaying(); };
}

}  // namespace wumblers
