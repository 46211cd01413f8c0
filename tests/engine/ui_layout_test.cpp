/*
 * Checks where grid, row and column layouts place and size the children of a group. Helpers build
 * a group around the origin and children with differing pivots and anchors; after Apply() the
 * world rectangles of the children are compared with values worked out by hand. The last tests go
 * through ApplyLayouts instead, which walks a scene and must lay out parents before their
 * children.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/layout.h"

using engine::GameObject;
using engine::GameObjectPtr;
using engine::GridLayout;
using engine::HorizontalLayout;
using engine::Rect;
using engine::Vector2;
using engine::VerticalLayout;

namespace {

// The group is a detached root at the origin, so world coordinates are its local ones
// (pivot at its centre).
GameObjectPtr MakeGroup(Vector2 size) {
  GameObjectPtr group = GameObject::Create("Group");
  group->SetSizeDelta(size);
  return group;
}

// Children differ in pivot and anchors: a layout must place their rectangles, not their pivots.
// Variant 3 stretches with its parent, so it only suits layouts that size their children.
GameObject& AddChild(GameObject& group, Vector2 size, int variant) {
  // The count is read before the child exists, so names start at "Child0".
  GameObject& child = group.CreateChild("Child" + std::to_string(group.childCount()));
  child.SetSizeDelta(size);
  switch (variant % 4) {
    case 0:
      break;
    case 1:
      child.SetPivot({0.0f, 1.0f});
      child.SetAnchors({0.0f, 1.0f});
      break;
    case 2:
      child.SetPivot({1.0f, 0.0f});
      child.SetAnchors({0.2f, 0.7f});
      break;
    case 3:
      child.SetPivot({0.3f, 0.6f});
      // With anchors spread from 0.1 to 0.9 the width follows the parent's, and the size set above
      // is only added to that share.
      child.SetAnchors({0.1f, 0.2f}, {0.9f, 0.8f});
      break;
  }
  // An arbitrary place no layout here would choose, so a child that was left alone can be told
  // from one that was moved.
  child.SetLocalPosition({123.0f, -45.0f, 0.0f});
  return child;
}

// Corners 0 and 2 are opposite, bottom-left and top-right, which is enough for a rectangle that is
// not rotated.
Rect WorldRect(const GameObject& object) {
  Vector2 corners[4];
  object.GetWorldCorners(corners);
  return Rect::MinMax(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
}

// The tolerance absorbs float rounding, for example where a width is divided by three.
void ExpectRect(const GameObject& child, Rect expected) {
  Rect actual = WorldRect(child);
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << child.name();
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << child.name();
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << child.name();
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << child.name();
}

struct GridCase {
  std::string name;
  GridLayout::Constraint constraint;
  int constraintCount;
  int children;
  // Fractions of the free space: (0, 1) is top left, (1, 0) bottom right.
  Vector2 alignment;
  // In the order left, right, top, bottom.
  engine::Padding padding;
  std::vector<Vector2> mins;  // expected bottom-left corners, in child order
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class GridLayoutTest : public ::testing::TestWithParam<GridCase> {};

// Group 400 × 300 centred on the origin (x -200..200, y -150..150), cells 100 × 50, spacing (10, 5).
TEST_P(GridLayoutTest, PlacesCellsRowByRow) {
  const GridCase& c = GetParam();
  GameObjectPtr group = MakeGroup({400, 300});
  auto& grid = group->AddComponent<GridLayout>();
  grid.cellSize = {100, 50};
  grid.spacing = {10, 5};
  grid.constraint = c.constraint;
  grid.constraintCount = c.constraintCount;
  grid.childAlignment = c.alignment;
  grid.padding = c.padding;
  // The children start at 30 × 70, so the grid has to resize them to the cell. Using the index as
  // variant mixes the pivots and anchors within one grid.
  for (int i = 0; i < c.children; ++i) AddChild(*group, {30, 70}, i);

  grid.Apply();

  // Stops the test before the loop could read past the end of the expected corners.
  ASSERT_EQ(c.mins.size(), static_cast<size_t>(c.children));
  for (int i = 0; i < c.children; ++i) ExpectRect(group->GetChild(i), {c.mins[i].x, c.mins[i].y, 100, 50});
}

// In the first case the left edge is -200 + 10 and the top edge 150 - 20 = 130, so the first cell
// has its bottom at 80. The next column is 110 further right and the next row 55 lower. Five
// children in two rows need three columns, still filled row by row. A short last row is not
// aligned on its own: it starts at the left edge of the block. In the flexible case three cells
// take 320 and a fourth would need 430, more than the 400 available.
INSTANTIATE_TEST_SUITE_P(
    Layouts, GridLayoutTest,
    ::testing::Values(
        GridCase{"TwoColumnsTopLeftPadded",
                 GridLayout::Constraint::FixedColumnCount,
                 2,
                 5,
                 {0, 1},
                 {10, 0, 20, 0},
                 {{-190, 80}, {-80, 80}, {-190, 25}, {-80, 25}, {-190, -30}}},
        GridCase{"TwoRowsTopLeftPadded",
                 GridLayout::Constraint::FixedRowCount,
                 2,
                 5,
                 {0, 1},
                 {10, 0, 20, 0},
                 {{-190, 80}, {-80, 80}, {30, 80}, {-190, 25}, {-80, 25}}},
        // Block of 3 × 2 cells: 320 × 105, centred: left edge -160, top edge 52.5.
        GridCase{"ThreeColumnsCentred",
                 GridLayout::Constraint::FixedColumnCount,
                 3,
                 4,
                 {0.5f, 0.5f},
                 {},
                 {{-160, 2.5f}, {-50, 2.5f}, {60, 2.5f}, {-160, -52.5f}}},
        // Block of 2 × 2 cells (210 × 105) in the bottom-right corner, padded 10 right and 4 bottom.
        GridCase{"TwoColumnsBottomRight",
                 GridLayout::Constraint::FixedColumnCount,
                 2,
                 3,
                 {1, 0},
                 {0, 10, 0, 4},
                 {{-20, -91}, {90, -91}, {-20, -146}}},
        // 400 wide fits three cells of 100 with gaps of 10.
        GridCase{"FlexibleFitsWidth",
                 GridLayout::Constraint::Flexible,
                 0,
                 4,
                 {0, 1},
                 {},
                 {{-200, 100}, {-90, 100}, {20, 100}, {-200, 45}}}),
    [](const auto& testInfo) { return testInfo.param.name; });

// Children 0 and 1 fill the first column from the top and child 2 opens the second. Spacing is not
// set, and the expected cells touch.
TEST(GridLayout, FillsColumnsFirstWhenAsked) {
  GameObjectPtr group = MakeGroup({400, 300});
  auto& grid = group->AddComponent<GridLayout>();
  grid.cellSize = {100, 50};
  grid.constraint = GridLayout::Constraint::FixedRowCount;
  grid.constraintCount = 2;
  grid.fillColumnsFirst = true;
  grid.childAlignment = {0, 1};
  for (int i = 0; i < 3; ++i) AddChild(*group, {10, 10}, i);
  grid.Apply();
  ExpectRect(group->GetChild(0), {-200, 100, 100, 50});
  ExpectRect(group->GetChild(1), {-200, 50, 100, 50});
  ExpectRect(group->GetChild(2), {-100, 100, 100, 50});
}

// The inactive child takes no cell: child 2 moves up into the second place of the first row, and
// child 3 starts the next one.
TEST(GridLayout, SkipsInactiveChildrenAndLeavesThemAlone) {
  GameObjectPtr group = MakeGroup({400, 300});
  auto& grid = group->AddComponent<GridLayout>();
  grid.cellSize = {100, 50};
  grid.constraint = GridLayout::Constraint::FixedColumnCount;
  grid.constraintCount = 2;
  grid.childAlignment = {0, 1};
  for (int i = 0; i < 4; ++i) AddChild(*group, {10, 10}, 0);
  group->GetChild(1).SetActive(false);
  grid.Apply();
  ExpectRect(group->GetChild(0), {-200, 100, 100, 50});
  ExpectRect(group->GetChild(2), {-100, 100, 100, 50});
  ExpectRect(group->GetChild(3), {-200, 50, 100, 50});
  EXPECT_EQ(group->GetChild(1).localPosition(), engine::Vector3(123, -45, 0));
  EXPECT_EQ(group->GetChild(1).size(), Vector2(10, 10));
}

// Children 100 × 50, 60 × 80, 40 × 40 in each case.
TEST(HorizontalLayout, RowLeftToRightWithSpacingAndPadding) {
  GameObjectPtr group = MakeGroup({500, 200});
  auto& row = group->AddComponent<HorizontalLayout>();
  row.spacing = {10, 999};  // only x counts for a row
  row.padding = {20, 0, 0, 0};
  row.childAlignment = {0, 0.5f};
  AddChild(*group, {100, 50}, 0);
  AddChild(*group, {60, 80}, 1);
  AddChild(*group, {40, 40}, 2);
  row.Apply();
  // The left edge is -250 + 20 = -230. Each next child starts after the previous width plus 10:
  // -230 + 110 = -120, then -120 + 70 = -50. Each height is centred on its own, so the 80 high
  // child starts at -40.
  ExpectRect(group->GetChild(0), {-230, -25, 100, 50});
  ExpectRect(group->GetChild(1), {-120, -40, 60, 80});
  ExpectRect(group->GetChild(2), {-50, -20, 40, 40});
}

TEST(VerticalLayout, ColumnTopToBottomWithSpacingAndPadding) {
  GameObjectPtr group = MakeGroup({200, 500});
  auto& column = group->AddComponent<VerticalLayout>();
  column.spacing = {999, 15};  // only y counts for a column
  column.padding = {0, 0, 10, 0};
  column.childAlignment = {0.5f, 1};
  AddChild(*group, {100, 50}, 0);
  AddChild(*group, {60, 80}, 1);
  AddChild(*group, {40, 40}, 2);
  column.Apply();
  // The top edge is 250 - 10 = 240, so the first child's bottom is at 190. The second hangs 15
  // below that, from 175 down to 95, and the third from 80 down to 40.
  ExpectRect(group->GetChild(0), {-50, 190, 100, 50});
  ExpectRect(group->GetChild(1), {-30, 95, 60, 80});
  ExpectRect(group->GetChild(2), {-20, 40, 40, 40});
}

TEST(HorizontalLayout, CentresTheRowAndSkipsInactiveChildren) {
  GameObjectPtr group = MakeGroup({500, 200});
  auto& row = group->AddComponent<HorizontalLayout>();
  row.spacing = {20, 0};
  AddChild(*group, {100, 50}, 0);
  // Were it counted, its 300 units and a second gap would push the other two apart.
  AddChild(*group, {300, 50}, 1).SetActive(false);
  AddChild(*group, {60, 80}, 2);
  row.Apply();
  // The row is 100 + 20 + 60 = 180 wide, centred: from -90 to 90.
  ExpectRect(group->GetChild(0), {-90, -25, 100, 50});
  ExpectRect(group->GetChild(2), {30, -40, 60, 80});
}

// The children's own sizes no longer matter, so the stretching variant 3 can take part. Padding
// leaves 480 × 180, and two gaps of 10 leave 460 to share, about 153.33 each.
TEST(HorizontalLayout, ControlledChildrenShareTheRectangle) {
  GameObjectPtr group = MakeGroup({500, 200});
  auto& row = group->AddComponent<HorizontalLayout>();
  row.spacing = {10, 0};
  row.padding = {10, 10, 10, 10};
  row.controlChildWidth = true;
  row.controlChildHeight = true;
  for (int i = 0; i < 3; ++i) AddChild(*group, {30, 30}, i + 1);
  row.Apply();
  float width = (480.0f - 20.0f) / 3.0f;
  for (int i = 0; i < 3; ++i) ExpectRect(group->GetChild(i), {-240 + i * (width + 10), -90, width, 180});
}

// Both children take the full width of 200 but keep their own heights, stacked from the top at
// 150: 50 to 150, then 0 to 50.
TEST(VerticalLayout, ControlledWidthOnly) {
  GameObjectPtr group = MakeGroup({200, 300});
  auto& column = group->AddComponent<VerticalLayout>();
  column.controlChildWidth = true;
  column.childAlignment = {0, 1};
  AddChild(*group, {30, 100}, 0);
  AddChild(*group, {30, 50}, 1);
  column.Apply();
  ExpectRect(group->GetChild(0), {-100, 50, 200, 100});
  ExpectRect(group->GetChild(1), {-100, 0, 200, 50});
}

// The order shows in the result: if the row ran before the column, it would split its old width of
// 100 and give its children 50 each instead of 200. Heights are not controlled, so the inner
// object keeps its 100 and its children their 10.
TEST(ApplyLayouts, RunsEnabledLayoutsOfActiveObjectsParentsFirst) {
  engine::Scene scene("Layouts");
  GameObject& outer = scene.Add(MakeGroup({400, 400}));
  auto& column = outer.AddComponent<VerticalLayout>();
  column.controlChildWidth = true;
  GameObject& inner = AddChild(outer, {100, 100}, 0);
  auto& row = inner.AddComponent<HorizontalLayout>();
  row.controlChildWidth = true;
  AddChild(inner, {10, 10}, 0);
  AddChild(inner, {10, 10}, 0);

  engine::ApplyLayouts(scene);

  // The inner row was widened to 400 before it shared its width between its two children.
  ExpectRect(inner, {-200, -50, 400, 100});
  ExpectRect(inner.GetChild(0), {-200, -5, 200, 10});
  ExpectRect(inner.GetChild(1), {0, -5, 200, 10});
}

// The layout is held back first by its own switch, then by the inactive object. The last pass,
// with both on, moves the child to the centre, which shows that nothing else kept it in place.
TEST(ApplyLayouts, SwitchedOffLayoutLeavesChildrenWhereTheyAre) {
  engine::Scene scene("Layouts");
  GameObject& group = scene.Add(MakeGroup({400, 400}));
  auto& column = group.AddComponent<VerticalLayout>();
  GameObject& child = AddChild(group, {10, 10}, 0);
  column.SetEnabled(false);
  engine::ApplyLayouts(scene);
  EXPECT_EQ(child.localPosition(), engine::Vector3(123, -45, 0));

  column.SetEnabled(true);
  group.SetActive(false);
  engine::ApplyLayouts(scene);
  EXPECT_EQ(child.localPosition(), engine::Vector3(123, -45, 0));

  group.SetActive(true);
  engine::ApplyLayouts(scene);
  EXPECT_EQ(child.localPosition(), engine::Vector3(0, 0, 0));
}

}  // namespace
