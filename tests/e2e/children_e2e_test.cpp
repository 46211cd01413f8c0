// Children on one device, through the console: a store of the version before children opens
// with its monster and its Cookies figures under the first child; the page adds a second
// child whose Counting shows on their page only; the next start asks who is playing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/console_process.h"

namespace wumblers::e2e {
namespace {

using testsupport::ConsoleProcess;
using Json = ConsoleProcess::Json;

TEST(ChildrenEndToEnd, AStoreOfTheVersionBeforeChildrenGetsASecondChildWhoIsAskedFor) {
  auto dataDir = std::filesystem::temp_directory_path() / ("wumblers-children-" + std::to_string(getpid()));
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  for (const char* file : {"store.sqlite", "learned-digits.json"})
    std::filesystem::copy_file(std::filesystem::path(WUMBLERS_FIXTURES) / "store_v3" / file, dataDir / file);
  {
    ConsoleProcess app(WUMBLERS_EXECUTABLE, dataDir.string(), "3");
    app.Ask("step 3");
    ASSERT_EQ(app.Ask("scene").value("scene", ""), "Menu");
    EXPECT_FALSE(app.Shown("Canvas/WhoIsPlaying")) << "one child: nothing asked";
    EXPECT_TRUE(app.Shown("Canvas/MyMonster/Bodies/2")) << "the monster of the old store";
    app.Ask("load GrownUps");
    EXPECT_EQ(app.Text("Canvas/Page/Children/Child0/Name"), "Child 1");
    EXPECT_EQ(app.Text("Canvas/Page/Progress/Cookies/Level1/Share"), "100%");

    app.Ask("tap Canvas/Page/Children/Add");
    app.Ask("tap Canvas/MonstersPanel/Card/Next");
    app.Ask("tap Canvas/MonstersPanel/Card/Done");
    EXPECT_TRUE(app.Ask("type Mia").value("typing", false));
    app.Ask("tap Canvas/NamePanel/Card/Ok");
    app.Ask("step 0.1");
    EXPECT_EQ(app.Text("Canvas/Page/Children/Child1/Name"), "Mia");
    EXPECT_TRUE(app.Shown("Canvas/Page/Children/Child1/Chosen"));

    app.Ask("tap Canvas/MenuButton");
    app.Ask("step 0.5");
    ASSERT_EQ(app.Ask("scene").value("scene", ""), "Menu");
    EXPECT_TRUE(app.Shown("Canvas/MyMonster/Bodies/1")) << "Mia's monster";
    app.Ask("tap Canvas/Activities/Counting");
    app.Ask("step 2");
    ASSERT_EQ(app.Ask("scene").value("scene", ""), "Counting");
    for (int i = 0; i < 40 && !app.Ask("answer").value("ok", false); ++i) app.Ask("step 0.25");
    app.Ask("step 3");
    app.Ask("load GrownUps");
    EXPECT_EQ(app.Text("Canvas/Page/Progress/Counting/Level1/Share"), "100%");
    EXPECT_FALSE(app.Shown("Canvas/Page/Progress/Cookies"));
    app.Ask("tap Canvas/Page/Children/Child0");
    app.Ask("step 0.1");
    EXPECT_EQ(app.Text("Canvas/Page/Progress/Cookies/Level1/Share"), "100%");
    EXPECT_FALSE(app.Shown("Canvas/Page/Progress/Counting")) << "not the first child's";
    app.Ask("quit");
    EXPECT_EQ(app.Wait(), 0);
  }
  {
    ConsoleProcess app(WUMBLERS_EXECUTABLE, dataDir.string(), "3");
    app.Ask("step 3");
    ASSERT_TRUE(app.Shown("Canvas/WhoIsPlaying")) << "two children: who is playing?";
    EXPECT_EQ(app.Text("Canvas/WhoIsPlaying/Child1/Name"), "Mia");
    app.Ask("tap Canvas/WhoIsPlaying/Child1");
    EXPECT_FALSE(app.Shown("Canvas/WhoIsPlaying"));
    EXPECT_TRUE(app.Shown("Canvas/MyMonster/Bodies/1"));
    app.Ask("quit");
    EXPECT_EQ(app.Wait(), 0);
  }
  std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace wumblers::e2e
