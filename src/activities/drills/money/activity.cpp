// The row of the activity: how it joins the app.
#include "src/shell/activity.h"

#include "src/activities/drills/money/money_scene.h"
#include "src/activities/drills/money/money_setup.h"
#include "src/leveldata/reader_name.h"
#include "src/shell/instructions.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

// Money: counting coins and notes, paying and giving change.
Activity MoneyActivity() {
  return {.scenes = {{"Money", 19, "sprites/activities/money", Msg("Money"), "levels/Money",
                      Instruction::money_count}},
          .reader = ReaderName<&ReadData::ReadMoneyFile>::value,
          .build = MoneyScene::Build,
          .reset = MoneySetup::ResetStatics,
          .check = MoneySetup::Check(),
          .rightAnswer = MoneySetup::RightAnswer,
          .instructionVariant = []() -> std::optional<Instruction> {
            MoneySetup* money = MoneySetup::instance.get();
            if (money && money->asks == MoneySetup::Asks::kPay) return Instruction::money_pay;
            if (money && money->asks == MoneySetup::Asks::kChange) return Instruction::money_change;
            return std::nullopt;
          }};
}

}  // namespace wumblers
