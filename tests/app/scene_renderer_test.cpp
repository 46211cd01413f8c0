// The SDL renderer draws a small fixture scene off-screen; the pixels show each kind of
// graphic where it belongs.
#include "engine/sdl/scene_renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/sdl/platform.h"
#include "engine/sdl/sprite_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace {

using engine::Color;
using engine::Color32;

// 400 × 216 pixels: 5 canvas units per pixel, the canvas spans x -1000..1000, y -540..540.
constexpr int kWidth = 400;
constexpr int kHeight = 216;

// Canvas x 0 falls on column 200 and -800 on column 40, since 200 - 160 = 40. An x of 1000 gives
// 400, one past the last column, so probes must stay left of it.
int PixelX(float canvasX) { return static_cast<int>(kWidth / 2 + canvasX / 5.0f); }
// Canvas y grows upwards but rows grow downwards, hence the minus: y 40 gives row 108 - 8 = 100.
// The bottom edge, -540, gives 216, which is already outside the picture.
int PixelY(float canvasY) { return static_cast<int>(kHeight / 2 - canvasY / 5.0f); }

std::shared_ptr<engine::Sprite> Fixture(const std::string& file) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = file;
  // Nothing here checks that the file exists, so a made-up name passes through and fails only
  // where the sprite is used. The missing-file test relies on that.
  sprite->file = std::string(WUMBLERS_TEST_FIXTURES) + "/" + file;
  return sprite;
}

// A green triangle pointing up, 100 units wide and high, around the object's pivot.
class Triangle : public engine::MeshGraphic {
 protected:
  // The corners are offsets from the pivot in canvas units, so the object's position moves the
  // whole triangle. All three carry the same colour, which leaves the fill flat and lets one probe
  // stand for the inside.
  void OnPopulateMesh(engine::Mesh& mesh) override {
    Color32 green{0, 200, 0, 255};
    mesh.AddVertex({-50, -50, 0}, green, {0, 0});
    mesh.AddVertex({50, -50, 0}, green, {1, 0});
    mesh.AddVertex({0, 50, 0}, green, {0.5f, 1});
    mesh.AddTriangle(0, 1, 2);
  }
};

// Returns the new object so that a caller can add its component in the same expression. Sizes are
// in canvas units: 100 by 100 becomes 20 by 20 pixels.
engine::GameObject& Place(engine::GameObject& canvas, const char* name, float x, float y, float w, float h) {
  auto& o = canvas.CreateChild(name);
  o.SetLocalPosition({x, y, 0});
  o.SetSizeDelta({w, h});
  return o;
}

void BuildFixture(engine::Scene& scene) {
  auto& canvas = engine::Canvas::Create(scene);
  Place(canvas, "Red", -800, 0, 100, 100).AddComponent<engine::Image>().SetSprite(Fixture("red_square.svg"));

  auto& tinted = Place(canvas, "Tinted", -500, 0, 100, 100).AddComponent<engine::Image>();
  tinted.SetSprite(Fixture("white_square.svg"));
  tinted.SetColor(Color(0, 0, 1, 0.5f));

  Place(canvas, "Png", -200, 0, 100, 100).AddComponent<engine::Image>().SetSprite(Fixture("green.png"));

  auto& label = Place(canvas, "Label", 200, 0, 300, 200).AddComponent<engine::Text>();
  label.SetText("Hi");
  label.fontSize = 120;
  label.SetColor(Color::black());

  Place(canvas, "Mesh", 600, 0, 100, 100).AddComponent<Triangle>();

  // A tall thin bar turned a quarter round lies flat.
  auto& bar = Place(canvas, "Bar", 850, 0, 30, 150);
  bar.SetLocalRotation(90);
  bar.AddComponent<engine::Image>().SetSprite(Fixture("red_square.svg"));

  // A picture mostly transparent, its red patch in the top right corner: kept as the patch
  // alone, it still lands where the whole picture puts it, drawn plainly, mirrored, turned
  // half round and half filled.
  const float patchY = -330;
  Place(canvas, "Patch", -700, patchY, 200, 200)
      .AddComponent<engine::Image>()
      .SetSprite(Fixture("corner_patch.svg"));
  auto& mirrored = Place(canvas, "Mirrored", -300, patchY, 200, 200);
  mirrored.SetLocalScale({-1, 1, 1});
  mirrored.AddComponent<engine::Image>().SetSprite(Fixture("corner_patch.svg"));
  auto& turned = Place(canvas, "Turned", 100, patchY, 200, 200);
  turned.SetLocalRotation(180);
  turned.AddComponent<engine::Image>().SetSprite(Fixture("corner_patch.svg"));
  auto& filled = Place(canvas, "Filled", 500, patchY, 200, 200).AddComponent<engine::Image>();
  filled.SetSprite(Fixture("corner_patch.svg"));
  filled.fillAmount = 0.7f;

  // A plain coloured panel (no sprite), switched off: nothing of it may show.
  auto& hidden = Place(canvas, "Hidden", 0, 400, 200, 100);
  hidden.AddComponent<engine::Image>().SetColor(Color::black());
  hidden.SetActive(false);
}

