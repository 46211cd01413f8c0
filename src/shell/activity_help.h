// The help an activity gives a child who cannot read: its spoken instruction and the "show
// me" demonstration of the gestures that answer. The shell never knows the activity: it
// looks the help up by the active scene's name in the table the app installs from its rows.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/shell/gesture.h"

namespace engine {
class GameObject;
}

namespace wumblers {

enum class Instruction : int;  // src/shell/instructions.h

struct ActivityHelp {
  std::optional<Instruction> instruction;  // the scene's own sentence
  // The sentence for the question on show where the rule changes from question to question;
  // none (or no function): the scene's own.
  std::function<std::optional<Instruction>()> variant;
  // The gestures the hand shows: the row's right answer. No function: no hand.
  RightAnswer showMe;
};

class ActivityHelps {
 public:
  using Table = std::vector<std::pair<std::string, ActivityHelp>>;  // scene name, its help
  // The object at a gesture's path in the active scene, or null.
  using Finder = std::function<engine::GameObject*(std::string_view path)>;

  static void Install(Table helps, Finder find);
  static const ActivityHelp* For(std::string_view sceneName);
  static std::vector<std::string> Scenes();
  static engine::GameObject* Find(std::string_view path);
  // The sentence for the question on show in `sceneName`; none where it has no instruction.
  static std::optional<Instruction> Current(std::string_view sceneName);

 private:
  static Table& table();
  static Finder& finder();
};

}  // namespace wumblers
