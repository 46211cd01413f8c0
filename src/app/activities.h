// The activities of the app, one row each: everything that joins an activity to the app.
// The scene list builds their scenes, the menu shows their pictures, leaving a scene applies
// their resets, the answer entry judges by their checks, and the automation console and the
// tests answer through their gestures. Adding an activity is its folder, its row in
// activities.cpp and its level file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/shell/answer_check.h"
#include "src/shell/gesture.h"
#include "src/shell/instructions.h"

namespace engine {
class Scene;
}

namespace wumblers {

struct Activity {
  struct Scene {
    std::string name;     // in the scene list (src/app/scene_list.h keeps the order)
    std::string picture;  // the menu's picture for it; empty: no button on the menu
    std::string title;    // the caption under the picture
    // What to do, spoken (src/shell/instructions.def); none: the activity says nothing.
    std::optional<Instruction> instruction = {};
  };

  std::vector<Scene> scenes = {};
  // Builds any of its scenes (a builder shared by several scenes reads the scene's name).
  std::function<void(engine::Scene&)> build = {};
  // The statics its question set starts over from when its scene is left by the way back
  // (the stars, `c_star`, are reset for every scene).
  std::function<void()> reset = {};
  // How number answers (tiles, handwriting) are judged in its scenes; none: it takes none.
  std::optional<AnswerCheck> check = {};
  // The gestures that answer the question on show rightly (automation and tests); the "show
  // me" hand replays them without answering.
  RightAnswer rightAnswer = {};
  // Where the rule changes from question to question (the train's orders, an answer of 0 on
  // the number line): the instruction for the question on show; none: the scene's own.
  std::function<std::optional<Instruction>()> instructionVariant = {};
};

class Activities {
 public:
  static const std::vector<Activity>& All();
  // The row that owns the scene `sceneName`; none for the menu, the logo and unbuilt scenes.
  static const Activity* Of(std::string_view sceneName);
};

}  // namespace wumblers
