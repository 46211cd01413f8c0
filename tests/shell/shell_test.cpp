// Stars and mascot, the reset table, UIManager, GameMain, and the voice queue with its paths.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/activities/drills/cookies/cookie_setup.h"
#include "src/shell/activity_hud.h"
#include "src/shell/clip_queue.h"
#include "src/shell/game_main.h"
#include "src/shell/reset_table.h"
#include "src/shell/ui_manager.h"
#include "src/shell/voice_paths.h"
#include "tests/shell/shell_fixture.h"

namespace wumblers {
namespace {

// Owns routines started from a test, as a controller would.
class Owner : public engine::Behaviour {};

// Plays a ClipQueue on its object's source, as the speaking controllers do every frame.
class Speaker : public engine::Behaviour {
 public:
  // Public so that a scene builder can fill it before the first frame.
  ClipQueue queue;
  // The source is dereferenced unchecked, so the object must carry an AudioSource as well as a
  // Speaker.
  void Update() override { queue.Step(*GetComponent<engine::AudioSource>()); }
};

class ShellTest : public testing::ShellFixture {
 protected:
  // A scene with only the star row and the mascot (and an owner for the star routine).
  AnimationSounds& LoadStars(int total = 5) {
    h_.Load("Stars", [total](engine::Scene& scene) {
      auto& canvas = engine::Canvas::Create(scene);
      ActivityHud::StarsAndMascot(canvas, {0.0f, 0.0f}, 200.0f, total);
      scene.CreateObject("Owner").AddComponent<Owner>();
    });
    // One frame runs before anyone looks at the row or the mascot.
    h_.Step();
    // The reference belongs to the scene just loaded, so a test that loads again must take the new
    // one.
    return *engine::FindObjectOfType<AnimationSounds>();
  }
  // One flag per child of the row, in child order, so star number n is at index n - 1. Only pure
  // white counts as lit; any other tint reads as dark.
  std::vector<bool> LitStars() {
    std::vector<bool> lit;
    for (const auto& star : Get("Canvas/Stars").children())
      lit.push_back(star->GetComponent<engine::Image>()->color() == engine::Color::white());
    return lit;
  }
  Owner& owner() { return *engine::FindObjectOfType<Owner>(); }
};

// The count is set before the scene is loaded, because the row takes its first look from it: a
// count of 3 lights stars 1 to 3 of 5.
TEST_F(ShellTest, StarsEarnedEarlierShowLitAfterAReload) {
  AnimationSounds::c_star = 3;
  LoadStars();
  EXPECT_EQ(LitStars(), (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(ShellTest, StarIncreaseCountsAtOnceAndLightsThatStarTwoSecondsLater) {
  AnimationSounds& sounds = LoadStars();
  owner().StartRoutine(sounds.StarIncrease(2));
  // No frame has run since StartRoutine, so the routine must count before its first wait.
  EXPECT_EQ(AnimationSounds::c_star, 2);
  h_.StepSeconds(AnimationSounds::kStarDelay - 0.05);
  EXPECT_EQ(LitStars(), std::vector<bool>(5, false));
  // Crosses the delay: the routine is now 0.05 s past kStarDelay, where the check before stood
  // 0.05 s short of it.
  h_.StepSeconds(0.1);
  // Only star 2 is lit. The routine lights the star it was given and does not fill in star 1
  // before it.
  EXPECT_EQ(LitStars(), (std::vector<bool>{false, true, false, false, false}));
  owner().StartRoutine(sounds.StarIncrease(4));
  h_.StepSeconds(AnimationSounds::kStarDelay + 0.05);
  EXPECT_EQ(AnimationSounds::c_star, 4);
  EXPECT_EQ(LitStars(), (std::vector<bool>{false, true, false, true, false}));
  // One sound for each of the two StarIncrease calls.
  EXPECT_EQ(PlayedOn("Mascot").size(), 2u);
}

TEST_F(ShellTest, TwoAnswersWithinTheDelayLightTheirStarsInTheirOrder) {
  AnimationSounds& sounds = LoadStars();
  owner().StartRoutine(sounds.StarIncrease(1));
  h_.StepSeconds(0.5);
  owner().StartRoutine(sounds.StarIncrease(2));
  // The first routine is now at kStarDelay + 0.05 and the second, started 0.5 s later, at
  // kStarDelay - 0.45. The count already holds 2 while only star 1 is lit.
  h_.StepSeconds(AnimationSounds::kStarDelay - 0.5 + 0.05);
  EXPECT_EQ(AnimationSounds::c_star, 2);
  EXPECT_EQ(LitStars(), (std::vector<bool>{true, false, false, false, false}));
  // Another 0.5 s brings the second routine to kStarDelay + 0.05 as well.
  h_.StepSeconds(0.5);
  EXPECT_EQ(LitStars(), (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(ShellTest, StarNumbersOutsideTheRowLightNothingButCountAndSound) {
  // The numbers just below and just above a row of five. 0 goes first, so that the second load
  // starts from a count of 0 and its row comes up dark.
  for (int x : {0, 6}) {
    SCOPED_TRACE(x);
    AnimationSounds& sounds = LoadStars();
    owner().StartRoutine(sounds.StarIncrease(x));
    h_.StepSeconds(AnimationSounds::kStarDelay + 0.05);
    EXPECT_EQ(AnimationSounds::c_star, x);
    EXPECT_EQ(LitStars(), std::vector<bool>(5, false));
    EXPECT_TRUE(Played("Wumblers/Sounds/star"));
  }
}

// The back key in the pause after a right answer: its star is kept and shows lit on return.
TEST_F(ShellTest, LeavingTheSceneBeforeTheStarLightsKeepsItsStar) {
  AnimationSounds& sounds = LoadStars();
  // Set after the load, so this row stays dark; the count alone says that star 1 was earned.
  AnimationSounds::c_star = 1;
  owner().StartRoutine(sounds.StarIncrease(2));
  // A single frame, far short of the delay: the routine has counted star 2 but not lit it.
  h_.Step();
  // The new scene has a new Owner with no routine running, so star 2 can only be lit from the
  // count.
  LoadStars();
  h_.Step();
  EXPECT_EQ(AnimationSounds::c_star, 2);
  EXPECT_EQ(LitStars(), (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(ShellTest, ReactionsSetTheMascotTriggersAndPlayTheirSounds) {
  AnimationSounds& sounds = LoadStars();
  sounds.Animations();
  // The trigger only moves the animator when a frame runs, so each reaction gets a step of its own
  // before its state is read.
  h_.Step();
  EXPECT_EQ(sounds.anim->currentState(), "Run");
  sounds.Lose();
  h_.Step();
  EXPECT_EQ(sounds.anim->currentState(), "Lose");
  auto played = PlayedOn("Mascot");
  // An ASSERT, since the lines below index into the list.
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].clip, "Wumblers/Sounds/success");
  EXPECT_EQ(played[1].clip, "Wumblers/Sounds/wrong");
}

// The app installs one row per activity; here rows of their own show what ResetAll runs.
TEST_F(ShellTest, ResetAllRunsTheRowsOfTheActiveSceneOnlyAndAlwaysResetsTheStars) {
  std::vector<std::string> ran;
  // The rows write to the local list by reference, so they may run only while this test does.
  // DrillTwo stands in two rows on purpose, to show that every matching row runs and not just the
  // first.
  ResetTable::Install({{{"Drill", "DrillTwo"}, [&] { ran.push_back("drill"); }},
                       {{"Other"}, [&] { ran.push_back("other"); }},
                       {{"DrillTwo"}, [&] { ran.push_back("second"); }}});
  // Rows run in table order, so DrillTwo gives "drill" and then "second". Menu is in no row and
  // runs none, yet its stars must still go back to 0.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"Drill", {"drill"}}, {"DrillTwo", {"drill", "second"}}, {"Other", {"other"}}, {"Menu", {}}};
  for (const auto& [scene, expected] : cases) {
    SCOPED_TRACE(scene);
    ran.clear();
    // An empty scene is enough, as rows are picked by the scene's name.
    h_.Load(scene, [](engine::Scene&) {});
    // Set again for each case, because the case before left it at 0.
    AnimationSounds::c_star = 3;
    UIManager::ResetAll();
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(AnimationSounds::c_star, 0);
  }
}

TEST_F(ShellTest, UIManagerShowsTheLevelAndItsWayBackResetsBeforeLoading) {
  // The level is chosen before the load, and the badge is read after the first frame.
  GameController::Level = 3;
  h_.Load("Cookies");
  h_.Step();
  EXPECT_EQ(Get("Canvas/LevelBadge/Value").GetComponent<engine::Text>()->text(), "3");
  // Values away from their starting ones, so that the reset can be seen.
  CookieSetup::quest_no = 4;
  AnimationSounds::c_star = 3;
  engine::FindObjectOfType<UIManager>()->LoadScene(SceneList::kMenu);
  // Checked before the next frame: LoadScene resets within the call, while the scene itself has
  // changed by the end of the step below. Questions start again at 1, stars at 0.
  EXPECT_EQ(CookieSetup::quest_no, 1);
  EXPECT_EQ(AnimationSounds::c_star, 0);
  h_.Step();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Menu");
}

TEST_F(ShellTest, QuittingResetsTheActivityOnceMore) {
  GameController::Level = 1;
  h_.Load("Cookies");
  h_.Step();
  CookieSetup::quest_no = 3;
  h_.runtime().Quit();
  // Read straight after Quit, with no further frame: the reset belongs to quitting itself.
  EXPECT_EQ(CookieSetup::quest_no, 1);
}

TEST_F(ShellTest, StartGameShowsTheGameHidesTheStartScreenAndPlaysTheFirstClip) {
  h_.Load("Game", [](engine::Scene& scene) {
    auto& main = scene.CreateObject("GameMain");
    main.AddComponent<engine::AudioSource>();
    auto& game = main.AddComponent<GameMain>();
    // The start screen and the clip list are wired by hand before the first frame.
    game.start = &scene.CreateObject("Start");
    game.A = {engine::Resources::LoadAudioClip("Wumblers/Sounds/click")};
    // Starts hidden, so that StartGame has something to show.
    scene.CreateObject("Game").SetActive(false);
  });
  h_.Step();
  // The object is still inactive here, hence the second argument, which lets Find return it.
  engine::GameObject& game = *h_.scene().Find("Game", true);
  engine::FindObjectOfType<GameMain>()->StartGame(game);
  EXPECT_TRUE(game.activeSelf());
  EXPECT_FALSE(Get("Start").activeSelf());
  EXPECT_TRUE(Played("Wumblers/Sounds/click"));
}

TEST_F(ShellTest, TheVoiceQueuePlaysClipsOneAfterAnotherAndPassesOverMissingOnes) {
  h_.Load("Voice", [](engine::Scene& scene) {
    auto& voice = scene.CreateObject("Voice");
    voice.AddComponent<engine::AudioSource>();
    auto& speaker = voice.AddComponent<Speaker>();
    speaker.queue.Enqueue(VoicePaths::AdultNumber(3));
    // This path has no clip behind it. The queue must go on to the next entry instead of stopping,
    // so four entries give three sounds.
    speaker.queue.Enqueue(VoicePaths::AdultNumber("no such number"));
    speaker.queue.Enqueue(VoicePaths::Plus());
    speaker.queue.Enqueue(VoicePaths::AdultNumber(2));
  });
  // Long enough for all three clips to have started.
  h_.StepSeconds(6.0);
  auto played = PlayedOn("Voice");
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].clip, VoicePaths::AdultNumber(3));
  EXPECT_EQ(played[1].clip, VoicePaths::Plus());
  EXPECT_EQ(played[2].clip, VoicePaths::AdultNumber(2));
  for (std::size_t i = 1; i < played.size(); ++i) {
    float previousLength = engine::Resources::LoadAudioClip(played[i - 1].clip)->length;
    // Each clip may start no earlier than the start of the one before plus its length. The 1e-6
    // absorbs rounding in the times.
    EXPECT_GE(played[i].time + 1e-6, played[i - 1].time + previousLength) << "never together";
  }
}

// A number and the clips that speak it, in speaking order; the test puts VoicePaths::kChild before
// each end.
struct ChildVoiceCase {
  int n;
  std::vector<std::string> clips;  // the ends of the paths
};

// The text and the integer form give the same kind of path, and numbers are not padded: 12 becomes
// D_12.
TEST(VoicePathsTest, AdultPathsFollowTheScheme) {
  EXPECT_EQ(VoicePaths::AdultNumber("7"), "Wumblers/Menu/voice/AdultVoice/en.lproj/D_7");
  EXPECT_EQ(VoicePaths::AdultNumber(12), "Wumblers/Menu/voice/AdultVoice/en.lproj/D_12");
  EXPECT_EQ(VoicePaths::Plus(), "Wumblers/Menu/voice/AdultVoice/en.lproj/Plus");
  EXPECT_EQ(VoicePaths::Minus(), "Wumblers/Menu/voice/AdultVoice/en.lproj/Minus");
  EXPECT_EQ(VoicePaths::Times(), "Wumblers/Menu/voice/AdultVoice/en.lproj/Times");
}

// Below 100 one clip does, its number padded to three digits. From the hundreds on there are two,
// the hundred and then the rest: 345 is C_300 and C_045. An even hundred keeps its second clip, so
// 300 ends in C_000.
TEST(VoicePathsTest, ChildNumbersFromOneOrTwoClips) {
  const std::vector<ChildVoiceCase> cases = {
      {5, {"C_005"}}, {7, {"C_007"}}, {45, {"C_045"}}, {345, {"C_300", "C_045"}}, {300, {"C_300", "C_000"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    std::vector<std::string> expected;
    for (const auto& end : c.clips) expected.push_back(std::string(VoicePaths::kChild) + end);
    EXPECT_EQ(VoicePaths::ChildNumber(c.n), expected);
  }
}

}  // namespace
}  // namespace wumblers
