#include "src/shell/reset_table.h"

#include <algorithm>

#include "src/shell/question_set.h"

namespace wumblers {

std::vector<ResetTable::Row>& ResetTable::rows() {
  static std::vector<Row> installed;
  return installed;
}

std::map<std::string, int, std::less<>>& ResetTable::levels() {
  static std::map<std::string, int, std::less<>> entered;
  return entered;
}

void ResetTable::Install(std::vector<Row> rows) {
  ResetTable::rows() = std::move(rows);
  levels().clear();
}

const std::vector<ResetTable::Row>& ResetTable::Rows() { return rows(); }

void ResetTable::Apply(std::string_view sceneName) {
  for (const Row& row : Rows()) {
    if (std::find(row.scenes.begin(), row.scenes.end(), sceneName) == row.scenes.end()) continue;
    row.reset();
    for (const std::string& scene : row.scenes) levels().erase(scene);
  }
  QuestionSet::StartAfresh(sceneName);
}

bool ResetTable::EnterAt(std::string_view sceneName, int level) {
  auto [entry, first] = levels().try_emplace(std::string(sceneName), level);
  if (first || entry->second == level) return false;
  Apply(sceneName);
  levels().emplace(std::string(sceneName), level);
  return true;
}

}  // namespace wumblers
