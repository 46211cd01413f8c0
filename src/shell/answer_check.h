// How an activity judges a number answered with tiles or written on the pad. The answer
// entry never knows the activity: it looks the check up by the active scene's name in the
// table the app installs from its activity rows.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wumblers {

struct AnswerCheck {
  // The value the question on show expects; none while no verdict can be given yet.
  std::function<std::optional<int>()> expected;
  // The activity's reaction to a right answer, given the value that was expected.
  std::function<void(int expected)> right;
  // The most digits an answer takes in the tile slots (an expected value with more digits
  // gets no verdict from tiles).
  int digits = 3;
};

class AnswerChecks {
 public:
  using Table = std::vector<std::pair<std::string, AnswerCheck>>;  // scene name, its check

  static void Install(Table checks);
  // The check of the scene `sceneName`; none where the scene judges no number answers.
  static const AnswerCheck* For(std::string_view sceneName);

 private:
  static Table& table();
};

}  // namespace wumblers
