// The row of the activity: how it joins the app.
#include "src/shell/activity.h"

#include "src/activities/sequence/train_order/circus_setup.h"
#include "src/activities/sequence/train_order/train_order_scene.h"
#include "src/shell/text_catalogue.h"

namespace wumblers {

// Train order: numbers or shapes ordered by size on the wagons.
Activity TrainOrderActivity() {
  return {.scenes = {{"TrainOrder", 9, "sprites/activities/train", Msg("Train"), "levels/TrainOrder"}},
          .reader = "ReadCircusTrainFile",
          .build = TrainOrderScene::Build,
          .reset = CircusSetup::ResetStatics,
          .rightAnswer = CircusSetup::RightAnswer};
}

}  // namespace wumblers
