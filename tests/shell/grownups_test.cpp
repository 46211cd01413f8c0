// The grown-ups' corner: the gate on the menu, the page's figures and its settings.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/graphic.h"
#include "src/shell/grownups_gate.h"
#include "src/shell/progress_store.h"
#include "src/shell/settings.h"
#include "tests/shell/shell_fixture.h"

namespace wumblers {
namespace {

// The progress store, the gate's lock and the audio mix are static and outlast a scene, so they
// are put back around each test.
class GrownUpsTest : public testing::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ProgressStore::Close();
    // A lock left by wrong choices in an earlier test would keep the gate shut here.
    GateQuestion::Unlock();
  }
  void TearDown() override {
    ProgressStore::Close();
    // The settings test turns the voice down and mutes the sound, and later tests would inherit
    // both.
    engine::AudioMix::effects = engine::AudioMix::voice = 1.0f;
    engine::AudioMix::muted = false;
    ShellFixture::TearDown();
  }
  void OpenMenu() {
    h_.Load("Menu");
    h_.Step();
  }
  // The point is worked out once, before the press, so the release lands on the same spot even
  // when the hold has opened a panel over the button.
  void Hold(const std::string& path, double seconds) {
    engine::Vector2 at = h_.ScreenPointOf(Get(path));
    h_.PressScreen(at);
    h_.StepSeconds(seconds);
    h_.ReleaseScreen(at);
  }
  // Works on the store's file through a connection of its own, so callers close the app's stores
  // first. A failed ASSERT leaves only this helper, and the calling test goes on.
  static void Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(engine::KeyValueStore::filePath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  // Taps the gate's choice that shows `value`, or a wrong one when `right` is false.
  void Choose(bool right) {
    auto* question = Get("Canvas/GatePanel").GetComponent<GateQuestion>();
    for (int i = 0; i < GateQuestion::kChoices; ++i) {
      bool isRight = TextOf("Canvas/GatePanel/Card/Choice" + std::to_string(i) + "/Value") ==
                     std::to_string(question->answer);
      // The first choice that fits is tapped. With the product at place 0, Choose(false) skips it
      // and taps place 1; with the product elsewhere it taps place 0. The return keeps it to one
      // tap, since a choice closes the gate.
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
  // The extra tenth of a second keeps the hold from falling short by a frame.
  Hold("Canvas/GrownUps", HoldToOpen::kHold + 0.1);
  ASSERT_TRUE(Get("Canvas/GatePanel").activeSelf());
  // The only wrong choice in this test. A second in a row would lock the gate, and the right one
  // at the end would not open it.
  Choose(false);
  EXPECT_FALSE(Get("Canvas/GatePanel").activeSelf()) << "a wrong answer is refused";
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Menu");

  Hold("Canvas/GrownUps", HoldToOpen::kHold + 0.1);
  h_.BackKey();
  EXPECT_FALSE(Get("Canvas/GatePanel").activeSelf()) << "the back key leaves it";
  // On the menu the back key otherwise opens this dialog, so the gate has to take the key first.
  EXPECT_FALSE(Get("Canvas/ExitDialog").activeInHierarchy()) << "and only closes the gate";

  Hold("Canvas/GrownUps", HoldToOpen::kHold + 0.1);
  Choose(true);
  StepUntilScene("GrownUps", 0.5);
}

// The back key while the padlock is held opens "Stop playing?" and ends the hold: the gate
// never opens under the dialog, neither as the hold runs on nor when the padlock is held
// again while the dialog asks.
TEST_F(GrownUpsTest, TheBackKeyDuringTheHoldOpensTheExitDialogAlone) {
  OpenMenu();
  engine::Vector2 at = h_.ScreenPointOf(Get("Canvas/GrownUps"));
  h_.PressScreen(at);
  h_.StepSeconds(HoldToOpen::kHold / 2);
  h_.BackKey();
  h_.StepSeconds(HoldToOpen::kHold);
  EXPECT_TRUE(Get("Canvas/ExitDialog").activeSelf());
  EXPECT_FALSE(Get("Canvas/GatePanel").activeSelf()) << "the hold ended with the back key";
  h_.ReleaseScreen(at);

  Hold("Canvas/GrownUps", HoldToOpen::kHold + 0.1);
  EXPECT_FALSE(Get("Canvas/GatePanel").activeSelf() && Get("Canvas/ExitDialog").activeSelf())
      << "one of them, never both";
  h_.BackKey();
  EXPECT_FALSE(Get("Canvas/GatePanel").activeSelf());
  EXPECT_FALSE(Get("Canvas/ExitDialog").activeSelf());
  Hold("Canvas/GrownUps", HoldToOpen::kHold + 0.1);
  EXPECT_TRUE(Get("Canvas/GatePanel").activeSelf()) << "a hold after it opens the gate again";
}

// Over many openings the right product is at every place and at every rank by size about
// equally often, so neither gives it away.
TEST_F(GrownUpsTest, NeitherThePlaceNorTheRankOfAChoiceGivesTheProductAway) {
  OpenMenu();
  auto& panel = Get("Canvas/GatePanel");
  auto* question = panel.GetComponent<GateQuestion>();
  constexpr int kOpenings = 400;
  std::array<int, GateQuestion::kChoices> byPlace{}, byRank{};
  for (int n = 0; n < kOpenings; ++n) {
    // Switching the panel on counts as an opening here. Going through the hold 400 times would
    // only add frames.
    panel.SetActive(true);
    std::vector<int> values;
    for (int i = 0; i < GateQuestion::kChoices; ++i)
      values.push_back(std::stoi(TextOf("Canvas/GatePanel/Card/Choice" + std::to_string(i) + "/Value")));
    std::vector<int> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    // With a product shown twice, the searches below would find only its first place and its rank
    // would be unclear.
    ASSERT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "four different choices";
    // With the choices 42, 36, 48, 40 and the product 42, the place is 0, and in the sorted list
    // 36, 40, 42, 48 the rank is 2.
    auto place = std::find(values.begin(), values.end(), question->answer) - values.begin();
    auto rank = std::find(sorted.begin(), sorted.end(), question->answer) - sorted.begin();
    // When the product is not among the choices, find gives the end, so place would be 4 and the
    // counting below would write past the array.
    ASSERT_LT(place, GateQuestion::kChoices);
    ++byPlace[static_cast<std::size_t>(place)];
    ++byRank[static_cast<std::size_t>(rank)];
    panel.SetActive(false);
  }
  for (int i = 0; i < GateQuestion::kChoices; ++i) {
    // An even spread gives each of the four places about 100 of the 400 openings, and the bound is
    // 50. No upper bound is needed: with the other three above 50, one place can have 247 at most.
    EXPECT_GT(byPlace[static_cast<std::size_t>(i)], kOpenings / 8) << "place " << i;
    EXPECT_GT(byRank[static_cast<std::size_t>(i)], kOpenings / 8) << "rank " << i;
  }
}

// Two wrong choices in a row shut the gate for a minute: even the right product does not
// open it meanwhile, and afterwards it opens as before.
TEST_F(GrownUpsTest, TwoWrongChoicesLockTheGateForAMinute) {
  OpenMenu();
  Hold("Canvas/GrownUps", HoldToOpen::kHold + 0.1);
  Choose(false);
  Hold("Canvas/GrownUps", HoldToOpen::kHold + 0.1);
  Choose(false);
  EXPECT_TRUE(GateQuestion::Locked());
  Hold("Canvas/GrownUps", HoldToOpen::kHold + 0.1);
  // A locked gate still opens, but shows the message in place of a question.
  ASSERT_TRUE(Get("Canvas/GatePanel").activeSelf());
  EXPECT_EQ(TextOf("Canvas/GatePanel/Card/Question"), "Please try again in a minute.");
  EXPECT_FALSE(Get("Canvas/GatePanel/Card/Choice0").activeSelf()) << "no choice to guess";
  // The choices are hidden and cannot be tapped, so the method is called directly: the lock must
  // hold there too, not only in what is shown.
  Get("Canvas/GatePanel").GetComponent<GateQuestion>()->Choose(0);
  // As long as a right choice is given to reach the page in the last line of this test.
  h_.StepSeconds(0.5);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Menu");
  // Closes the gate, so that the next hold reaches the button on the menu.
  h_.BackKey();

  // The lock began at the second wrong choice, before the last hold, so a whole lock time from
  // here is sure to outlast it.
  h_.StepSeconds(GateQuestion::kLockSeconds);
  Hold("Canvas/GrownUps", HoldToOpen::kHold + 0.1);
  Choose(true);
  StepUntilScene("GrownUps", 0.5);
}

// Figures changed by hand in the file never show beyond what can be true.
TEST_F(GrownUpsTest, TamperedFiguresAreShownWithinTheirBounds) {
  struct Case {
    int firstTry;
    const char* share;
  } cases[] = {{-5, "0%"}, {5, "100%"}};
  for (const Case& c : cases) {
    ProgressStore::Clear();
    ProgressStore::RecordAnswer({1, "Cookies", 2, true, -600.0});
    ProgressStore::Close();
    engine::KeyValueStore::Close();
    Sql("UPDATE progress_answers SET first_try = " + std::to_string(c.firstTry));
    h_.Load("GrownUps");
    h_.Step();
    EXPECT_EQ(TextOf("Canvas/Page/Progress/Cookies/Level2/Share"), c.share);
    EXPECT_EQ(TextOf("Canvas/Page/Progress/Cookies/Level2/Detail"), "0 \u00b7 0 min");
  }
}

// The export writes a slice a frame and says how far it is, and the file ends up whole.
TEST_F(GrownUpsTest, TheHistoryIsSavedAcrossFramesWithItsProgressShown) {
  const int rows = 3 * ProgressStore::CsvExport::kRowsPerSlice;
  ProgressStore::RecordAnswer({0, "Cookies", 1, true, 1.0});
  ProgressStore::Close();
  engine::KeyValueStore::Close();
  Sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows - 1) +
      ") INSERT INTO progress_answers(at, activity, level, first_try, seconds, child) SELECT i, 'Cookies', "
      "1, 1, "
      "1.0, 1 FROM n");
  h_.Load("GrownUps");
  h_.Step();
  h_.Tap(Get("Canvas/Page/Settings/Actions/SaveCsv"));
  h_.Step();
  EXPECT_NE(TextOf("Canvas/Page/Status").find("Saving the history"), std::string::npos)
      << TextOf("Canvas/Page/Status");
  h_.StepSeconds(1.0);
  EXPECT_EQ(TextOf("Canvas/Page/Status").rfind("Saved to ", 0), 0u) << TextOf("Canvas/Page/Status");
  std::ifstream in(engine::KeyValueStore::filePath().parent_path() / "progress.csv");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto answers = ProgressStore::ParseCsv(text);
  ASSERT_TRUE(answers);
  EXPECT_EQ(answers->size(), static_cast<std::size_t>(rows));
}

// When play cannot be saved, the page says why; while it is saved, it says nothing.
TEST_F(GrownUpsTest, ThePageTellsWhenPlayIsNotSaved) {
  h_.Load("GrownUps");
  h_.Step();
  EXPECT_EQ(TextOf("Canvas/Page/Notice"), "");
  ProgressStore::Close();
  engine::KeyValueStore::Close();
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(engine::KeyValueStore::filePath().c_str(), &holder), SQLITE_OK);
  // Takes SQLite's write lock at once, without writing anything. Locks belong to a connection, so
  // this one stands in the app's way just as another program would.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  h_.Load("GrownUps");
  h_.Step();
  EXPECT_NE(TextOf("Canvas/Page/Notice").find("Another program"), std::string::npos);
  // Frees the file again before the teardown and the next test need it.
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
}

