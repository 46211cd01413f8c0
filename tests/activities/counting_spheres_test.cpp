// Counting spheres beside the number shapes: the board's spheres, counting them by tapping,
// their drift, the shapes' next and previous, and the sibling place kept through a drag.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/activities/sequence/spheres/dot_counter.h"
#include "src/activities/sequence/spheres/number_shapes.h"
#include "src/activities/sequence/spheres/number_tracing_scene.h"
#include "src/activities/sequence/spheres/sibling_setup.h"
#include "src/activities/sequence/spheres/sphere_build.h"
#include "src/activities/sequence/spheres/sphere_mov.h"
#include "src/activities/sequence/spheres/tracing_progress.h"
#include "tests/activities/activity_fixture.h"

namespace wumblers {
namespace {

// Loads the number tracing scene on a chosen shape and counts the things beside it by tapping. The
// shapes 1 and 11 have spheres on a board, while 2 to 10 have dots and, as checked on the 2, no
// board. Both kinds give the next number to whatever is tapped first and ignore a second tap. The
// shape is kept in the static TracingProgress::currentShape, zero-based, so it must be set before
// the scene loads and it outlasts the scene unless the menu button clears it. The last test uses a
// small scene of its own.
class CountingSpheresTest : public testing::ActivityFixture {
 protected:
  // The scene on the shape of `number`.
  void Enter(int number) {
    // Shape indices start at 0, so the 11 is index 10.
    TracingProgress::currentShape = number - 1;
    h_.Load("NumberTracing");
    h_.Step();
  }
  engine::GameObject& Board() { return Get("Canvas/Board"); }
  engine::GameObject& Sphere(int i) { return Board().GetChild(i); }
  // The sphere's first child is its count label, which stays inactive until the sphere has been
  // tapped.
  bool Counted(int i) { return Sphere(i).GetChild(0).activeSelf(); }
  std::string CountOf(int i) { return Sphere(i).GetChild(0).GetComponent<engine::Text>()->text(); }
};

// c_num holds the number the next tapped sphere will get, so an untouched board has 1. The
// positions are compared right after Enter's single step, before the drift has carried the spheres
// off their spawn points.
TEST_F(CountingSpheresTest, ElevenSpheresBesideTheElevenOneBesideTheOne) {
  struct Case {
    int number, spheres;
  } cases[] = {{11, 11}, {1, 1}};
  for (const Case& c : cases) {
    Enter(c.number);
    EXPECT_EQ(Get("Canvas/Shapes").GetChild(0).name(), NumberShapes::ShapeName(c.number - 1));
    EXPECT_EQ(Board().childCount(), c.spheres) << c.number;
    EXPECT_EQ(SphereBuild::c_num, 1);
    for (int i = 0; i < c.spheres; ++i) {
      EXPECT_EQ(Sphere(i).position(), Get("Canvas/Spawns").GetChild(i).position()) << "spawn " << i;
      EXPECT_FALSE(Counted(i));
    }
  }
}

// The taps 5, 5, 0, 9 hand out 1, nothing, 2 and 3, which leaves 4 as the next number.
TEST_F(CountingSpheresTest, ASphereCountsOnceAndTheCountFollowsTheTaps) {
  Enter(11);
  h_.StepSeconds(1.0);  // the drift is over
  h_.Tap(Sphere(5));
  h_.Tap(Sphere(5));
  h_.Tap(Sphere(0));
  h_.Tap(Sphere(9));
  EXPECT_EQ(CountOf(5), "1");
  EXPECT_EQ(CountOf(0), "2");
  EXPECT_EQ(CountOf(9), "3");
  EXPECT_EQ(SphereBuild::c_num, 4);
  EXPECT_EQ(Sphere(5).GetComponent<engine::Image>()->sprite()->name, "sprites/spheres/sphere_counted");
  EXPECT_EQ(Sphere(1).GetComponent<engine::Image>()->sprite()->name, "sprites/spheres/sphere");

  // Rebuilding the board must also put the counter back, or the first new sphere would show "4".
  auto& board = *Board().GetComponent<SphereBuild>();
  board.DeleteAllChilds();
  board.MakeSpheres(3);
  // The step completes any removal left to the frame's end, so that the old spheres are not
  // counted and index 2 means a new one.
  h_.Step();
  EXPECT_EQ(Board().childCount(), 3);
  h_.StepSeconds(1.0);
  h_.Tap(Sphere(2));
  EXPECT_EQ(CountOf(2), "1") << "new spheres count from 1";
}

// Numbers follow the order of the taps, not the places of the dots. For the 5, the taps 4, 0, 4, 2
// give dot 4 "1", dot 0 "2", nothing for the repeat, and dot 2 "3"; dots 1 and 3 keep an empty
// label.
TEST_F(CountingSpheresTest, TheDotsBesideTwoToTenAreCountedByTapsEachOnce) {
  struct Case {
    int number;
    std::vector<int> taps;            // the dots tapped, in order
    std::vector<std::string> counts;  // then the count on each dot ("" uncounted)
  } cases[] = {
      {2, {1, 1, 0}, {"2", "1"}},
      {5, {4, 0, 4, 2}, {"2", "", "3", "", "1"}},
      {10, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0}, {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    Enter(c.number);
    engine::GameObject& dots = Get("Canvas/Dots");
    ASSERT_EQ(dots.childCount(), c.number);
    for (int i : c.taps) h_.Tap(dots.GetChild(i));
    for (int i = 0; i < c.number; ++i) {
      engine::GameObject& dot = dots.GetChild(i);
      // An empty expected text stands for an untouched dot, which must also hide its label and
      // keep the plain sprite.
      const bool counted = !c.counts[i].empty();
      EXPECT_EQ(dot.GetChild(0).activeSelf(), counted) << i;
      EXPECT_EQ(dot.GetChild(0).GetComponent<engine::Text>()->text(), c.counts[i]) << i;
      EXPECT_EQ(dot.GetComponent<engine::Image>()->sprite()->name,
                counted ? "sprites/spheres/dot_counted" : "sprites/spheres/dot")
          << i;
    }
    EXPECT_TRUE(Played("Wumblers/Sounds/tap"));
  }
}

// The spheres are round and equally wide, so two of them are apart as long as their centres are
// further apart than one width. Each pair is checked once a frame, 55 pairs for eleven spheres.
TEST_F(CountingSpheresTest, DriftingSpheresNeverTouchAndTheNumberStaysInsideItsBorder) {
  Enter(11);
  for (int frame = 0; frame < 60; ++frame) {
    h_.Step();
    for (int i = 0; i < Board().childCount(); ++i) {
      for (int j = i + 1; j < Board().childCount(); ++j) {
        const float apart = engine::Vector3::Distance(Sphere(i).localPosition(), Sphere(j).localPosition());
        ASSERT_GT(apart, Sphere(i).sizeDelta().x) << i << " and " << j << " at frame " << frame;
      }
    }
  }
  // The card's dashed border runs 42 units inside its edges (of 500 across).
  for (int number : {1, 10, 11}) {
    Enter(number);
    engine::GameObject& card = Get("Canvas/Shapes").GetChild(0);
    engine::GameObject& label = *card.FindChild("Number");
    // The outline adds its width on both sides of the label. On a card 500 wide the border leaves
    // 500 - 2 * 42 = 416 for label and outline together.
    const float outline = label.GetComponent<engine::Text>()->outlineWidth;
    EXPECT_LE(label.sizeDelta().x + 2.0f * outline, card.sizeDelta().x * (1.0f - 2.0f * 42.0f / 500.0f))
        << number;
  }
}

// The direction is random, so the test reads it from rand: 0 goes right, 1 left, 2 up and the rest
// down.
TEST_F(CountingSpheresTest, ANewSphereDriftsForThreeQuartersOfASecondThenStands) {
  Enter(1);
  auto& drift = *Sphere(0).GetComponent<SphereMov>();
  const engine::Vector3 start = Sphere(0).localPosition();
  h_.StepSeconds(SphereMov::kDrift + 0.1);
  EXPECT_FALSE(drift.isMov);
  const engine::Vector3 stood = Sphere(0).localPosition();
  const float moved = engine::Vector3::Distance(start, stood);
  // The drift ends on a whole frame, so the distance may be off by what the sphere covers in two
  // sixtieths of a second.
  EXPECT_NEAR(moved, drift.speed * SphereMov::kDrift, drift.speed * 2.0f / 60.0f);
  const bool across = drift.rand < 2;
  EXPECT_FLOAT_EQ(across ? stood.y : stood.x, across ? start.y : start.x) << "along one axis";
  EXPECT_EQ(stood.x > start.x, drift.rand == 0);
  EXPECT_EQ(stood.y > start.y, drift.rand == 2);
  // The position must be exactly equal after another second, which rules out a slow creep once
  // isMov is false.
  h_.StepSeconds(1.0);
  EXPECT_EQ(Sphere(0).localPosition(), stood);
}

// Previous is hidden on the first shape and Next on the last, so the index cannot leave 0 to 10 by
// tapping. The back key keeps the index; the menu button sets it to 0.
TEST_F(CountingSpheresTest, NextAndPreviousWalkTheShapesAndTheMenuStartsThemOver) {
  Enter(1);
  EXPECT_FALSE(Get("Canvas/Previous").activeSelf());
  h_.Tap(Get("Canvas/Next"));
  h_.Step();
  EXPECT_EQ(TracingProgress::currentShape, 1);
  EXPECT_EQ(Get("Canvas/Shapes").GetChild(0).name(), "2-Number");
  EXPECT_EQ(TextOf("Canvas/Shapes/2-Number/Number"), "2");
  EXPECT_EQ(Get("Canvas/Dots").childCount(), 2);
  // Find is used because the board is expected to be absent, and it gives a null pointer then.
  EXPECT_EQ(h_.Find("Canvas/Board"), nullptr);
  h_.Tap(Get("Canvas/Previous"));
  h_.Step();
  EXPECT_EQ(TracingProgress::currentShape, 0);

  Enter(11);
  EXPECT_FALSE(Get("Canvas/Next").activeSelf());
  h_.BackKey();
  StepUntilScene("Menu");
  EXPECT_EQ(TracingProgress::currentShape, 10) << "the back key keeps the shape";
  // Puts the index at 10 again, so that the 0 below can only come from the menu button.
  Enter(11);
  h_.Tap(Get("Canvas/MenuButton"));
  StepUntilScene("Menu");
  EXPECT_EQ(TracingProgress::currentShape, 0);
}

// The press notes A's place, 0; raising it makes it the last of three, index 2; the release has to
// put it back to the noted place. Without that, each drag would reorder the siblings for good.
TEST_F(CountingSpheresTest, ADraggedObjectGetsItsSiblingPlaceBack) {
  h_.Load("Siblings", [](engine::Scene& scene) {
    auto& canvas = engine::Canvas::Create(scene);
    for (const char* name : {"A", "B", "C"}) {
      auto& child = canvas.CreateChild(name);
      child.AddComponent<engine::Image>();
    }
    canvas.GetChild(0).AddComponent<SiblingSetup>();
  });
  h_.Step();
  engine::GameObject& a = Get("Canvas/A");
  h_.Press(a);
  a.SetAsLastSibling();  // raised for drawing while dragged
  h_.Release(a);
  EXPECT_EQ(a.GetSiblingIndex(), 0);
  EXPECT_EQ(a.GetComponent<SiblingSetup>()->sibling, 0);
}

}  // namespace
}  // namespace wumblers
