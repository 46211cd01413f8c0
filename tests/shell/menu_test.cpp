// The menu: level selection, the activity buttons, and loading an activity behind the panel.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "src/activities/activities.h"
#include "src/activities/drills/cookies/cookie_setup.h"
#include "src/shell/learner_path.h"
#include "src/shell/menu_scene.h"
#include "src/shell/ui_kit.h"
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
  // Beside them, the practice entry of the child's path.
  for (const auto& button : Get("Canvas/Activities").children())
    if (button->name() != LearnerPath::kPracticeScene) shown.push_back(button->name());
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

// The activities on the menu as the app lists them, the first `count` of them.
std::vector<MenuScene::Entry> FirstEntries(std::size_t count) {
  std::vector<MenuScene::Entry> entries;
  for (const Activity& activity : Activities::All()) {
    for (const Activity::Scene& scene : activity.scenes) {
      if (!scene.picture.empty() && entries.size() < count)
        entries.push_back({scene.name, scene.picture, scene.title});
    }
  }
  return entries;
}

class MenuPagesTest : public MenuTest {
 protected:
  void OpenMenuOf(std::size_t count) {
    h_.Load("Menu", [count](engine::Scene& scene) { MenuScene::Build(scene, FirstEntries(count)); });
    h_.Step();
  }
  // The names of the buttons on show.
  std::vector<std::string> OnShow() {
    std::vector<std::string> names;
    for (const auto& button : Get("Canvas/Activities").children())
      if (button->activeSelf()) names.push_back(button->name());
    return names;
  }
  void Swipe(engine::Vector2 from, engine::Vector2 to) {
    h_.PressScreen(from);
    h_.Step();
    for (int i = 1; i <= 6; ++i) {
      h_.MoveScreen(engine::Vector2::Lerp(from, to, i / 6.0f));
      h_.Step();
    }
    h_.ReleaseScreen(to);
    h_.Step();
  }
};

// Fifteen buttons fit one page; a sixteenth goes on a second page and no button shrinks.
TEST_F(MenuPagesTest, MoreThanFifteenActivitiesGoOnPagesOfButtonsAsBigAsBefore) {
  OpenMenuOf(15);
  EXPECT_EQ(OnShow().size(), 15u);
  EXPECT_EQ(h_.Find("Canvas/MenuPages"), nullptr) << "one page needs no arrows";
  const engine::Vector2 size = Get("Canvas/Activities/Cookies").sizeDelta();

  const std::vector<MenuScene::Entry> all = FirstEntries(30);
  ASSERT_GT(all.size(), 15u);
  OpenMenuOf(all.size());
  EXPECT_EQ(OnShow().size(), 15u);
  EXPECT_EQ(Get("Canvas/Activities/Cookies").sizeDelta(), size);
  EXPECT_FALSE(Get("Canvas/MenuPages/Previous").activeSelf());
  h_.Tap(Get("Canvas/MenuPages/Next"));
  std::vector<std::string> second;
  for (std::size_t i = 15; i < all.size(); ++i) second.push_back(all[i].scene);
  EXPECT_EQ(OnShow(), second);
  EXPECT_EQ(Get("Canvas/Activities/" + second[0]).sizeDelta(), size);
  EXPECT_TRUE(Get("Canvas/MenuPages/Previous").activeSelf());
  EXPECT_FALSE(Get("Canvas/MenuPages/Next").activeSelf()) << "the last page";
  EXPECT_EQ(Get("Canvas/MenuPages/Page2").GetComponent<engine::Image>()->color(), UiKit::kInk);
  h_.Tap(Get("Canvas/MenuPages/Previous"));
  EXPECT_EQ(OnShow().size(), 15u);
  EXPECT_TRUE(Get("Canvas/Activities/Cookies").activeSelf());
}

TEST_F(MenuPagesTest, ASwipeAcrossTurnsThePageAndATapOrAFallDoesNot) {
  OpenMenuOf(30);
  const engine::Vector2 middle = h_.ScreenPointOf(Get("Canvas/Activities"));
  const engine::Vector2 across = h_.ScreenPointOf(Get("Canvas/MenuPages/Next")) - middle;
  Swipe(middle, middle - across * 0.2f);
  EXPECT_TRUE(Get("Canvas/Activities/Cookies").activeSelf()) << "too short for a swipe";
  Swipe(middle, middle + engine::Vector2{across.x * 0.1f, across.x * 0.8f});
  EXPECT_TRUE(Get("Canvas/Activities/Cookies").activeSelf()) << "up and down";
  Swipe(middle + across * 0.4f, middle - across * 0.4f);
  EXPECT_FALSE(Get("Canvas/Activities/Cookies").activeSelf()) << "to the left: the next page";
  Swipe(middle - across * 0.4f, middle - across * 0.9f);
  EXPECT_FALSE(Get("Canvas/Activities/Cookies").activeSelf()) << "no page after the last";
  Swipe(middle - across * 0.4f, middle + across * 0.4f);
  EXPECT_TRUE(Get("Canvas/Activities/Cookies").activeSelf()) << "to the right: back";
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Menu") << "no swipe opened an activity";
}

}  // namespace
}  // namespace wumblers
