// The row of the activity: how it joins the app.
#include "src/shell/activity.h"

#include "src/activities/sequence/number_line/light_setup.h"
#include "src/activities/sequence/number_line/number_line_scene.h"
#include "src/activities/sequence/number_line/placement.h"
#include "src/shell/instructions.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

// Number line: counting on along a line with coloured bars. It reads no level file.
Activity NumberLineActivity() {
  return {.scenes = {{"NumberLine", 5, "sprites/activities/numberline", Msg("Number line"), "",
                      Instruction::number_line}},
          .build = NumberLineScene::Build,
          .reset = Placement::ResetStatics,
          .rightAnswer = Placement::RightAnswer,
          .instructionVariant = []() -> std::optional<Instruction> {
            if (Light_Setup::ans == 0) return Instruction::number_line_zero;
            return std::nullopt;
          }};
}

}  // namespace wumblers
