#include "src/shell/reset_table.h"

#include <algorithm>

#include "src/activities/drills/cookie_setup.h"
#include "src/tracing/tracing_progress.h"

namespace wumblers {

// A new activity adds its row here, with the statics its question set must start over from.
// (The stars, `c_star`, are reset for every scene by UIManager::ResetAll.)
const std::vector<ResetTable::Row>& ResetTable::Rows() {
  static const std::vector<Row> rows = {
      {{"Cookies"}, [] { CookieSetup::quest_no = 1; }},
      {{"NumberTracing"}, [] { TracingProgress::currentShape = 0; }},
  };
  return rows;
}

void ResetTable::Apply(std::string_view sceneName) {
  for (const Row& row : Rows()) {
    if (std::find(row.scenes.begin(), row.scenes.end(), sceneName) != row.scenes.end()) row.reset();
  }
}

}  // namespace wumblers
