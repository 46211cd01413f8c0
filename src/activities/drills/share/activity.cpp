// The row of the activity: how it joins the app.
#include "src/shell/activity.h"

#include "src/activities/drills/share/share_scene.h"
#include "src/activities/drills/share/share_setup.h"
#include "src/leveldata/reader_name.h"
#include "src/shell/instructions.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

// Share: cookies shared fairly among monsters, how many each, how many are left, and division.
Activity ShareActivity() {
  return {.scenes = {{"Share", 20, "sprites/activities/share", Msg("Share"), "levels/Share",
                      Instruction::share_fair}},
          .reader = ReaderName<&ReadData::ReadShareFile>::value,
          .build = ShareScene::Build,
          .reset = ShareSetup::ResetStatics,
          .check = ShareSetup::Check(),
          .rightAnswer = ShareSetup::RightAnswer,
          .instructionVariant = []() -> std::optional<Instruction> {
            ShareSetup* share = ShareSetup::instance.get();
            if (!share) return std::nullopt;
            if (share->asks == ShareSetup::Asks::kDivide) return Instruction::share_divide;
            if (share->Sharing()) return std::nullopt;
            if (share->asks == ShareSetup::Asks::kLeft) return Instruction::share_left;
            return Instruction::share_each;
          }};
}

}  // namespace wumblers