// The parameter is the count of frames drawn before the picture is read: a sprite drawn at
// one size for a few frames gets an exact-size texture, before that a rounded-up one.
class SceneRendererTest : public ::testing::TestWithParam<int> {
 protected:
  // The platform is attached to the runtime before the scene is loaded and stepped. The captures
  // inside the loop are thrown away, and only the last one is kept for the tests to read.
  void SetUp() override {
    engine::sdl::PlatformOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    platform_ = std::make_unique<engine::sdl::Platform>(runtime_, options);
    engine::SceneManager::SetSceneList({{"Fixture", BuildFixture}});
    engine::SceneManager::LoadScene("Fixture");
    for (int i = 0; i < GetParam(); ++i) {
      runtime_.Frame(1.0 / 60.0);
      platform_->Capture();
    }
    pixels_ = platform_->Capture();
    // A fatal failure in SetUp keeps the test body from running, so no probe indexes a picture of
    // the wrong size.
    ASSERT_EQ(pixels_.width, kWidth);
    ASSERT_EQ(pixels_.height, kHeight);
  }
  // The platform was built on runtime_, so it is released while the runtime still exists. The
  // member order would give the same result at destruction and should stay as it is.
  void TearDown() override { platform_.reset(); }

  // Reads the picture taken in SetUp. A test that draws another frame must read its own capture
  // instead.
  Color32 At(float canvasX, float canvasY) const { return pixels_.at(PixelX(canvasX), PixelY(canvasY)); }

  engine::Runtime runtime_;
  std::unique_ptr<engine::sdl::Platform> platform_;
  engine::sdl::Pixels pixels_;
};

::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 10) {
  // The channels are compared as ints, so a difference below zero does not wrap. A difference of
  // exactly the tolerance passes: with 10, a channel of 245 matches 255 and 244 does not. Alpha is
  // not compared.
  auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ") expected ("
           << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ")";
  return ::testing::AssertionSuccess();
}

// Taken from the renderer, so the expectations follow if the background colour changes.
const Color32 kBackground = Color32::From(engine::sdl::SceneRenderer::kBackground);
const Color32 kRed{255, 0, 0, 255};
const Color32 kGreen{0, 200, 0, 255};

TEST_P(SceneRendererTest, SvgImageCoversItsRectangleOnly) {
  EXPECT_TRUE(Near(At(-800, 0), kRed));
  // The square reaches 50 units from its centre. A probe 40 out lies two pixels inside the edge
  // and one 70 out lies four pixels outside, which keeps both clear of edge smoothing.
  EXPECT_TRUE(Near(At(-800 + 40, 40), kRed));
  EXPECT_TRUE(Near(At(-800 + 70, 0), kBackground));
  EXPECT_TRUE(Near(At(-800, 70), kBackground));
}

TEST_P(SceneRendererTest, TintMultipliesColourAndAlphaBlends) {
  // Half of source (0, 0, 255) plus half of the background. The blue sum is worked out as an int,
  // so 255 plus the background does not overflow before it is halved.
  Color32 expected{static_cast<std::uint8_t>(kBackground.r / 2), static_cast<std::uint8_t>(kBackground.g / 2),
                   static_cast<std::uint8_t>((255 + kBackground.b) / 2), 255};
  EXPECT_TRUE(Near(At(-500, 0), expected));
}

TEST_P(SceneRendererTest, PngImageIsDrawn) { EXPECT_TRUE(Near(At(-200, 0), kGreen)); }

TEST_P(SceneRendererTest, TextLabelIsDrawnInsideItsRectangle) {
  int dark = 0, darkOutside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Color32 c = pixels_.at(x, y);
      // All three channels must be low for a pixel to count as black. The red, green and blue
      // graphics each have one high channel and drop out, as do the paler edges of the letters.
      if (c.r > 90 || c.g > 90 || c.b > 90) continue;
      // The label spans columns 210 to 270 and rows 88 to 128. The upper canvas edge gives the
      // smaller row, so y 100 is the lower bound here.
      bool inside = x >= PixelX(50) && x <= PixelX(350) && y >= PixelY(100) && y <= PixelY(-100);
      (inside ? dark : darkOutside)++;
    }
  EXPECT_GT(dark, 40);
  EXPECT_EQ(darkOutside, 0);  // the hidden black panel draws nothing either
}

