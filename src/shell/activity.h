// An activity's row: everything that joins an activity to the app. Each activity folder
// gives its row; src/activities/activities.def lists the activities in menu order. The scene
// list builds their scenes, the menu shows their pictures, leaving a scene applies their
// resets, the answer entry judges by their checks, and the automation console, the tests and
// the monkey answer through their gestures.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/shell/answer_check.h"
#include "src/shell/gesture.h"

namespace engine {
class Scene;
}

namespace wumblers {

enum class Instruction : int;  // src/shell/instructions.h

struct Activity {
  struct Scene {
    std::string name;            // in the scene list
    int index = -1;              // its fixed place in the scene list
    std::string picture = {};    // the menu's picture for it; empty: no button on the menu
    std::string title = {};      // the caption under the picture
    std::string levelFile = {};  // its level data ("levels/Cookies"); empty: it reads none
    // What to do, spoken (src/shell/instructions.def); none: the activity says nothing.
    std::optional<Instruction> instruction = {};
  };

  std::vector<Scene> scenes = {};
  // The reader of ReadData its level files are read with ("ReadCookieFile"): the level file
  // checks and the fuzz targets go by it.
  std::string reader = {};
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
  // Where there is no right answer to give (a board that only counts): the gestures the "show
  // me" hand makes to show what to do.
  RightAnswer showMe = {};
};

}  // namespace wumblers
