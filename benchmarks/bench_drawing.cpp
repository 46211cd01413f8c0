// The cost of drawing with SDL's software renderer (no GPU) and of building the menu:
// building the menu scene, its first frame drawn from nothing (every picture and text
// rasterised), and one frame of the animated menu and of Cookies at two screen sizes.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/sdl/platform.h"
#include "engine/testing/harness.h"
#include "src/app/scene_list.h"
#include "src/shell/game_controller.h"

namespace {

using engine::testing::Harness;

void UseAppAssets() {
  engine::Resources::ClearRoots();
  engine::Resources::AddRoot(WUMBLERS_ASSETS_DIR);
  engine::Resources::AddRoot(WUMBLERS_GENERATED_ASSETS_DIR);
  wumblers::SceneList::Install();
  wumblers::GameController::Level = 1;
}

std::unique_ptr<engine::sdl::Platform> Offscreen(Harness& harness, int width, int height) {
  engine::sdl::PlatformOptions options;
  options.headless = true;
  options.width = width;
  options.height = height;
  return std::make_unique<engine::sdl::Platform>(harness.runtime(), options);
}

// Loading the menu and its first frame, without drawing: the objects made and started, every
// resource read afresh as at start-up.
void BM_MenuSceneBuild(benchmark::State& state) {
  UseAppAssets();
  Harness harness;
  for (auto _ : state) {
    engine::Resources::ClearCache();
    harness.Load("Menu");
    harness.Step();
  }
}
BENCHMARK(BM_MenuSceneBuild)->Unit(benchmark::kMillisecond);

// The first picture of the menu by a fresh renderer: every sprite and text rasterised.
void BM_MenuFirstFrame(benchmark::State& state) {
  UseAppAssets();
  Harness harness;
  harness.Load("Menu");
  harness.Step();
  int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    auto platform = Offscreen(harness, width, height);
    state.ResumeTiming();
    platform->Present(harness.scene());
    state.PauseTiming();
    platform.reset();
    state.ResumeTiming();
  }
}
// Wall time: new pictures are rasterised on several threads.
BENCHMARK(BM_MenuFirstFrame)
    ->Args({1280, 800})
    ->Args({1920, 1080})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// One frame (runtime and drawing) of a running scene, after its first two seconds.
void SceneFrame(benchmark::State& state, const char* scene) {
  UseAppAssets();
  Harness harness;
  auto platform = Offscreen(harness, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  harness.runtime().SetDrawHook([&](engine::Scene& s) { platform->Present(s); });
  harness.Load(scene);
  harness.StepSeconds(2.0);
  long before = platform->presentedFrames();
  for (auto _ : state) harness.Step();
  state.counters["drawn"] =
      benchmark::Counter(static_cast<double>(platform->presentedFrames() - before) / state.iterations());
  harness.runtime().SetDrawHook(nullptr);
}

void BM_MenuFrame(benchmark::State& state) { SceneFrame(state, "Menu"); }
void BM_CookiesFrame(benchmark::State& state) { SceneFrame(state, "Cookies"); }
BENCHMARK(BM_MenuFrame)->Args({1280, 800})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CookiesFrame)->Args({1280, 800})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
