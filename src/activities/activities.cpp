/*
 * Expands activities.def twice, first to declare one function per row, then to call them all into
 * the list that scene lookups search.
 */
#include "src/activities/activities.h"

namespace wumblers {

// Each folder's activity.cpp defines the function its line names.
#define ACTIVITY(folder, row) Activity row();
#include "src/activities/activities.def"
#undef ACTIVITY

const std::vector<Activity>& Activities::All() {
  // Built once and const, so the pointers that Of returns stay valid.
  static const std::vector<Activity> rows = {
#define ACTIVITY(folder, row) row(),
#include "src/activities/activities.def"
#undef ACTIVITY
  };
  return rows;
}

const Activity* Activities::Of(std::string_view sceneName) {
  for (const Activity& activity : All()) {
    for (const Activity::Scene& scene : activity.scenes) {
      if (scene.name == sceneName) return &activity;
    }
  }
  return nullptr;
}

}  // namespace wumblers
