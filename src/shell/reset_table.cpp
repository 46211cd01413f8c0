#include "src/shell/reset_table.h"

#include <algorithm>

#include "src/shell/question_set.h"

namespace wumblers {

std::vector<ResetTable::Row>& ResetTable::rows() {
  static std::vector<Row> installed;
  return installed;
}

void ResetTable::Install(std::vector<Row> rows) { ResetTable::rows() = std::move(rows); }

const std::vector<ResetTable::Row>& ResetTable::Rows() { return rows(); }

void ResetTable::Apply(std::string_view sceneName) {
  for (const Row& row : Rows()) {
    if (std::find(row.scenes.begin(), row.scenes.end(), sceneName) != row.scenes.end()) row.reset();
  }
  QuestionSet::StartAfresh(sceneName);
}

}  // namespace wumblers
