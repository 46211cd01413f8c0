// The child's monster, kept in the store's SQLite file from one run of the app to the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/console_process.h"

namespace wumblers::e2e {
namespace {

using testsupport::ConsoleProcess;
using Json = ConsoleProcess::Json;

// The name of the shown variant of a part group, or "" when none is shown.
std::string ShownVariant(ConsoleProcess& app, const std::string& group) {
  // The dump holds the group and its variants. The first variant switched on is returned, which
  // assumes that a group shows one at a time.
  Json tree = app.Ask("tree " + group);
  for (const auto& o : tree["objects"]) {
    std::string path = o.value("path", "");
    // The group is active too, so it has to be skipped or its own name would be returned.
    if (path != group && o.value("activeSelf", false)) return o.value("name", "");
  }
  return "";
}

TEST(MonsterEndToEnd, ASecondRunShowsTheMonsterTheFirstOneMade) {
  auto dataDir = std::filesystem::temp_directory_path() / ("wumblers-monster-" + std::to_string(getpid()));
  std::filesystem::create_directories(dataDir);
  {
    // The inner block ends the first process before the second one starts on the same directory,
    // so what the second shows can only have come from disk.
    ConsoleProcess first(WUMBLERS_EXECUTABLE, dataDir.string(), "1");
    first.Ask("step 2.7");
    ASSERT_TRUE(first.Ask("tap Canvas/MonstersPanel/Card/Groups/Eyes").value("ok", false));
    // Next moves the selected group on by one variant. Starting from 0, two taps bring the eyes to
    // 2, and one tap further down brings the body to 1.
    first.Ask("tap Canvas/MonstersPanel/Card/Next");
    first.Ask("tap Canvas/MonstersPanel/Card/Next");
    first.Ask("tap Canvas/MonstersPanel/Card/Groups/Bodies");
    first.Ask("tap Canvas/MonstersPanel/Card/Next");
    first.Ask("tap Canvas/MonstersPanel/Card/Done");
    EXPECT_EQ(ShownVariant(first, "Canvas/MyMonster/Eyes"), "2");
    first.Ask("quit");
    EXPECT_EQ(first.Wait(), 0);
  }
  ConsoleProcess second(WUMBLERS_EXECUTABLE, dataDir.string(), "2");
  second.Ask("step 2.7");
  // The fallback is true, so a reply without the field fails here instead of passing as a closed
  // builder.
  EXPECT_FALSE(second.Ask("tree Canvas/MonstersPanel")["objects"][0].value("activeSelf", true))
      << "no builder on a second run";
  EXPECT_EQ(ShownVariant(second, "Canvas/MyMonster/Eyes"), "2");
  EXPECT_EQ(ShownVariant(second, "Canvas/MyMonster/Bodies"), "1");
  // The gloves were never touched in the first run, so they must come back as variant 0. This
  // shows that changing one group leaves the others alone.
  EXPECT_EQ(ShownVariant(second, "Canvas/MyMonster/Gloves"), "0");
  second.Ask("quit");
  EXPECT_EQ(second.Wait(), 0);
  std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace wumblers::e2e
