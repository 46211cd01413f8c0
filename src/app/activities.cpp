#include "src/app/activities.h"

#include "src/activities/drills/cookies/cookie_setup.h"
#include "src/activities/drills/cookies/cookies_scene.h"
#include "src/activities/drills/counting/counting_scene.h"
#include "src/activities/drills/counting/counting_setup.h"
#include "src/activities/drills/quickfacts/level_build.h"
#include "src/activities/drills/quickfacts/quick_facts_scene.h"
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
      {.scenes = {{"Counting", "sprites/activities/counting", "Counting"}},
       .build = CountingScene::Build,
       .reset =
           [] {
             CountingSetup::total = 0;
             CountingSetup::quest_no = 1;
             if (auto* counting = engine::FindObjectOfType<CountingSetup>()) counting->HideMainSlot();
           },
       .check = CountingSetup::Check(),
       .rightAnswer = CountingSetup::RightAnswer},
      // The quick facts drills: one controller and builder, a level file and a menu picture each.
      {.scenes = {{"QuickFacts", "sprites/activities/quickfacts", "Facts"},
                  {"QuickAdd", "sprites/activities/quickadd", "Adding"},
                  {"QuickSubtract", "sprites/activities/quicksubtract", "Take away"},
                  {"QuickMultiply", "sprites/activities/quickmultiply", "Times"}},
       .build = QuickFactsScene::Build,
       .reset =
           [] {
             LevelBuild::ques_lvl = 1;
             LevelBuild::quest_no = 0;
             LevelBuild::quest.clear();
             if (auto* drill = engine::FindObjectOfType<LevelBuild>()) drill->HideMainSlot();
           },
       .check = LevelBuild::Check(),
       .rightAnswer = LevelBuild::RightAnswer},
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
