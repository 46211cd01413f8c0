// The row of the activity: how it joins the app.
#include "src/shell/activity.h"

#include "src/activities/drills/cookies/cookie_setup.h"
#include "src/activities/drills/cookies/cookies_scene.h"
#include "src/shell/text_catalogue.h"

namespace wumblers {

// Cookies: adding and taking away with cookies on a plate.
Activity CookiesActivity() {
  return {.scenes = {{"Cookies", 2, "sprites/activities/cookies", Msg("Cookies"), "levels/Cookies"}},
          .reader = "ReadCookieFile",
          .build = CookiesScene::Build,
          .reset = CookieSetup::ResetStatics,
          .check = CookieSetup::Check(),
          .rightAnswer = CookieSetup::RightAnswer};
}

}  // namespace wumblers
