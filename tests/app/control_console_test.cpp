// The automation console of the real executable: `wumblers --headless --control` runs as a
// child process; the test writes commands and reads one JSON answer per line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/console_process.h"

namespace {

using Json = nlohmann::json;

// The app under test, with the checks every answer must pass.
class Wumblers {
 public:
  explicit Wumblers(const std::string& dataDir) : process_(WUMBLERS_EXECUTABLE, dataDir, "7") {}

  Json Ask(const std::string& command) {
    Json j = process_.Ask(command);
    EXPECT_FALSE(j.is_discarded()) << command << " -> " << j;
    EXPECT_TRUE(j.contains("ok")) << command << " -> " << j;
    return j;
  }
  int Wait() { return process_.Wait(); }

 private:
  wumblers::testsupport::ConsoleProcess process_;
};

const Json* FindByName(const Json& tree, const std::string& name) {
  for (const auto& o : tree["objects"])
    if (o["name"] == name) return &o;
  return nullptr;
}

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("wumblers-console-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(ConsoleTest, TreeTapStepAndQuit) {
  Wumblers app((dir_ / "data").string());
  EXPECT_EQ(app.Ask("scene")["scene"], "Logo");

  Json tree = app.Ask("tree");
  ASSERT_EQ(tree["ok"], true);
  const Json* title = FindByName(tree, "Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ((*title)["path"], "Canvas/Title");
  EXPECT_EQ((*title)["text"], "Wumblers");
  EXPECT_EQ((*title)["activeInHierarchy"], true);
  EXPECT_GT((*title)["rect"]["w"].get<double>(), 100.0);
  const Json* mascot = FindByName(tree, "Mascot");
  ASSERT_NE(mascot, nullptr);
  EXPECT_EQ((*mascot)["sprite"], "sprites/mascot/wumbler");

  // The logo hops to the menu after 2 s.
  EXPECT_EQ(app.Ask("step 2.5")["ok"], true);
  EXPECT_EQ(app.Ask("scene")["scene"], "Menu");

  // The back key opens the exit dialog; its "No" closes it again.
  EXPECT_EQ(app.Ask("key back")["ok"], true);
  app.Ask("step 0.5");
  Json menu = app.Ask("tree");
  const Json* dialog = FindByName(menu, "ExitDialog");
  const Json* no = FindByName(menu, "No");
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(no, nullptr);
  EXPECT_EQ((*dialog)["activeInHierarchy"], true);
  Json tap = app.Ask("tap " + (*no)["path"].get<std::string>());
  EXPECT_EQ(tap["ok"], true);
  EXPECT_EQ(tap["hit"], (*no)["path"]);
  Json after = app.Ask("tree " + (*dialog)["path"].get<std::string>());
  ASSERT_EQ(after["ok"], true);
  EXPECT_EQ(after["objects"][0]["activeInHierarchy"], false);

  EXPECT_EQ(app.Ask("quit")["ok"], true);
  EXPECT_EQ(app.Wait(), 0);
}

TEST_F(ConsoleTest, BadCommandsAnswerErrorsAndTheAppGoesOn) {
  Wumblers app((dir_ / "data").string());
  struct Case {
    const char* command;
    const char* fragment;  // part of the error message
  } cases[] = {
      {"tap Canvas/NoSuchThing", "Canvas/NoSuchThing"},
      {"tree Nowhere", "Nowhere"},
      {"drag Canvas/Title Canvas/Missing", "Canvas/Missing"},
      {"frobnicate", "unknown command"},
      {"press 10", "X Y"},
      {"move ten 10", "number"},
      {"press 1e39 5", "out of range"},
      {"step -1", "SECONDS"},
      {"key home", "back"},
      {"load NoSuchScene", "NoSuchScene"},
      {"drag \"Canvas/Title\" \"Canvas/Mascot", "quote"},
      {"screenshot /dev/full", "/dev/full"},
      {"", "empty"},
  };
  for (const auto& c : cases) {
    Json answer = app.Ask(c.command);
    EXPECT_EQ(answer["ok"], false) << c.command;
    EXPECT_NE(answer.value("error", "").find(c.fragment), std::string::npos) << c.command << " -> " << answer;
  }
  EXPECT_EQ(app.Ask("scene")["scene"], "Logo");
}

// A tap whose button loads another scene still names what it hit, though that object is
// gone by the time the answer is written.
TEST_F(ConsoleTest, TapThatLeavesTheSceneNamesItsHit) {
  Wumblers app((dir_ / "data").string());
  app.Ask("step 2.5");
  app.Ask("tap Canvas/MonstersPanel/Card/Done");  // the avatar builder of a first run
  app.Ask("tap Canvas/Levels/Level1");
  app.Ask("tap Canvas/Activities/Cookies");
  app.Ask("step 3");
  ASSERT_EQ(app.Ask("scene")["scene"], "Cookies");
  Json tap = app.Ask("tap Canvas/MenuButton");
  EXPECT_EQ(tap["ok"], true);
  EXPECT_EQ(tap["hit"], "Canvas/MenuButton");
  EXPECT_EQ(app.Ask("scene")["scene"], "Menu");
  EXPECT_EQ(app.Ask("quit")["ok"], true);
  EXPECT_EQ(app.Wait(), 0);
}

TEST_F(ConsoleTest, PointerLoadDragLogAndScreenshot) {
  Wumblers app((dir_ / "data").string());
  EXPECT_EQ(app.Ask("press 10 10")["ok"], true);
  EXPECT_EQ(app.Ask("move 30 40")["ok"], true);
  EXPECT_EQ(app.Ask("release 30 40")["ok"], true);
  EXPECT_EQ(app.Ask("drag Canvas/Title Canvas/Mascot")["ok"], true);

  Json loaded = app.Ask("load Cookies");
  EXPECT_EQ(loaded["ok"], true);
  EXPECT_EQ(loaded["scene"], "Cookies");
  // A tap that leaves the scene answers the object it hit.
  EXPECT_EQ(app.Ask("tap Canvas/MenuButton")["hit"], "Canvas/MenuButton");
  app.Ask("step 0.5");
  EXPECT_EQ(app.Ask("scene")["scene"], "Menu");

  Json log = app.Ask("log 5");
  EXPECT_EQ(log["ok"], true);
  EXPECT_TRUE(log["lines"].is_array());

  // A failed screenshot is logged; asking for far more lines than exist gives them all.
  EXPECT_EQ(app.Ask("screenshot " + (dir_ / "missing" / "shot.png").string())["ok"], false);
  Json all = app.Ask("log 1e30");
  ASSERT_EQ(all["ok"], true);
  ASSERT_FALSE(all["lines"].empty());
  EXPECT_NE(all["lines"].back()["text"].get<std::string>().find("missing"), std::string::npos) << all;

  auto shot = dir_ / "shot.png";
  EXPECT_EQ(app.Ask("screenshot " + shot.string())["ok"], true);
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);

  EXPECT_EQ(app.Ask("quit")["ok"], true);
  EXPECT_EQ(app.Wait(), 0);
}

}  // namespace
