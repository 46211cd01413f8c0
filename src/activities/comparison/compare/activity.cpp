// The row of the activity: how it joins the app.
#include "src/shell/activity.h"

#include "src/activities/comparison/compare/compare_scene.h"
#include "src/activities/comparison/compare/feeding_time_setup.h"
#include "src/leveldata/reader_name.h"
#include "src/shell/instructions.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

// Compare: greater, smaller or equal.
Activity CompareActivity() {
  return {.scenes = {{"Compare", 8, "sprites/activities/compare", Msg("Compare"), "levels/Compare",
                      Instruction::compare}},
          .reader = ReaderName<&ReadData::ReadFeedingFile>::value,
          .build = CompareScene::Build,
          .reset = FeedingTimeSetup::ResetStatics,
          .rightAnswer = FeedingTimeSetup::RightAnswer};
}

}  // namespace wumblers
