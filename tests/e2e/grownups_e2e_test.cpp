// A set of Cookies, then the grown-ups' page through the gate, read with the console's tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/console_process.h"

namespace wumblers::e2e {
namespace {

using testsupport::ConsoleProcess;
using Json = ConsoleProcess::Json;

TEST(GrownUpsEndToEnd, APlayedSetShowsOnThePageBehindTheGate) {
  auto dataDir = std::filesystem::temp_directory_path() / ("wumblers-grownups-" + std::to_string(getpid()));
  std::filesystem::create_directories(dataDir);
  ConsoleProcess app(WUMBLERS_EXECUTABLE, dataDir.string(), "3");
  app.Ask("step 2.7");
  app.Ask("tap Canvas/MonstersPanel/Card/Done");
  app.Ask("tap Canvas/Activities/Cookies");
  app.Ask("step 2");
  ASSERT_TRUE(app.AnswerToTheWinPanel());
  app.Ask("tap Canvas/WinPanel/Card/Home");
  app.Ask("step 0.5");
  ASSERT_EQ(app.Ask("scene").value("scene", ""), "Menu");

  // Hold the padlock for two seconds, then answer the product.
  Json lock = app.Ask("tree Canvas/GrownUps")["objects"][0]["rect"];
  std::string x = std::to_string(lock.value("x", 0.0) + lock.value("w", 0.0) / 2);
  std::string y = std::to_string(lock.value("y", 0.0) + lock.value("h", 0.0) / 2);
  app.Ask("press " + x + " " + y);
  app.Ask("step 2.2");
  app.Ask("release " + x + " " + y);
  std::smatch factors;
  std::string question = app.Text("Canvas/GatePanel/Card/Question");
  ASSERT_TRUE(std::regex_search(question, factors, std::regex("(\\d+) \\S+ (\\d+)"))) << question;
  std::string product = std::to_string(std::stoi(factors[1]) * std::stoi(factors[2]));
  for (int i = 0; i < 4; ++i) {
    std::string choice = "Canvas/GatePanel/Card/Choice" + std::to_string(i);
    if (app.Text(choice + "/Value") == product) app.Ask("tap " + choice);
  }
  app.Ask("step 0.2");
  ASSERT_EQ(app.Ask("scene").value("scene", ""), "GrownUps");
  EXPECT_EQ(app.Text("Canvas/Page/Progress/Cookies/Level1/Share"), "100%");
  EXPECT_EQ(app.Text("Canvas/Page/Progress/Cookies/Level1/Detail").rfind("1 \u00b7 ", 0), 0u);
  app.Ask("key back");
  app.Ask("step 0.5");
  EXPECT_EQ(app.Ask("scene").value("scene", ""), "Menu");
  app.Ask("quit");
  EXPECT_EQ(app.Wait(), 0);
  std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace wumblers::e2e
