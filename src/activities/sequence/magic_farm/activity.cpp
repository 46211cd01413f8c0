// The row of the activity: how it joins the app.
#include "src/shell/activity.h"

#include "src/activities/sequence/magic_farm/card_match.h"
#include "src/activities/sequence/magic_farm/magic_farm_scene.h"
#include "src/shell/text_catalogue.h"

namespace wumblers {

// Magic farm: the card whose count matches the animals left on the farm. It reads no level file.
Activity MagicFarmActivity() {
  return {.scenes = {{"MagicFarm", 12, "sprites/activities/farm", Msg("Magic farm")}},
          .build = MagicFarmScene::Build,
          .reset = CardMatch::ResetStatics,
          .rightAnswer = CardMatch::RightAnswer};
}

}  // namespace wumblers
