// The menu: level selection, the activity buttons, and loading an activity behind the panel.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "src/activities/activities.h"
#include "src/activities/drills/cookies/cookie_setup.h"
#include "src/shell/menu_scene.h"
#include "tests/shell/shell_fixture.h"

namespace wumblers {
namespace {

class MenuTest : public testing::ShellFixture {
 protected:
  void OpenMenu() {
    h_.Load("Menu");
    // The menu selects its level and sets up its buttons as it starts, so one frame runs before
    // anything is checked.
    h_.Step();
  }
};

TEST_F(MenuTest, StartingTheMenuSelectsLevelOneEveryTime) {
  // No menu has run yet, so the 1 below can only come from the menu. The 4 further down plays the
  // part of a level left over from an earlier visit.
  EXPECT_EQ(GameController::Level, 0);
  OpenMenu();
  EXPECT_EQ(GameController::Level, 1);
  GameController::Level = 4;
  OpenMenu();
  EXPECT_EQ(GameController::Level, 1);
}

TEST_F(MenuTest, LevelButtonSelectsItsLevelShowsItAndClicks) {
  OpenMenu();
  // None of these is level 1, which is already selected, so each tap has to change something.
  for (int level : {3, 5, 2}) {
    SCOPED_TRACE(level);
    auto& button = Get("Canvas/Levels/Level" + std::to_string(level));
    h_.Tap(button);
    EXPECT_EQ(GameController::Level, level);
    EXPECT_EQ(Get("Canvas/Levels/Ring").localPosition(), button.localPosition());
    EXPECT_GT(button.localScale().x, 1.0f);
    // The sound is looked up by the button's name and each button is tapped once, so one clip
    // means one click.
    EXPECT_EQ(PlayedOn(button.name()).size(), 1u);
  }
}

TEST_F(MenuTest, EveryActivitySceneWithAPictureHasAButton) {
  OpenMenu();
  std::vector<std::string> shown;
  for (const auto& button : Get("Canvas/Activities").children()) shown.push_back(button->name());
  // Built in the order of the activity table and compared as a whole, so a missing, extra or
  // misplaced button fails. A scene without a picture must have none.
  std::vector<std::string> expected;
  for (const Activity& activity : Activities::All()) {
    for (const Activity::Scene& scene : activity.scenes) {
      if (!scene.picture.empty()) expected.push_back(scene.name);
    }
  }
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(Get("Canvas/Activities/Cookies").activeSelf());
}

TEST_F(MenuTest, EveryTitleTakesOneSizeAndALongOneTwoLinesWithinItsWidth) {
  OpenMenu();
  auto* cookies = Get("Canvas/Activities/Cookies/Name").GetComponent<engine::Text>();
  auto* line = Get("Canvas/Activities/NumberLine/Name").GetComponent<engine::Text>();
  EXPECT_EQ(line->fontSize, cookies->fontSize);
  EXPECT_EQ(line->text(), "Number\nline");
  const float room = line->gameObject().sizeDelta().x;
  // The longest line is "Number" with six letters, each taken as 0.58 of the font size wide. At
  // size 40 that makes 139.2 units.
  EXPECT_LE(line->fontSize * 0.58f * 6, room + 0.01f) << "its longest line within its own width";
}

TEST_F(MenuTest, ActivityButtonShowsTheLoadingPanelAndLoadsAfterTheDelay) {
  OpenMenu();
  auto& panel = Get("Canvas/LoadingPanel");
  EXPECT_FALSE(panel.activeSelf());
  h_.Tap(Get("Canvas/Activities/Cookies"));
  double pressed = engine::Time::time();
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(PlayedOn("Cookies").size(), 1u) << "the button's own click sound";
  // Stops a tenth of a second before the load is due. The 0.3 s allowed below then let it come up
  // to about 0.2 s late.
  h_.StepSeconds(GameController::kLoadDelay - 0.1);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Menu");
  EXPECT_TRUE(panel.activeSelf()) << "the panel stays up until the menu is replaced";
  StepUntilScene("Cookies", 0.3);
  // The small allowance is for rounding in the summed frame times.
  EXPECT_GE(engine::Time::time() - pressed, GameController::kLoadDelay - 1e-6);
}

TEST_F(MenuTest, TheChosenLevelPicksTheActivitysRows) {
  OpenMenu();
  h_.Tap(Get("Canvas/Levels/Level3"));
  h_.Tap(Get("Canvas/Activities/Cookies"));
  StepUntilScene("Cookies");
  // Level 3 has to survive the change of scene: the activity's own setup reads it, and so does the
  // badge.
  EXPECT_EQ(CookieSetup::ques_lvl, 10);
  EXPECT_EQ(Get("Canvas/LevelBadge/Value").GetComponent<engine::Text>()->text(), "3");
}

// Whichever scene a child reaches, activity or one still to come, its menu button leads back.
TEST_F(MenuTest, EverySceneButTheMenuAndTheLogoHasAMenuButtonBack) {
  for (const engine::SceneInfo& info : engine::SceneManager::sceneList()) {
    // The menu is where the button leads, and the logo goes on to the menu by itself.
    if (info.name == "Menu" || info.name == "Logo") continue;
    SCOPED_TRACE(info.name);
    h_.Load(info.name);
    h_.Step();
    engine::GameObject* button = h_.Find("Canvas/MenuButton");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->activeInHierarchy());
    // A count other than zero, so that the zero at the end shows a real reset.
    AnimationSounds::c_star = 2;
    h_.Tap(*button);
    StepUntilScene("Menu", 1.0);
    EXPECT_EQ(AnimationSounds::c_star, 0);  // the way back starts the stars over
  }
}

}  // namespace
}  // namespace wumblers
