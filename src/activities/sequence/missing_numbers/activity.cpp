// The row of the activity: how it joins the app.
#include "src/shell/activity.h"

#include "src/activities/sequence/missing_numbers/level_setup.h"
#include "src/activities/sequence/missing_numbers/missing_numbers_scene.h"
#include "src/leveldata/reader_name.h"
#include "src/shell/instructions.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

// Missing numbers: the missing member of a sequence.
Activity MissingNumbersActivity() {
  return {.scenes = {{"MissingNumbers", 11, "sprites/activities/missing", Msg("Missing"),
                      "levels/MissingNumbers", Instruction::missing_numbers}},
          .reader = ReaderName<&ReadData::ReadTSVFile>::value,
          .build = MissingNumbersScene::Build,
          .reset =
              [] {
                LevelSetup::quest_no = 1;
                LevelSetup::no = -1;
                LevelSetup::quest.clear();
              },
          .rightAnswer = LevelSetup::RightAnswer};
}

}  // namespace wumblers
