#include "src/app/activities.h"

#include "src/activities/drills/cookies/cookie_setup.h"
#include "src/activities/drills/cookies/cookies_scene.h"
#include "src/app/coming_soon_scene.h"
#include "src/tracing/tracing_progress.h"

namespace wumblers {

const std::vector<Activity>& Activities::All() {
  static const std::vector<Activity> rows = {
      {.scenes = {{"Cookies", "sprites/activities/cookies", "Cookies"}},
       .build = CookiesScene::Build,
       .reset = [] { CookieSetup::quest_no = 1; },
       .check = CookieSetup::Check(),
       .rightAnswer = CookieSetup::RightAnswer},
      // The tracing package's scene: only its current shape starts over.
      {.scenes = {{"NumberTracing", "", ""}},
       .build = ComingSoonScene::Build,
       .reset = [] { TracingProgress::currentShape = 0; }},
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