TEST_F(GrownUpsTest, ThePageShowsEachActivitysFiguresByLevel) {
  for (int i = 0; i < 4; ++i) ProgressStore::RecordAnswer({1, "Cookies", 2, i != 0, 30.0});
  ProgressStore::RecordSet({1, "Cookies", 2});
  h_.Load("GrownUps");
  h_.Step();
  EXPECT_EQ(TextOf("Canvas/Page/Progress/Cookies/Name"), "Cookies");
  EXPECT_EQ(TextOf("Canvas/Page/Progress/Cookies/Level2/Share"), "75%");
  EXPECT_EQ(TextOf("Canvas/Page/Progress/Cookies/Level2/Detail"), "1 \u00b7 2 min");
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
  h_.Tap(Get("Canvas/Page/Settings/Actions/StartOver"));
  ASSERT_TRUE(Get("Canvas/ConfirmStartOver").activeSelf());
  h_.Tap(Get("Canvas/ConfirmStartOver/Card/No"));
  EXPECT_EQ(ProgressStore::Answers().size(), 1u) << "kept";
  h_.Tap(Get("Canvas/Page/Settings/Actions/StartOver"));
  h_.Tap(Get("Canvas/ConfirmStartOver/Card/Yes"));
  EXPECT_TRUE(ProgressStore::Answers().empty());
  EXPECT_TRUE(ProgressStore::Summaries().empty()) << "and so are the page's figures";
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
    // The fallback is 1, so a key that was never written would fail here. Only a stored 0 passes.
    EXPECT_EQ(engine::KeyValueStore::GetInt(key, 1), 0) << row << " is kept";
  }
}

}  // namespace
}  // namespace wumblers
