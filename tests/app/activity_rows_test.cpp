// The list of activities against everything that must follow it: the fixed scene indices,
// each row's level files and menu pictures, the fuzz targets and their seed corpus, and the
// README. A new activity that forgets one of them fails here by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "src/activities/activities.h"
#include "src/app/scene_list.h"

namespace {

namespace fs = std::filesystem;
using wumblers::Activities;
using wumblers::Activity;

// Walks the rows of Activities::All() and compares them with what is kept elsewhere: the scene
// list, the assets on disk, the fuzz reader list with its corpus, and the README text. The two
// helpers turn the README and a comma-separated list into strings that can be searched. The paths
// and the reader list come from macros set at build time, so the results do not depend on the
// working directory. Messages carry a scene's name or path, to lead to the row that needs work.
std::string TextOf(const fs::path& path) {
  // A file that cannot be opened gives an empty text, so a lost README shows up as missing titles.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> items;
  std::stringstream in(list);
  // "a,b" gives two items, an empty list gives none.
  for (std::string item; std::getline(in, item, ',');) items.push_back(item);
  return items;
}

TEST(ActivityRows, TheSceneListKeepsItsFixedIndices) {
  const std::vector<std::pair<std::string, int>> fixed = {
      {"Menu", 0},           {"Logo", 1},           {"Cookies", 2},    {"Counting", 3},
      {"QuickFacts", 4},     {"NumberLine", 5},     {"MultiDigit", 6}, {"FairBalance", 7},
      {"Compare", 8},        {"TrainOrder", 9},     {"FroggyHop", 10}, {"MissingNumbers", 11},
      {"MagicFarm", 12},     {"NumberTracing", 13}, {"QuickAdd", 14},  {"QuickSubtract", 15},
      {"QuickMultiply", 16}, {"GrownUps", 17},      {"Clock", 18},     {"Money", 19},
      {"Share", 20},         {"Practice", 21}};
  const std::vector<std::string>& names = wumblers::SceneList::Names();
  for (const auto& [name, index] : fixed) {
    ASSERT_LT(static_cast<std::size_t>(index), names.size()) << name;
    EXPECT_EQ(names[static_cast<std::size_t>(index)], name);
  }
}

TEST(ActivityRows, EveryRowNamesItsScenesOnce) {
  std::set<std::string> seen;
  // Each scene has an index of its own: a new row takes the next free one.
  std::set<int> taken = {wumblers::SceneList::kMenu, wumblers::SceneList::kLogo,
                         wumblers::SceneList::kGrownUps};
  for (const Activity& activity : Activities::All()) {
    EXPECT_FALSE(activity.scenes.empty());
    EXPECT_TRUE(activity.build);
    for (const Activity::Scene& scene : activity.scenes) {
      EXPECT_TRUE(seen.insert(scene.name).second) << scene.name << " is in two rows";
      EXPECT_GE(scene.index, 0) << scene.name;
      EXPECT_TRUE(taken.insert(scene.index).second)
          << scene.name << " takes index " << scene.index << ", which another scene has";
      EXPECT_EQ(Activities::Of(scene.name), &activity);
    }
  }
}

TEST(ActivityRows, LevelFilesPicturesAndFuzzTargetsAreThere) {
  const fs::path assets = WUMBLERS_ASSETS_DIR;
  const fs::path corpus = WUMBLERS_FUZZ_CORPUS;
  const std::vector<std::string> fuzzed = Split(WUMBLERS_FUZZ_READERS);
  std::set<std::string> levelFiles;
  for (const Activity& activity : Activities::All()) {
    bool readsFiles = false;
    for (const Activity::Scene& scene : activity.scenes) {
      if (!scene.picture.empty()) {
        EXPECT_TRUE(fs::exists(assets / (scene.picture + ".svg"))) << scene.name << ": no menu picture";
        EXPECT_FALSE(scene.title.empty()) << scene.name << ": a picture without a title";
      }
      if (scene.levelFile.empty()) continue;
      readsFiles = true;
      const fs::path file = assets / (scene.levelFile + ".csv");
      EXPECT_TRUE(fs::exists(file)) << scene.name << ": no level file " << file;
      levelFiles.insert(file.filename().string());
    }
    if (!readsFiles) continue;
    const std::string& name = activity.scenes.front().name;
    ASSERT_FALSE(activity.reader.empty()) << name << ": level files without a reader";
    EXPECT_NE(std::find(fuzzed.begin(), fuzzed.end(), activity.reader), fuzzed.end())
        << name << ": its reader " << activity.reader << " is no fuzz target (src/leveldata/readers.def)";
    EXPECT_TRUE(fs::is_directory(corpus / activity.reader))
        << name << ": no seed corpus tests/fuzz/corpus/" << activity.reader;
  }
  // And no level file ships that no row reads.
  for (const auto& entry : fs::directory_iterator(assets / "levels")) {
    if (entry.path().extension() == ".csv") {
      EXPECT_TRUE(levelFiles.count(entry.path().filename().string())) << entry.path() << " is read by no row";
    }
  }
}

TEST(ActivityRows, TheReadmeNamesEveryActivityOnTheMenu) {
  const std::string readme = TextOf(fs::path(WUMBLERS_SOURCE_DIR) / "README.md");
  for (const Activity& activity : Activities::All()) {
    for (const Activity::Scene& scene : activity.scenes) {
      // A scene without a title is left out, so it needs no mention in the README.
      if (!scene.title.empty()) {
        EXPECT_NE(readme.find(scene.title), std::string::npos)
            << "README.md never names \"" << scene.title << "\"";
      }
    }
  }
}

}  // namespace
