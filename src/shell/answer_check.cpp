/*
 * One table in a function-local static, replaced whole by Install; a pointer from For is good only
 * until then.
 */
#include "src/shell/answer_check.h"

namespace wumblers {

AnswerChecks::Table& AnswerChecks::table() {
  static Table checks;
  return checks;
}

void AnswerChecks::Install(Table checks) { table() = std::move(checks); }

const AnswerCheck* AnswerChecks::For(std::string_view sceneName) {
  for (const auto& [scene, check] : table()) {
    if (scene == sceneName) return &check;
  }
  return nullptr;
}

}  // namespace wumblers
