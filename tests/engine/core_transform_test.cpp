/*
 * Checks how world placement follows from local placement through scale, rotation, anchors and a
 * change of parent, and how siblings are ordered. Each test starts from the same scene: a canvas
 * scaled to 0.01, a panel under it, and a piece at the root. The tests step no frame themselves,
 * so a getter must give the new value as soon as a setter has returned.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/testing/harness.h"

namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vector2;
using engine::Vector3;

// Compares within a tolerance because products with 0.01 are not exact in floats. Near 400, the
// largest value compared, neighbouring floats are about 0.00003 apart, so 0.0001 leaves room for a
// little rounding.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.Load("placement", [](Scene& s) {
      auto& canvas = s.CreateObject("canvas");
      canvas.SetLocalScale({0.01f, 0.01f, 1.0f});
      canvas.SetSizeDelta({1920.0f, 1080.0f});
      auto& panel = canvas.CreateChild("panel");
      panel.SetLocalPosition({-300.0f, 200.0f, 0.0f});
      s.CreateObject("piece").SetLocalPosition({1.0f, 2.0f, 0.0f});
    });
  }
  // The result of Find is dereferenced unchecked, so the name must exist in the scene.
  GameObject& Get(const char* name) { return *harness.Find(name); }
  engine::testing::Harness harness;
};

TEST_F(TransformTest, CanvasScaleMakesCanvasUnitsHundredthsOfWorldUnits) {
  // -300 × 0.01 = -3 and 200 × 0.01 = 2.
  ExpectNear(Get("panel").position(), {-3.0f, 2.0f, 0.0f});
  ExpectNear(Get("panel").lossyScale(), {0.01f, 0.01f, 1.0f});
}

TEST_F(TransformTest, ReparentKeepingWorldPlacement) {
  GameObject& piece = Get("piece");
  piece.SetParent(&Get("panel"), true);
  ExpectNear(piece.position(), {1.0f, 2.0f, 0.0f});
  // The piece lies (1, 2) - (-3, 2) = (4, 0) from the panel in world units; divided by the
  // inherited scale 0.01 that is 400. The local scale becomes 1 / 0.01 = 100 for the same reason.
  ExpectNear(piece.localPosition(), {400.0f, 0.0f, 0.0f});
  ExpectNear(piece.localScale(), {100.0f, 100.0f, 1.0f});
  piece.SetParent(nullptr, true);
  ExpectNear(piece.position(), {1.0f, 2.0f, 0.0f});
  ExpectNear(piece.localScale(), {1.0f, 1.0f, 1.0f});
}

TEST_F(TransformTest, ReparentKeepingLocalPlacement) {
  GameObject& piece = Get("piece");
  piece.SetParent(&Get("panel"), false);
  ExpectNear(piece.localPosition(), {1.0f, 2.0f, 0.0f});
  // Now the local numbers stay and the world ones move: -3 + 1 × 0.01 = -2.99 and 2 + 2 × 0.01 =
  // 2.02.
  ExpectNear(piece.position(), {-2.99f, 2.02f, 0.0f});
  EXPECT_EQ(piece.parent(), &Get("panel"));
  EXPECT_EQ(Get("panel").childCount(), 1);
}

TEST_F(TransformTest, RotatedParentCarriesItsChildren) {
  GameObject& parent = Get("piece");
  parent.SetLocalPosition({0.0f, 0.0f, 0.0f});
  parent.SetLocalRotation(90.0f);
  auto& child = parent.CreateChild("arm");
  child.SetLocalPosition({1.0f, 0.0f, 0.0f});
  ExpectNear(child.position(), {0.0f, 1.0f, 0.0f});
  EXPECT_NEAR(child.rotation(), 90.0f, 1e-4f);
  child.SetPosition({2.0f, 0.0f, 0.0f});
  // The inverse way: the world offset (2, 0) turned back by 90 degrees is (0, -2) in the parent's
  // axes.
  ExpectNear(child.localPosition(), {0.0f, -2.0f, 0.0f});
}

TEST_F(TransformTest, AnchorsPlaceAndStretchInsideTheParentsRectangle) {
  GameObject& canvas = Get("canvas");
  auto& corner = canvas.CreateChild("corner");
  corner.SetAnchors({1.0f, 1.0f});
  corner.SetLocalPosition({-100.0f, -50.0f, 0.0f});
  // Anchor (1, 1) is the canvas's upper right corner, 960 and 540 units from its centre, and the
  // local position counts from there.
  ExpectNear(corner.position(), {(960.0f - 100.0f) * 0.01f, (540.0f - 50.0f) * 0.01f, 0.0f});
  auto& fill = canvas.CreateChild("fill");
  fill.Stretch();
  EXPECT_EQ(fill.size(), Vector2(1920.0f, 1080.0f));
  fill.SetAnchors({0.0f, 0.0f}, {0.5f, 1.0f});
  // With stretched anchors the size delta is added to the anchored span: half of 1920 is 960, less
  // 20 gives 940. The centre of that left half is at -480 units, or -4.8 in the world.
  fill.SetSizeDelta({-20.0f, 0.0f});
  EXPECT_EQ(fill.size(), Vector2(940.0f, 1080.0f));
  ExpectNear(fill.position(), {-4.8f, 0.0f, 0.0f});
  Vector2 corners[4];
  fill.GetWorldCorners(corners);
  // Corner 0 is at the lower left: -4.8 less half the width, 4.7, is -9.5. Corner 2 is the upper
  // right one.
  EXPECT_NEAR(corners[0].x, -9.5f, 1e-4f);
  EXPECT_NEAR(corners[2].y, 5.4f, 1e-4f);
}

TEST_F(TransformTest, SiblingIndexGetSetFirstLast) {
  GameObject& parent = Get("panel");
  for (const char* name : {"a", "b", "c", "d"}) parent.CreateChild(name);
  auto names = [&parent] {
    std::string s;
    for (const auto& child : parent.children()) s += child->name();
    return s;
  };
  GameObject& a = *parent.FindChild("a");
  a.SetAsLastSibling();
  EXPECT_EQ(names(), "bcda");
  EXPECT_EQ(a.GetSiblingIndex(), 3);
  // The index counts after the object has been taken out: "bcd" with a put in at 1 is "bacd".
  a.SetSiblingIndex(1);
  EXPECT_EQ(names(), "bacd");
  parent.FindChild("d")->SetAsFirstSibling();
  EXPECT_EQ(names(), "dbac");
  // An index past the end is clamped to the last place, whereas GetChild below throws for one.
  a.SetSiblingIndex(99);
  EXPECT_EQ(names(), "dbca");
  EXPECT_THROW(parent.GetChild(4), std::out_of_range);
}

TEST_F(TransformTest, ReparentUnderOwnDescendantIsRefused) {
  GameObject& canvas = Get("canvas");
  // Accepting this would close a loop of parents, so the call leaves both links as they were.
  canvas.SetParent(&Get("panel"));
  EXPECT_EQ(canvas.parent(), nullptr);
  EXPECT_EQ(Get("panel").parent(), &canvas);
}

}  // namespace
