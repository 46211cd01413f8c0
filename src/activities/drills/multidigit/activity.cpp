// The row of the activity: how it joins the app.
#include "src/shell/activity.h"

#include "src/activities/drills/multidigit/multi_digit_scene.h"
#include "src/activities/drills/multidigit/multi_digit_setup.h"
#include "src/activities/drills/multidigit/number_ans.h"
#include "src/leveldata/reader_name.h"
#include "src/shell/instructions.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

// Multi-digit: sums and differences of larger numbers.
Activity MultiDigitActivity() {
  return {.scenes = {{"MultiDigit", 6, "sprites/activities/multidigit", Msg("Big sums"), "levels/MultiDigit",
                      Instruction::multi_digit}},
          .reader = ReaderName<&ReadData::ReadMultiDigitFile>::value,
          .build = MultiDigitScene::Build,
          .reset =
              [] {
                NumberAns::ResetStatics();
                if (auto* ans = engine::FindObjectOfType<NumberAns>()) ans->ClearAnstext();
              },
          .rightAnswer = NumberAns::RightAnswer};
}

}  // namespace wumblers
