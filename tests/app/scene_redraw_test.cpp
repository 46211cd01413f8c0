// The renderer paints only what changed from one frame to the next. Over a scripted minute
// of every scene of the scene list (time passing, taps, drags, the back key, wherever they
// lead), the picture so kept must equal, pixel for pixel, the scene drawn whole afresh.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/sdl/platform.h"
#include "engine/testing/harness.h"
#include "engine/ui/graphic.h"
#include "src/app/scene_list.h"
#include "src/shell/game_controller.h"

namespace {

using engine::GameObject;

// Plays each scene by a random but repeatable script and compares the picture built up frame by
// frame with a full redraw. The test body only steers: it waits, taps, drags or goes back through
// the harness, whose runtime calls the draw hook. The hook presents the scene, counts the frame
// and makes the comparison, and frames_ and mismatch_ tell the loop when to stop. Input may lead
// into another scene, so the hook checks whichever one it is handed.
constexpr int kWidth = 800;
constexpr int kHeight = 450;
constexpr int kCheckEvery = 10;  // frames (a stale pixel stays until its place is painted again)

class SceneRedrawTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    engine::Resources::ClearRoots();
    engine::Resources::AddRoot(WUMBLERS_ASSETS_DIR);
    engine::Resources::AddRoot(WUMBLERS_GENERATED_ASSETS_DIR);
    wumblers::SceneList::Install();
    // The seed and the level are global state, set here so that each scene starts alike and a
    // failure can be repeated.
    engine::Random::Seed(7);
    wumblers::GameController::Level = 1;
    engine::sdl::PlatformOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    platform_ = std::make_unique<engine::sdl::Platform>(h_.runtime(), options);
    h_.runtime().SetDrawHook([this](engine::Scene& scene) { DrawAndCheck(scene); });
  }
  void TearDown() override {
    // The hook uses platform_, so it is removed before the platform is destroyed.
    h_.runtime().SetDrawHook(nullptr);
    platform_.reset();
  }

  void DrawAndCheck(engine::Scene& scene) {
    platform_->Present(scene);
    if (++frames_ % kCheckEvery != 0 || mismatch_) return;
    // The kept picture is read before the full redraw is asked for, so the redraw cannot influence
    // it.
    engine::sdl::Pixels kept = platform_->Capture();
    engine::sdl::Pixels whole = platform_->Capture(true);
    // Equal sizes are needed here, since memcmp reads the same number of bytes from both.
    ASSERT_EQ(kept.data.size(), whole.data.size());
    if (std::memcmp(kept.data.data(), whole.data.data(), whole.data.size() * sizeof(engine::Color32)) == 0)
      return;
    for (int y = 0; y < whole.height && !mismatch_; ++y)
      for (int x = 0; x < whole.width; ++x) {
        engine::Color32 a = kept.at(x, y), b = whole.at(x, y);
        if (a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) continue;
        // Ends the outer loop, as break leaves only the inner one, and turns off later
        // comparisons, so a test reports one pixel.
        mismatch_ = true;
        ADD_FAILURE() << "stale pixel at (" << x << ", " << y << ") in \"" << scene.name() << "\" on frame "
                      << frames_ << ": kept (" << int(a.r) << "," << int(a.g) << "," << int(a.b)
                      << "), drawn afresh (" << int(b.r) << "," << int(b.g) << "," << int(b.b) << ")";
        break;
      }
  }

  // The objects a child could aim at: every active object that draws something.
  std::vector<GameObject*> Targets() {
    std::vector<GameObject*> list;
    h_.scene().Visit([&](GameObject& o) {
      if (o.activeInHierarchy() && o.GetComponent<engine::Graphic>()) list.push_back(&o);
    });
    return list;
  }

  engine::testing::Harness h_{kWidth, kHeight};
  std::unique_ptr<engine::sdl::Platform> platform_;
  long frames_ = 0;
  bool mismatch_ = false;
};

TEST_P(SceneRedrawTest, KeptPictureEqualsAFullRedrawThroughAScriptedMinute) {
  h_.Load(GetParam());
  h_.Step();
  std::mt19937 draw(11);
  // 3600 frames are a minute at 60 a second. The hook does the counting, so the last action may
  // run past the limit.
  while (frames_ < 60 * 60 && !mismatch_) {
    // Collected anew each round, because the steps before may have changed the scene and left old
    // pointers dangling.
    auto targets = Targets();
    auto pick = [&]() -> GameObject& { return *targets[draw() % targets.size()]; };
    // Of ten draws, four wait, three tap, two drag and one goes back. With no targets it waits, so
    // pick never takes a remainder by zero.
    switch (targets.empty() ? 0 : draw() % 10) {
      case 0:
      case 1:
      case 2:
      case 3:
        h_.StepSeconds(0.5);
        break;
      case 4:
      case 5:
      case 6:
        h_.Tap(pick());
        h_.Step(10);
        break;
      case 7:
      case 8: {
        GameObject& from = pick();
        h_.Drag(from, pick(), 12);
        h_.Step(5);
        break;
      }
      default:
        h_.BackKey();
        h_.Step(20);
    }
  }
  EXPECT_FALSE(mismatch_);
}

// Runs while tests are being registered, before a SetUp has installed the list, so it reads
// Scenes() directly.
std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  for (const auto& scene : wumblers::SceneList::Scenes()) names.push_back(scene.name);
  return names;
}

// The scene's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryScene, SceneRedrawTest, ::testing::ValuesIn(SceneNames()),
                         [](const auto& testInfo) { return testInfo.param; });

}  // namespace
