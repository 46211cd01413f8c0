// The row of the activity: how it joins the app.
#include "src/shell/activity.h"

#include "src/activities/answers/pad_answer.h"
#include "src/activities/drills/counting/counting_scene.h"
#include "src/activities/drills/counting/counting_setup.h"
#include "src/leveldata/reader_name.h"
#include "src/shell/instructions.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

// Counting: counting fruit pictures.
Activity CountingActivity() {
  return {.scenes = {{"Counting", 3, "sprites/activities/counting", Msg("Counting"), "levels/Counting",
                      Instruction::counting}},
          .reader = ReaderName<&ReadData::ReadCountFile>::value,
          .build = CountingScene::Build,
          .reset =
              [] {
                CountingSetup::ResetStatics();
                if (auto* counting = engine::FindObjectOfType<CountingSetup>()) counting->HideMainSlot();
              },
          .check = CountingSetup::Check(),
          .rightAnswer = PadPutAwayFirst(CountingSetup::RightAnswer)};
}

}  // namespace wumblers
