// The row of the activity: how it joins the app.
#include "src/shell/activity.h"

#include "src/activities/sequence/train_order/circus_setup.h"
#include "src/activities/sequence/train_order/train_order_scene.h"
#include "src/leveldata/reader_name.h"
#include "src/shell/instructions.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

// Train order: numbers or shapes ordered by size on the wagons.
Activity TrainOrderActivity() {
  return {.scenes = {{"TrainOrder", 9, "sprites/activities/train", Msg("Train"), "levels/TrainOrder",
                      Instruction::train_podiums}},
          .reader = ReaderName<&ReadData::ReadCircusTrainFile>::value,
          .build = TrainOrderScene::Build,
          .reset = CircusSetup::ResetStatics,
          .rightAnswer = CircusSetup::RightAnswer,
          // The flatcar's podiums first (types 0 and 1), then the train with the mouse (2) or
          // the elephant (3) driving.
          .instructionVariant = []() -> std::optional<Instruction> {
            if (CircusSetup::type == 2) return Instruction::train_up;
            if (CircusSetup::type == 3) return Instruction::train_down;
            return std::nullopt;
          }};
}

}  // namespace wumblers
