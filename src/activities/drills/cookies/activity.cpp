// The row of the activity: how it joins the app.
#include "src/shell/activity.h"

#include "engine/ui/graphic.h"
#include "src/activities/drills/cookies/cookie_setup.h"
#include "src/activities/drills/cookies/cookies_scene.h"
#include "src/leveldata/reader_name.h"
#include "src/shell/instructions.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

// Cookies: adding and taking away with cookies on a plate.
Activity CookiesActivity() {
  return {.scenes = {{"Cookies", 2, "sprites/activities/cookies", Msg("Cookies"), "levels/Cookies",
                      Instruction::cookies_add}},
          .reader = ReaderName<&ReadData::ReadCookieFile>::value,
          .build = CookiesScene::Build,
          .reset = CookieSetup::ResetStatics,
          .check = CookieSetup::Check(),
          .rightAnswer = CookieSetup::RightAnswer,
          .instructionVariant = []() -> std::optional<Instruction> {
            CookieSetup* cookies = CookieSetup::instance.get();
            if (cookies && cookies->op.get() && cookies->op->text() == "-") return Instruction::cookies_take;
            return std::nullopt;
          }};
}

}  // namespace wumblers
