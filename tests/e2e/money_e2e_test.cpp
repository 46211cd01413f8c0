// Money on the real executable, every level from the menu to its win panel, played through
// the automation console as a child plays: the money on the table read and counted with
// tiles, the price read off its card and paid by dragging coins and notes from the tray into
// the purse, the change given; each question first answered wrongly, and judged wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/console_process.h"

namespace wumblers::e2e {
namespace {

using testsupport::ConsoleProcess;
using Json = ConsoleProcess::Json;

// The number written in a text ("£7", "7 Kč"): its digits.
int Value(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits.empty() ? -1 : std::stoi(digits);
}

class MoneyEndToEnd : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dataDir_ = std::filesystem::temp_directory_path() /
               ("wumblers-money-" + std::to_string(GetParam()) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir_);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir_); }

  static Json Objects(ConsoleProcess& app, const std::string& path) {
    Json tree = app.Ask("tree " + path);
    return tree.value("ok", false) ? tree["objects"] : Json::array();
  }
  // What the table shows, added up from the values written on its coins and notes.
  static int OnTable(ConsoleProcess& app) {
    int sum = 0;
    for (const auto& object : Objects(app, "Canvas/Table")) {
      if (object.value("name", "") == "Value") sum += Value(object.value("text", ""));
    }
    return sum;
  }
  // The values of the tray's pieces, the smallest first.
  static std::vector<int> Tray(ConsoleProcess& app) {
    std::vector<int> values;
    for (const auto& object : Objects(app, "Canvas/Tray/Pieces")) {
      const std::string path = object.value("path", "");
      if (std::count(path.begin(), path.end(), '/') == 3)
        values.push_back(std::stoi(object.value("name", "")));
    }
    std::sort(values.begin(), values.end());
    return values;
  }
  static void Write(ConsoleProcess& app, int n) {
    const std::string digits = std::to_string(n);
    for (std::size_t i = 0; i < digits.size(); ++i) {
      ASSERT_TRUE(
          app.Ask("drag Canvas/Numbers/" + digits.substr(i, 1) + " Canvas/Slots/Slot" + std::to_string(i + 1))
              .value("ok", false));
    }
  }
  static void PayIn(ConsoleProcess& app, int value) {
    ASSERT_TRUE(
        app.Ask("drag Canvas/Tray/Pieces/" + std::to_string(value) + " Canvas/Purse").value("ok", false));
  }
  // Whether an amount of money was among the clips heard last.
  static bool AmountHeard(ConsoleProcess& app) {
    const Json heard = app.Ask("heard 10");
    for (const auto& clip : heard["clips"])
      if (clip.value("clip", "").find("/money/") != std::string::npos) return true;
    return false;
  }

  std::filesystem::path dataDir_;
};

TEST_P(MoneyEndToEnd, EveryLevelPlaysToItsWinPanelWithTapsAndDrags) {
  const int level = GetParam();
  ConsoleProcess app(WUMBLERS_EXECUTABLE, dataDir_.string(), std::to_string(level));
  app.Ask("step 2.5");
  ASSERT_TRUE(app.Ask("tap Canvas/MonstersPanel/Card/Done").value("ok", false));
  app.Ask("tap Canvas/Levels/Level" + std::to_string(level));
  for (int page = 1; page < 4 && !app.Shown("Canvas/Activities/Money"); ++page)
    app.Ask("tap Canvas/MenuPages/Next");
  ASSERT_TRUE(app.Ask("tap Canvas/Activities/Money").value("ok", false));
  app.Ask("step 2");
  ASSERT_EQ(app.Ask("scene").value("scene", ""), "Money");
  app.Ask("step 1");

  int wrong = 0;
  for (int question = 1; question <= 5; ++question) {
    SCOPED_TRACE("question " + std::to_string(question));
    if (app.Shown("Canvas/Table")) {
      const int sum = OnTable(app);
      ASSERT_GT(sum, 0);
      Write(app, sum + 1);
      app.Ask("step 0.6");
      ASSERT_TRUE(app.Shown("Canvas/Table")) << "a wrong count keeps the question";
      ++wrong;
      Write(app, sum);
    } else {
      ASSERT_TRUE(app.Shown("Canvas/Purse"));
      const int price = Value(app.Text("Canvas/PriceCard/Price"));
      const int due = app.Shown("Canvas/Paid") ? Value(app.Text("Canvas/Paid/Piece/Value")) - price : price;
      ASSERT_GT(due, 0);
      const std::vector<int> tray = Tray(app);
      ASSERT_FALSE(tray.empty());
      // Too much first: a piece worth more than is due, or ones to one short and then a two.
      if (tray.back() > due) {
        PayIn(app, tray.back());
      } else {
        ASSERT_EQ(tray[1], 2);
        for (int paid = 1; paid < due; ++paid) PayIn(app, 1);
        PayIn(app, 2);
      }
      app.Ask("step 1");
      ASSERT_EQ(Objects(app, "Canvas/Purse/Coins").size(), 1u) << "the purse emptied";
      ++wrong;
      int left = due;
      for (auto it = tray.rbegin(); it != tray.rend(); ++it)
        for (; left >= *it; left -= *it) PayIn(app, *it);
    }
    app.Ask("step 1");
    EXPECT_TRUE(AmountHeard(app)) << "the amount said";
    app.Ask("step 1.5");
  }
  app.Ask("step 2");
  EXPECT_TRUE(app.Shown("Canvas/WinPanel"));
  EXPECT_EQ(wrong, 5);
  Json log = app.Ask("log 1000");
  for (const auto& line : log["lines"]) EXPECT_NE(line.value("level", ""), "error") << line.dump();
  EXPECT_TRUE(app.Ask("quit").value("ok", false));
  EXPECT_EQ(app.Wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, MoneyEndToEnd, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& testInfo) { return "Level" + std::to_string(testInfo.param); });

}  // namespace
}  // namespace wumblers::e2e
