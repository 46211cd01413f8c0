/*
 * Checks the mapping between screen pixels, canvas units and world units. The screen has its
 * origin at the top left with y down, while canvas and world have theirs at the centre with y up.
 * The canvas is always 1080 units high in these cases and its width follows the aspect ratio; 100
 * canvas units make one world unit. Camera and Canvas::main are reached statically, so each test
 * first creates a harness, which sets the screen size they work with.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

using engine::Camera;
using engine::Canvas;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

struct ScreenCase {
  int width, height;
  Vector2 screen;
  Vector2 world;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScreenCase; without it, a failing case is shown as raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << " at " << c.screen;
}

class CameraTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CameraTest, ScreenAndWorldRoundTrip) {
  const ScreenCase& c = GetParam();
  engine::testing::Harness harness(c.width, c.height);
  // The z given here is a world depth that passes through unchanged, as the check below shows;
  // only x and y are converted.
  Vector3 world = Camera::ScreenToWorldPoint(Vector3(c.screen.x, c.screen.y, 1.0f));
  ExpectNear(world.xy(), c.world);
  EXPECT_FLOAT_EQ(world.z, 1.0f);
  // Converting the result back catches an error that only one of the two directions has.
  ExpectNear(Camera::WorldToScreenPoint(world), c.screen);
}

// 10.8 world units over the height: 100 pixels per unit at 1080 high.
INSTANTIATE_TEST_SUITE_P(Ui, CameraTest,
                         ::testing::Values(ScreenCase{1920, 1080, {960, 540}, {0, 0}},
                                           ScreenCase{1920, 1080, {0, 0}, {-9.6f, 5.4f}},
                                           ScreenCase{1920, 1080, {1920, 1080}, {9.6f, -5.4f}},
                                           ScreenCase{1920, 1080, {300, 1000}, {-6.6f, -4.6f}},
                                           ScreenCase{1440, 1080, {0, 0}, {-7.2f, 5.4f}},
                                           ScreenCase{1440, 1080, {1080, 270}, {3.6f, 2.7f}},
                                           ScreenCase{720, 540, {0, 540}, {-7.2f, -5.4f}}));

struct CanvasCase {
  int width, height;
  float canvasWidth;
  float unitsPerPixel;
};

void PrintTo(const CanvasCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class CanvasSizeTest : public ::testing::TestWithParam<CanvasCase> {};

TEST_P(CanvasSizeTest, WidthFollowsTheAspectRatio) {
  const CanvasCase& c = GetParam();
  engine::testing::Harness harness(c.width, c.height);
  harness.Load("Canvas", [](engine::Scene& scene) { Canvas::Create(scene); });
  Canvas* canvas = Canvas::main();
  ASSERT_NE(canvas, nullptr);
  // The width gets a looser tolerance because the expected 2337.23 is itself rounded.
  EXPECT_NEAR(canvas->gameObject().size().x, c.canvasWidth, 1e-2f);
  EXPECT_FLOAT_EQ(canvas->gameObject().size().y, 1080.0f);
  EXPECT_FLOAT_EQ(canvas->unitsPerPixel(), c.unitsPerPixel);
}

// Units per pixel are 1080 / height: for 1024 x 768 that is 1.40625, and 1024 * 1.40625 gives a
// width of 1440.
INSTANTIATE_TEST_SUITE_P(Ui, CanvasSizeTest,
                         ::testing::Values(CanvasCase{1920, 1080, 1920, 1}, CanvasCase{1440, 1080, 1440, 1},
                                           CanvasCase{2400, 1080, 2400, 1},
                                           CanvasCase{1024, 768, 1440, 1.40625f},
                                           CanvasCase{2532, 1170, 2337.23f, 1080.0f / 1170.0f}));

TEST(Canvas, FitToScreenResizesAndCanvasUnitsAreHundredthsOfWorldUnits) {
  engine::testing::Harness harness;
  harness.Load("Canvas", [](engine::Scene& scene) {
    GameObject& canvas = Canvas::Create(scene);
    canvas.CreateChild("Item").SetLocalPosition({-300, 95, 0});
  });
  GameObject& item = *harness.Find("Canvas/Item");
  // The item sits directly under the canvas, so its world position is its local one divided by
  // 100.
  ExpectNear(item.position().xy(), {-3.0f, 0.95f});
  Canvas::main()->FitToScreen({1440, 1080});
  EXPECT_FLOAT_EQ(Canvas::main()->gameObject().size().x, 1440.0f);
  Canvas::main()->FitToScreen({0, 0});  // a minimised window keeps the last size
  EXPECT_FLOAT_EQ(Canvas::main()->gameObject().size().x, 1440.0f);
}

TEST(Canvas, EdgeAnchoredItemsFollowTheScreenWidth) {
  engine::testing::Harness harness(1440, 1080);
  harness.Load("Canvas", [](engine::Scene& scene) {
    GameObject& canvas = Canvas::Create(scene);
    GameObject& menu = canvas.CreateChild("Menu");
    // Anchor and pivot {0, 1} both mean the top left corner. With no offset set, the object's
    // position is that corner of the canvas.
    menu.SetAnchors({0, 1});
    menu.SetPivot({0, 1});
    menu.SetSizeDelta({100, 100});
  });
  GameObject& menu = *harness.Find("Canvas/Menu");
  ExpectNear(Camera::WorldToScreenPoint(menu.position()), {0, 0});
  Canvas::main()->FitToScreen({1920, 1080});
  // The anchor is worked out again from the new size: the left edge moves from -7.2 to -9.6 (half
  // of 1920, over 100), while the top stays at 5.4.
  ExpectNear(menu.position().xy(), {-9.6f, 5.4f});
}

TEST(ScreenPointToLocalPointInRectangle, ConvertsThroughTheObjectsTransform) {
  engine::testing::Harness harness;
  harness.Load("Pad", [](engine::Scene& scene) {
    GameObject& canvas = Canvas::Create(scene);
    GameObject& pad = canvas.CreateChild("Pad");
    pad.SetLocalPosition({200, 100, 0});
    pad.SetSizeDelta({400, 200});
    GameObject& scaled = pad.CreateChild("Scaled");
    scaled.SetLocalScale({2, 2, 1});
    scaled.SetLocalRotation(90);
    GameObject& flat = canvas.CreateChild("Flat");
    // A zero scale flattens the object to a line, so its transform has no inverse and no local
    // point can be given.
    flat.SetLocalScale({0, 1, 1});
  });
  Vector2 local;
  // Canvas point (250, 150) is 1210, 390 on the screen.
  ASSERT_TRUE(engine::ScreenPointToLocalPointInRectangle(*harness.Find("Pad"), {1210, 390}, local));
  // The pad's centre is at (200, 100), so (250, 150) lies 50 to the right of it and 50 above.
  ExpectNear(local, {50, 50});
  ASSERT_TRUE(engine::ScreenPointToLocalPointInRectangle(*harness.Find("Scaled"), {1210, 390}, local));
  // Undoing the quarter turn takes (50, 50) to (50, -50), and undoing the scale of 2 halves that
  // to (25, -25). The parent's offset has to be removed before either step.
  ExpectNear(local, {25, -25});
  EXPECT_FALSE(engine::ScreenPointToLocalPointInRectangle(*harness.Find("Flat"), {1210, 390}, local));
}

}  // namespace
