// The grown-ups' corner: the gate on the menu, the page's figures and its settings.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/graphic.h"
#include "src/shell/grownups_gate.h"
#include "src/shell/progress_store.h"
#include "src/shell/settings.h"
#include "tests/shell/shell_fixture.h"

namespace wumblers {
namespace {

class GrownUpsTest : public testing::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ProgressStore::Close();
  }
  void TearDown() override {
    ProgressStore::Close();
    engine::AudioMix::effects = engine::AudioMix::voice = 1.0f;
    engine::AudioMix::muted = false;
    ShellFixture::TearDown();
  }
  void OpenMenu() {
    h_.Load("Menu");
    h_.Step();
  }
  void Hold(const std::string& path, double seconds) {
    engine::Vector2 at = h_.ScreenPointOf(Get(path));
    h_.PressScreen(at);
    h_.StepSeconds(seconds);
    h_.ReleaseScreen(at);
  }
  // Taps the gate's choice that shows `value`, or a wrong one when `right` is false.
  void Choose(bool right) {
    auto* question = Get("Canvas/GatePanel").GetComponent<GateQuestion>();
    for (int i = 0; i < GateQuestion::kChoices; ++i) {
      bool isRight = TextOf("Canvas/GatePanel/Card/Choice" + std::to_string(i) + "/Value") ==
                     std::to_string(question->answer);
      if (isRight == right) {
        h_.Tap(Get("Canvas/GatePanel/Card/Choice" + std::to_string(i)));
        return;
      }
    }
  }
};

TEST_F(GrownUpsTest, TheGateOpensOnlyToALongHoldAndTheRightProduct) {
  OpenMenu();
  Hold("Canvas/GrownUps", 1.5);
  EXPECT_FALSE(Get("Canvas/GatePanel").activeSelf()) << "a child's tap or short press does nothing";
  Hold("Canvas/GrownUps", HoldToOpen::kHold + 0.1);
  ASSERT_TRUE(Get("Canvas/GatePanel").activeSelf());
  Choose(false);
  EXPECT_FALSE(Get("Canvas/GatePanel").activeSelf()) << "a wrong answer is refused";
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Menu");

  Hold("Canvas/GrownUps", HoldToOpen::kHold + 0.1);
  h_.BackKey();
  EXPECT_FALSE(Get("Canvas/GatePanel").activeSelf()) << "the back key leaves it";
  EXPECT_FALSE(Get("Canvas/ExitDialog").activeInHierarchy()) << "and only closes the gate";

  Hold("Canvas/GrownUps", HoldToOpen::kHold + 0.1);
  Choose(true);
  StepUntilScene("GrownUps", 0.5);
}

TEST_F(GrownUpsTest, ThePageShowsEachActivitysFiguresByLevel) {
  for (int i = 0; i < 4; ++i) ProgressStore::RecordAnswer({1, "Cookies", 2, i != 0, 30.0});
  ProgressStore::RecordSet({1, "Cookies", 2});
  h_.Load("GrownUps");
  h_.Step();
  EXPECT_EQ(TextOf("Canvas/Page/Progress/Cookies/Name"), "Cookies");
  EXPECT_EQ(TextOf("Canvas/Page/Progress/Cookies/Level2/Share"), "75%");
  EXPECT_EQ(TextOf("Canvas/Page/Progress/Cookies/Level2/Detail"), "1 set 2m");
  EXPECT_EQ(TextOf("Canvas/Page/Progress/Cookies/Level1/Share"), "-");
  EXPECT_NEAR(Get("Canvas/Page/Progress/Cookies/Level2/Bar").sizeDelta().x, 75.0f, 0.5f);
}

TEST_F(GrownUpsTest, SettingsAreKeptAndTakeEffect) {
  h_.Load("GrownUps");
  h_.Step();
  for (int i = 0; i < 3; ++i) h_.Tap(Get("Canvas/Page/Settings/Voice/Less"));
  EXPECT_EQ(engine::KeyValueStore::GetInt(Settings::kVoice), 7);
  EXPECT_FLOAT_EQ(engine::AudioMix::voice, 0.7f);
  EXPECT_EQ(TextOf("Canvas/Page/Settings/Voice/Value"), "70%");
  h_.Tap(Get("Canvas/Page/Settings/Mute all/Toggle"));
  EXPECT_TRUE(engine::AudioMix::muted);
  h_.Tap(Get("Canvas/Page/Settings/Online check/Toggle"));
  EXPECT_EQ(engine::KeyValueStore::GetInt(Settings::kOnlineCheck), 0);

  ProgressStore::RecordAnswer({1, "Cookies", 1, true, 1.0});
  engine::KeyValueStore::SetInt(MonsterManager::kSelectedKey, 1);
  h_.Tap(Get("Canvas/Page/Settings/StartOver"));
  ASSERT_TRUE(Get("Canvas/ConfirmStartOver").activeSelf());
  h_.Tap(Get("Canvas/ConfirmStartOver/Card/No"));
  EXPECT_EQ(ProgressStore::Answers().size(), 1u) << "kept";
  h_.Tap(Get("Canvas/Page/Settings/StartOver"));
  h_.Tap(Get("Canvas/ConfirmStartOver/Card/Yes"));
  EXPECT_TRUE(ProgressStore::Answers().empty());
  EXPECT_FALSE(engine::KeyValueStore::HasKey(MonsterManager::kSelectedKey)) << "the monster is built again";
  EXPECT_EQ(engine::KeyValueStore::GetInt(Settings::kVoice), 7) << "settings stay";
}

TEST_F(GrownUpsTest, TheHelpForChildrenIsOnUntilTurnedOff) {
  engine::KeyValueStore::DeleteKey(Settings::kFirstPlayDemo);  // as for a new child
  h_.Load("GrownUps");
  h_.Step();
  for (const auto& [row, key] : {std::pair{"Spoken help", Settings::kInstructions},
                                 std::pair{"Show me first", Settings::kFirstPlayDemo}}) {
    const std::string toggle = std::string("Canvas/Page/Settings/") + row + "/Toggle";
    EXPECT_EQ(TextOf(toggle + "/Text"), "On") << row;
    EXPECT_TRUE(Settings::Flag(key)) << row;
    h_.Tap(Get(toggle));
    EXPECT_EQ(TextOf(toggle + "/Text"), "Off") << row;
    EXPECT_EQ(engine::KeyValueStore::GetInt(key, 1), 0) << row << " is kept";
  }
}

}  // namespace
}  // namespace wumblers
