// The child's path on the real executable: a perfect Cookies set at level 1 and the menu marks
// level 2; wrong first answers in Adding put those facts on the practice list, and the next
// day (`--days-ahead 1`) the menu's Practice plays them, on the drill's own screen, to its win
// panel, each answer kept with its question.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/console_process.h"

namespace wumblers::e2e {
namespace {

using testsupport::ConsoleProcess;
using Json = ConsoleProcess::Json;

constexpr double kPoll = 0.25;
constexpr double kMaxWait = 30.0;

class PathEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = std::filesystem::temp_directory_path() / ("wumblers-path-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir_);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir_); }

  static std::string Scene(ConsoleProcess& app) { return app.Ask("scene").value("scene", ""); }
  // Answers the question on show rightly, once it can be answered.
  static bool AnswerRightly(ConsoleProcess& app) {
    for (double t = 0; t < kMaxWait; t += kPoll) {
      if (app.Ask("answer").value("ok", false)) return true;
      app.Ask("step " + std::to_string(kPoll));
    }
    return false;
  }
  static bool WaitFor(ConsoleProcess& app, const std::string& path) {
    for (double t = 0; t < kMaxWait && !app.Shown(path); t += kPoll) app.Ask("step " + std::to_string(kPoll));
    return app.Shown(path);
  }
  static void ExpectNoErrors(ConsoleProcess& app) {
    // Held here: a loop over a member of the reply itself would read it after it is freed.
    const nlohmann::json log = app.Ask("log 1000");
    for (const auto& line : log["lines"]) EXPECT_NE(line.value("level", ""), "error") << line.dump();
  }
  // The rows the query gives, each its first column as text.
  std::vector<std::string> Rows(const std::string& sql) const {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2((dataDir_ / "store.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
      while (sqlite3_step(stmt) == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
  }

  std::filesystem::path dataDir_;
};

TEST_F(PathEndToEnd, APerfectSetMarksTheNextLevelAndMissedFactsArePractisedTheNextDay) {
  std::set<std::string> missed;
  {
    ConsoleProcess app(WUMBLERS_EXECUTABLE, dataDir_.string(), "5");
    app.Ask("step 2.5");
    ASSERT_EQ(Scene(app), "Menu");
    app.Ask("step 0.2");
    ASSERT_TRUE(app.Ask("tap Canvas/MonstersPanel/Card/Done").value("ok", false));
    app.Ask("step 0.2");
    EXPECT_FALSE(app.Shown("Canvas/Levels/Level1/Suggested")) << "nothing played yet";
    EXPECT_FALSE(app.Shown("Canvas/Activities/Practice"));

    // A perfect Cookies set at level 1.
    ASSERT_TRUE(app.Ask("tap Canvas/Activities/Cookies").value("ok", false));
    app.Ask("step 2");
    ASSERT_EQ(Scene(app), "Cookies");
    for (int question = 0; question < 5; ++question) {
      ASSERT_TRUE(AnswerRightly(app)) << "question " << question;
      app.Ask("step 0.5");
    }
    ASSERT_TRUE(WaitFor(app, "Canvas/WinPanel"));
    ASSERT_TRUE(app.Ask("tap Canvas/WinPanel/Card/Home").value("ok", false));
    app.Ask("step 1");
    ASSERT_EQ(Scene(app), "Menu");
    app.Ask("step 0.2");
    for (int level = 1; level <= 5; ++level)
      EXPECT_EQ(app.Shown("Canvas/Levels/Level" + std::to_string(level) + "/Suggested"), level == 2) << level;
    EXPECT_TRUE(app.Shown("Canvas/Mascot/Pointing")) << "the mascot points at it";

    // Adding: the first three facts answered wrongly first, then rightly.
    ASSERT_TRUE(app.Ask("tap Canvas/Activities/QuickAdd").value("ok", false));
    app.Ask("step 2");
    ASSERT_EQ(Scene(app), "QuickAdd");
    app.Ask("step 0.5");
    for (int card = 0; card < 3; ++card) {
      const std::string fact = app.Text("Canvas/Cards/Card[" + std::to_string(card) + "]/Question");
      const std::size_t plus = fact.find('+');
      ASSERT_NE(plus, std::string::npos) << fact;
      const int right = std::stoi(fact.substr(0, plus)) + std::stoi(fact.substr(plus + 1));
      ASSERT_LT(right, 10) << "level 1 answers take one tile";
      const std::string wrong = std::to_string((right + 1) % 10);
      ASSERT_TRUE(app.Ask("drag Canvas/Numbers/" + wrong + " Canvas/Slots/Slot1").value("ok", false));
      app.Ask("step 1");
      ASSERT_TRUE(AnswerRightly(app)) << fact;
      app.Ask("step 0.5");
      missed.insert(fact);
    }
    ASSERT_TRUE(app.Ask("tap Canvas/MenuButton").value("ok", false));
    app.Ask("step 1");
    ASSERT_EQ(Scene(app), "Menu");
    app.Ask("step 0.2");
    EXPECT_FALSE(app.Shown("Canvas/Activities/Practice")) << "missed facts come back the next day";
    EXPECT_TRUE(app.Shown("Canvas/Levels/Level1/Suggested")) << "Adding, played last, at level 1";
    ExpectNoErrors(app);
    EXPECT_TRUE(app.Ask("quit").value("ok", false));
    EXPECT_EQ(app.Wait(), 0);
  }
  ASSERT_EQ(missed.size(), 3u) << "three facts of their own";
  const std::vector<std::string> kept =
      Rows("SELECT fact FROM progress_answers WHERE activity = 'QuickAdd' AND first_try = 0");
  EXPECT_EQ(std::set<std::string>(kept.begin(), kept.end()), missed) << "each answer keeps its question";

  // The next day.
  ConsoleProcess app(WUMBLERS_EXECUTABLE, dataDir_.string(), "6", {"--days-ahead", "1"});
  app.Ask("step 2.5");
  ASSERT_EQ(Scene(app), "Menu");
  app.Ask("step 0.2");
  ASSERT_TRUE(app.Shown("Canvas/Activities/Practice"));
  ASSERT_TRUE(app.Ask("tap Canvas/Activities/Practice").value("ok", false));
  app.Ask("step 2");
  ASSERT_EQ(Scene(app), "Practice");
  app.Ask("step 0.5");
  std::set<std::string> asked;
  for (int card = 0; card < 6; ++card)
    asked.insert(app.Text("Canvas/Cards/Card[" + std::to_string(card) + "]/Question"));
  EXPECT_EQ(asked, missed) << "the facts missed, and only they";
  for (int question = 0; question < 6; ++question) {
    ASSERT_TRUE(AnswerRightly(app)) << "question " << question;
    app.Ask("step 0.6");
  }
  EXPECT_TRUE(WaitFor(app, "Canvas/WinPanel")) << "six answers win a practice set";
  ExpectNoErrors(app);
  EXPECT_TRUE(app.Ask("quit").value("ok", false));
  EXPECT_EQ(app.Wait(), 0);
  const std::vector<std::string> practised =
      Rows("SELECT fact FROM progress_answers WHERE activity = 'Practice'");
  EXPECT_EQ(practised.size(), 6u) << "recorded like any other answer";
  EXPECT_EQ(std::set<std::string>(practised.begin(), practised.end()), missed);
}

}  // namespace
}  // namespace wumblers::e2e