TEST_P(SceneRendererTest, MeshIsFilledWithItsVertexColours) {
  // At 20 below the centre the triangle is 70 units wide, so this probe is well inside. At 45
  // above it is only 5 wide, so the side probes below would turn green only if the whole rectangle
  // were filled.
  EXPECT_TRUE(Near(At(600, -20), kGreen));
  EXPECT_TRUE(Near(At(600 - 45, 45), kBackground));  // beside the tip, outside the triangle
  EXPECT_TRUE(Near(At(600 + 45, 45), kBackground));
}

TEST_P(SceneRendererTest, RotationTurnsTheImage) {
  EXPECT_TRUE(Near(At(850 + 60, 0), kRed));
  EXPECT_TRUE(Near(At(850 - 60, 0), kRed));
  EXPECT_TRUE(Near(At(850, 50), kBackground));
}

TEST_P(SceneRendererTest, TransparentMarginsCutOffLeaveThePictureInPlace) {
  // Each picture's centre, where its red patch should be, and where it should not.
  struct Case {
    const char* name;
    float x;
    engine::Vector2 red;
    std::vector<engine::Vector2> clear;
  };
  const std::vector<Case> cases = {
      {"plain", -700, {50, 50}, {{-50, 50}, {-50, -50}, {50, -50}, {95, 95}}},
      {"mirrored", -300, {-50, 50}, {{50, 50}, {-50, -50}, {50, -50}}},
      {"turned", 100, {-50, -50}, {{50, 50}, {-50, 50}, {50, -50}}},
      {"filled to 70 %", 500, {30, 50}, {{60, 50}, {-50, 50}, {50, -50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Near(At(c.x + c.red.x, -330 + c.red.y), kRed));
    for (engine::Vector2 clear : c.clear) EXPECT_TRUE(Near(At(c.x + clear.x, -330 + clear.y), kBackground));
  }
}

TEST_P(SceneRendererTest, MissingSpriteFileDrawsNothingAndTheFrameGoesOn) {
  auto* scene = engine::SceneManager::activeScene();
  ASSERT_NE(scene, nullptr);
  auto* red = scene->Find("Red");
  ASSERT_NE(red, nullptr);
  // Swaps the sprite on an object that has already been drawn, so red left on the screen would
  // mean the old picture was still in use. The new frame and capture are needed because pixels_
  // still holds the earlier one.
  red->GetComponent<engine::Image>()->SetSprite(Fixture("no_such_file.svg"));
  runtime_.Frame(1.0 / 60.0);
  auto pixels = platform_->Capture();
  EXPECT_TRUE(Near(pixels.at(PixelX(-800), PixelY(0)), kBackground));
  // A neighbour that is still green shows that the failed sprite did not stop the rest of the
  // scene from being drawn.
  EXPECT_TRUE(Near(pixels.at(PixelX(-200), PixelY(0)), kGreen));
}

// Each test runs twice, once on either side of the switch to exact-size textures, and must pass
// with the same expectations.
INSTANTIATE_TEST_SUITE_P(FramesDrawn, SceneRendererTest, ::testing::Values(1, 5));

// A mascot that squashes and stretches through thirty sizes, round after round, holds a few
// exact rasters of itself and a few rounded ones, not thirty.
TEST(SpriteCacheTest, AMotionThroughManySizesKeepsAFewRastersOfIt) {
  ASSERT_EQ(SDL_Init(0), 0);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  {
    engine::sdl::SpriteCache cache(renderer, 256u << 20);
    auto sprite = Fixture("red_square.svg");
    for (int round = 0; round < 3; ++round)
      for (int side = 370; side < 400; ++side) {
        cache.NextFrame();
        const float s = static_cast<float>(side);
        EXPECT_TRUE(cache.Texture(*sprite, {s, s}, false));                     // changing
        EXPECT_TRUE(cache.Texture(*sprite, {s + 0.2f, s - 0.2f}, true, true));  // held a moment
      }
    EXPECT_LT(cache.bytes(), std::size_t{8} * 400 * 400 * 4);
    // A large panel that grows into place is drawn from a raster of the size it settles at.
    auto panel = Fixture("white_square.svg");
    for (int side = 600; side < 900; side += 10) cache.Texture(*panel, {float(side), float(side)}, false);
    EXPECT_EQ(cache.Texture(*panel, {900, 900}, true, true).width, 900);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
