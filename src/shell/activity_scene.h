// The head and tail of every activity scene's builder. Begin makes the canvas with the
// activity's background and the scene's question round; Controller makes the controller's
// object with its sound source, its voice source where it speaks, its level data path and the
// click and win sounds; Finish puts the menu button, the level badge, the stars, the mascot
// and the win panel around the question and gives the controller its `winPanel`.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "src/shell/activity_hud.h"
#include "src/shell/question_set.h"

namespace wumblers {

class ActivityScene {
 public:
  // The canvas over the background `sprite` (a plain `fill` where it is missing), carrying the
  // scene's QuestionRound. First in every builder: controllers may ask at once.
  static engine::GameObject& Begin(engine::Scene& scene, const std::string& sprite, engine::Color fill);

  // The click of the menu button and the win sound: elements 0 and 1 of a controller's clips.
  static QuestionSet::Clips ClickAndWin();

  // The controller `Setup` on a new object named `name`, with its own sound source, a "Voice"
  // child source as `s` where the controller speaks through one, `path` and `clip` where it
  // has them.
  template <class Setup>
  static Setup& Controller(engine::Scene& scene, const std::string& name, const std::string& path = "") {
    auto& object = scene.CreateObject(name);
    object.AddComponent<engine::AudioSource>();
    engine::AudioSource* voice = nullptr;
    if constexpr (requires(Setup & setup) { setup.s; }) {
      voice = &object.CreateChild("Voice").AddComponent<engine::AudioSource>();
    }
    auto& setup = object.AddComponent<Setup>();
    if constexpr (requires { setup.s; }) setup.s = voice;
    if constexpr (requires { setup.path; }) setup.path = path;
    if constexpr (requires { setup.clip; }) setup.clip = ClickAndWin();
    return setup;
  }

  // The hud around the question; its menu button and the win panel's Home run `home`.
  template <class Setup>
  static ActivityHud::Pieces Finish(engine::Scene& scene, engine::GameObject& canvas, Setup& setup,
                                    const ActivityHud::Layout& layout, std::function<void()> home) {
    ActivityHud::Pieces hud = ActivityHud::Standard(scene, canvas, layout, std::move(home));
    setup.winPanel = &hud.winPanel;
    return hud;
  }
  // The same, home being the controller's LoadResetMenu.
  template <class Setup>
  static ActivityHud::Pieces Finish(engine::Scene& scene, engine::GameObject& canvas, Setup& setup,
                                    const ActivityHud::Layout& layout) {
    return Finish(scene, canvas, setup, layout, [&setup] { setup.LoadResetMenu(); });
  }
};

}  // namespace wumblers
