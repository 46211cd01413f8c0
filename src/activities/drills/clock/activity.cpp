// The row of the activity: how it joins the app.
#include "src/shell/activity.h"

#include "src/activities/drills/clock/clock_scene.h"
#include "src/activities/drills/clock/clock_setup.h"
#include "src/leveldata/reader_name.h"
#include "src/shell/instructions.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

// Clock: telling the time, the hour and then the minutes.
Activity ClockActivity() {
  return {.scenes = {{"Clock", 18, "sprites/activities/clock", Msg("Clock"), "levels/Clock",
                      Instruction::clock_hour}},
          .reader = ReaderName<&ReadData::ReadClockFile>::value,
          .build = ClockScene::Build,
          .reset = ClockSetup::ResetStatics,
          .check = ClockSetup::Check(),
          .rightAnswer = ClockSetup::RightAnswer,
          .instructionVariant = []() -> std::optional<Instruction> {
            ClockSetup* clock = ClockSetup::instance.get();
            if (clock && clock->asks == ClockSetup::Asks::kTime) return Instruction::clock_time;
            if (clock && clock->asks == ClockSetup::Asks::kHands) return Instruction::clock_hands;
            return std::nullopt;
          }};
}

}  // namespace wumblers
