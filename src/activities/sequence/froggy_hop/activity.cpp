// The row of the activity: how it joins the app.
#include "src/shell/activity.h"

#include "src/activities/sequence/froggy_hop/froggy_hop_scene.h"
#include "src/activities/sequence/froggy_hop/hop_build.h"
#include "src/leveldata/reader_name.h"
#include "src/shell/instructions.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

// Froggy hop: the frog hops to the product of a multiplication.
Activity FroggyHopActivity() {
  return {.scenes = {{"FroggyHop", 10, "sprites/activities/frog", Msg("Froggy hop"), "levels/FroggyHop",
                      Instruction::froggy_hop}},
          .reader = ReaderName<&ReadData::ReadHopFile>::value,
          .build = FroggyHopScene::Build,
          .reset = HopBuild::ResetStatics,
          .rightAnswer = HopBuild::RightAnswer};
}

}  // namespace wumblers
