// Every activity on the menu, played on the real executable from its menu button to its win
// panel through the automation console, answering each question with `answer` (the gestures
// the activity's row gives), each time after the "show me" hand has shown that answer: the
// demonstration must leave the question as it was. Each is played on a landscape window and
// on a phone held upright. A new activity joins by its row.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "src/activities/activities.h"
#include "tests/support/console_process.h"

namespace wumblers::e2e {
namespace {

using testsupport::ConsoleProcess;
using Json = ConsoleProcess::Json;

// Game time an activity may take from its first question to its win panel.
constexpr double kMaxSetSeconds = 900.0;
constexpr double kPoll = 0.25;

std::vector<std::string> MenuScenes() {
  std::vector<std::string> scenes;
  for (const Activity& activity : Activities::All()) {
    for (const Activity::Scene& scene : activity.scenes) {
      if (!scene.picture.empty() && activity.rightAnswer) scenes.push_back(scene.name);
    }
  }
  return scenes;
}

// The screens played on: the default window, and a 6-inch phone held upright.
struct Screen {
  const char* name;
  std::vector<std::string> options;
};
const Screen kScreens[] = {{"Window", {}}, {"UprightPhone", {"--size", "1080x1920", "--inches", "6"}}};

class PlayToWin : public ::testing::TestWithParam<std::tuple<std::string, int>> {
 protected:
  void SetUp() override {
    dataDir_ = std::filesystem::temp_directory_path() /
               ("wumblers-win-" + std::get<0>(GetParam()) + "-" + kScreens[std::get<1>(GetParam())].name +
                "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir_);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir_); }

  std::filesystem::path dataDir_;
};

TEST_P(PlayToWin, FromTheMenuButtonToTheWinPanel) {
  const std::string& scene = std::get<0>(GetParam());
  ConsoleProcess app(WUMBLERS_EXECUTABLE, dataDir_.string(), "5", kScreens[std::get<1>(GetParam())].options);
  app.Ask("step 2.5");
  ASSERT_EQ(app.Ask("scene").value("scene", ""), "Menu");
  app.Ask("step 0.2");
  ASSERT_TRUE(app.Ask("tap Canvas/MonstersPanel/Card/Done").value("ok", false))
      << "a first run builds a monster";
  app.Ask("tap Canvas/Levels/Level5");  // the longest answers
  // The menu's pages turn to the activity's button.
  for (int page = 1; page < 4 && !app.Shown("Canvas/Activities/" + scene); ++page)
    app.Ask("tap Canvas/MenuPages/Next");
  ASSERT_TRUE(app.Ask("tap Canvas/Activities/" + scene).value("ok", false));
  app.Ask("step 2");
  ASSERT_EQ(app.Ask("scene").value("scene", ""), scene);

  const std::size_t stars = app.Ask("tree Canvas/Stars")["objects"].size();
  const std::string hand = "Canvas/ShowMe/Hand";
  int answers = 0;
  int shown = 0;
  double t = 0;
  auto step = [&] {
    app.Ask("step " + std::to_string(kPoll));
    t += kPoll;
  };
  while (t < kMaxSetSeconds && !app.Shown("Canvas/WinPanel")) {
    // The first question of this first play shows itself; any other is asked for.
    if (!app.Shown(hand)) app.Ask("tap Canvas/ShowMeButton");
    for (double waited = 0; waited < 10.0 && !app.Shown(hand); waited += kPoll) step();
    if (!app.Shown(hand)) continue;  // nothing to answer yet
    while (t < kMaxSetSeconds && app.Shown(hand)) step();
    ++shown;
    EXPECT_TRUE(app.Ask("answer").value("ok", false)) << "the question shown is still open";
    ++answers;
    step();
  }
  EXPECT_TRUE(app.Shown("Canvas/WinPanel")) << "after " << answers << " answers";
  EXPECT_GT(answers, 0);
  EXPECT_EQ(shown, answers) << "every answer was shown first";
  EXPECT_EQ(app.Ask("tree Canvas/Stars")["objects"].size(), stars) << "the same row of stars";
  Json log = app.Ask("log 1000");
  for (const auto& line : log["lines"]) EXPECT_NE(line.value("level", ""), "error") << line.dump();
  EXPECT_TRUE(app.Ask("quit").value("ok", false));
  EXPECT_EQ(app.Wait(), 0);

  // The set is in the history once, written with the answer that won it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dataDir_ / "store.sqlite").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(db, "SELECT count(*) FROM progress_sets WHERE activity = ?1", -1, &stmt, nullptr),
      SQLITE_OK);
  sqlite3_bind_text(stmt, 1, scene.c_str(), -1, SQLITE_TRANSIENT);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 1);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

INSTANTIATE_TEST_SUITE_P(Menu, PlayToWin,
                         ::testing::Combine(::testing::ValuesIn(MenuScenes()), ::testing::Values(0, 1)),
                         [](const auto& testInfo) {
                           return std::get<0>(testInfo.param) + "_" +
                                  kScreens[std::get<1>(testInfo.param)].name;
                         });

}  // namespace
}  // namespace wumblers::e2e
