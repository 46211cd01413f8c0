// A child's first minute, on the real executable: the logo, the menu, Cookies, one question
// answered with a tile dragged from the palette, the star, and the next question.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/console_process.h"

namespace wumblers::e2e {
namespace {

using testsupport::ConsoleProcess;
using Json = ConsoleProcess::Json;

// Each test gets an empty data directory, so the app behaves as on a first run. The process is a
// local of the test body and is gone before TearDown deletes its files.
class CookiesEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = std::filesystem::temp_directory_path() / ("wumblers-e2e-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir_);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir_); }

  // A reply without a scene name gives an empty string, which matches no scene and fails the
  // comparison.
  std::string Scene(ConsoleProcess& app) { return app.Ask("scene").value("scene", ""); }
  // The object at `path` in the tree dump (null Json when absent).
  static Json Object(ConsoleProcess& app, const std::string& path) {
    Json tree = app.Ask("tree " + path);
    if (!tree.value("ok", false) || tree["objects"].empty()) return Json();
    // The dump lists the object asked for first and its children after it.
    return tree["objects"][0];
  }
  static std::string Text(ConsoleProcess& app, const std::string& path) {
    return Object(app, path).value("text", "");
  }

  std::filesystem::path dataDir_;
};

TEST_F(CookiesEndToEnd, FromTheLogoThroughTheMenuToAnAnsweredQuestion) {
  ConsoleProcess app(WUMBLERS_EXECUTABLE, dataDir_.string(), "11");
  EXPECT_EQ(Scene(app), "Logo");
  app.Ask("step 2.5");
  ASSERT_EQ(Scene(app), "Menu");
  EXPECT_TRUE(Object(app, "Canvas/MonstersPanel").value("activeSelf", false))
      << "a first run opens the builder";
  app.Ask("step 0.2");
  app.Ask("tap Canvas/MonstersPanel/Card/Done");
  // The fallback is the opposite of what is expected, so a missing field fails the check instead
  // of passing it. The other visibility checks follow the same rule.
  EXPECT_FALSE(Object(app, "Canvas/MonstersPanel").value("activeSelf", true));
  EXPECT_TRUE(Object(app, "Canvas/MyMonster").value("activeSelf", false))
      << "the finished monster on the menu";

  Json tap = app.Ask("tap Canvas/Activities/Cookies");
  ASSERT_TRUE(tap.value("ok", false)) << tap.dump();
  // The loading panel shows at once, while the scene itself changes only during the step that
  // follows.
  EXPECT_TRUE(Object(app, "Canvas/LoadingPanel").value("activeSelf", false));
  app.Ask("step 1.7");
  ASSERT_EQ(Scene(app), "Cookies");
  app.Ask("step 0.1");
  EXPECT_EQ(Text(app, "Canvas/LevelBadge/Value"), "1");

  // The question is read from the card, so the test does not depend on which one is drawn.
  std::string q1 = Text(app, "Canvas/QuestionCard/q1");
  std::string op = Text(app, "Canvas/QuestionCard/op");
  std::string q2 = Text(app, "Canvas/QuestionCard/q2");
  ASSERT_FALSE(q1.empty());
  // Only the plus is compared and any other sign counts as minus: 3 and 4 with a plus give 7, 7
  // and 4 without one give 3.
  int answer = op == "+" ? std::stoi(q1) + std::stoi(q2) : std::stoi(q1) - std::stoi(q2);
  ASSERT_LT(answer, 10) << "level 1 answers take one tile";
  // The first group is counted out (0.6 s a cookie), then the second group starts.
  app.Ask("step " + std::to_string(std::stoi(q1) * 0.6 + 0.7));

  // The palette's tiles are named by their digit, so an answer of 7 drags Canvas/Numbers/7. A
  // two-digit answer would need a second slot.
  Json drag = app.Ask("drag Canvas/Numbers/" + std::to_string(answer) + " Canvas/Slots/Slot1");
  ASSERT_TRUE(drag.value("ok", false)) << drag.dump();
  Json result = Object(app, "Canvas/QuestionCard/Result/Answer");
  // Visibility is read through the hierarchy, because the answer can be switched on itself and
  // still be hidden by a parent.
  EXPECT_TRUE(result.value("activeInHierarchy", false)) << q1 << op << q2;
  EXPECT_EQ(result.value("text", ""), std::to_string(answer));

  app.Ask("step 2.2");
  EXPECT_FALSE(Object(app, "Canvas/QuestionCard/Result/Answer").value("activeInHierarchy", true))
      << "the second question is on";
  Json log = app.Ask("log 200");
  // An error logged anywhere in the fetched lines fails the test, even when every screen looked
  // right.
  for (const auto& line : log["lines"]) EXPECT_NE(line.value("level", ""), "error") << line.dump();

  // The quit must come before the wait, which needs the app to end. The exit code then shows a
  // clean shutdown.
  EXPECT_TRUE(app.Ask("quit").value("ok", false));
  EXPECT_EQ(app.Wait(), 0);
}

}  // namespace
}  // namespace wumblers::e2e
