// The row of the activity: how it joins the app.
#include "src/shell/activity.h"

#include "src/activities/comparison/balance/balance_scene.h"
#include "src/activities/comparison/balance/balance_setup.h"
#include "src/leveldata/reader_name.h"
#include "src/shell/instructions.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

// Fair balance: number tiles that make a balance scale level.
Activity BalanceActivity() {
  return {.scenes = {{"FairBalance", 7, "sprites/activities/balance", Msg("Balance"), "levels/FairBalance",
                      Instruction::balance}},
          .reader = ReaderName<&ReadData::ReadBalanceFile>::value,
          .build = BalanceScene::Build,
          .reset = BalanceSetup::ResetStatics,
          .rightAnswer = BalanceSetup::RightAnswer};
}

}  // namespace wumblers
