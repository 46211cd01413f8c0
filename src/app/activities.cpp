#include "src/app/activities.h"

#include "src/activities/drills/cookies/cookie_setup.h"
#include "src/activities/drills/cookies/cookies_scene.h"
#include "src/activities/sequence/magic_farm/card_match.h"
#include "src/activities/sequence/magic_farm/magic_farm_scene.h"
#include "src/activities/sequence/number_line/light_setup.h"
#include "src/activities/sequence/number_line/number_line_scene.h"
#include "src/activities/sequence/number_line/placement.h"
#include "src/activities/sequence/spheres/number_tracing_scene.h"
#include "src/tracing/tracing_progress.h"

namespace wumblers {

const std::vector<Activity>& Activities::All() {
  static const std::vector<Activity> rows = {
      {.scenes = {{"Cookies", "sprites/activities/cookies", "Cookies"}},
       .build = CookiesScene::Build,
       .reset = [] { CookieSetup::quest_no = 1; },
       .check = CookieSetup::Check(),
       .rightAnswer = CookieSetup::RightAnswer},
      {.scenes = {{"NumberLine", "sprites/activities/numberline", "Number line"}},
       .build = NumberLineScene::Build,
       .reset =
           [] {
             Placement::stars = 0;
             Light_Setup::lvl = 0;
           },
       .rightAnswer = Placement::RightAnswer},
      {.scenes = {{"MagicFarm", "sprites/activities/farm", "Magic farm"}},
       .build = MagicFarmScene::Build,
       .reset = [] { CardMatch::starNo = 0; },
       .rightAnswer = CardMatch::RightAnswer},
      // The tracing package's scene of the number shapes, with the board of spheres to count:
      // only its current shape starts over. Nothing is won there, so nothing is answered.
      {.scenes = {{"NumberTracing", "sprites/activities/spheres", "Numbers"}},
       .build = NumberTracingScene::Build,
       .reset = [] { TracingProgress::currentShape = 0; },
       .check = std::nullopt,
       .rightAnswer = nullptr},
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
