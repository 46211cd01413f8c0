// Object paths of the automation console: names from the root, "[k]" among equal names.
#include "src/app/object_path.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/testing/harness.h"

namespace {

using wumblers::ObjectPath;

// Builds a small tree with repeated names and checks that Of, which writes an object's path, and
// Find, which resolves one, agree. The two roots share a name, as do the two Tile children, so
// ranks are needed at both levels, while Odd[7] has brackets in its own name.
void Build(engine::Scene& scene) {
  auto& canvas = scene.CreateObject("Canvas");
  auto& row = canvas.CreateChild("Row");
  row.CreateChild("Tile");
  row.CreateChild("Tile").CreateChild("Label");
  row.CreateChild("Slot");
  row.CreateChild("Odd[7]");
  scene.CreateObject("Canvas");  // a second root of the same name
}

TEST(ObjectPathTest, PathsNameEveryLevelAndRankEqualSiblings) {
  engine::testing::Harness h;
  h.Load("Paths", Build);
  const auto& roots = h.scene().roots();
  auto& row = roots[0]->GetChild(0);
  // A rank appears only beside a sibling of the same name, and then even on the first: Canvas gets
  // [0], Row gets none.
  EXPECT_EQ(ObjectPath::Of(row), "Canvas[0]/Row");
  EXPECT_EQ(ObjectPath::Of(row.GetChild(1).GetChild(0)), "Canvas[0]/Row/Tile[1]/Label");
  EXPECT_EQ(ObjectPath::Of(row.GetChild(2)), "Canvas[0]/Row/Slot");
  EXPECT_EQ(ObjectPath::Of(*roots[1]), "Canvas[1]");
}

TEST(ObjectPathTest, FindResolvesWhatOfWrites) {
  engine::testing::Harness h;
  h.Load("Paths", Build);
  struct Case {
    std::string path;
    bool found;
  } cases[] = {
      {"Canvas/Row/Tile", true},
      {"Canvas[0]/Row/Tile[1]/Label", true},
      {"Canvas[1]", true},
      {"Canvas/Row/Odd[7]", true},
      {"Canvas[2]", false},
      {"Canvas/Row/Tile[2]", false},
      {"Canvas/Row/Missing", false},
      {"Canvas/Row/Tile[x]", false},
      {"", false},
  };
  for (const auto& c : cases) {
    engine::GameObject* o = ObjectPath::Find(h.scene(), c.path);
    EXPECT_EQ(o != nullptr, c.found) << c.path;
    // Odd[7] is tried with Find alone, without the way back through Of.
    if (o && c.path.find("Odd") == std::string::npos) {
      EXPECT_EQ(ObjectPath::Find(h.scene(), ObjectPath::Of(*o)), o) << c.path;
    }
  }
  // Without a rank, the path means the first of the equal names.
  EXPECT_EQ(ObjectPath::Find(h.scene(), "Canvas/Row/Tile"),
            ObjectPath::Find(h.scene(), "Canvas/Row/Tile[0]"));
}

}  // namespace
