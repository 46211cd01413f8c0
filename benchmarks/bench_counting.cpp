// Counting's biggest question, 999 pictures (nine full hundreds and a hundred of 99): how long
// the controller takes to build it, and how long SDL's software renderer takes to draw one
// frame of it at 1920 × 1080 (the drawing alone, without reading the pixels back).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/sdl/scene_renderer.h"
#include "engine/testing/harness.h"
#include "src/activities/drills/counting/counting_setup.h"
#include "src/app/scene_list.h"
#include "src/shell/game_controller.h"

namespace {

using wumblers::CountingSetup;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Counting at level 1 with one question of 999 pictures, built and laid out.
CountingSetup& EnterWith999(engine::testing::Harness& harness) {
  engine::Resources::ClearRoots();
  engine::Resources::AddRoot(WUMBLERS_ASSETS_DIR);
  engine::Resources::AddRoot(WUMBLERS_GENERATED_ASSETS_DIR);
  wumblers::SceneList::Install();
  wumblers::GameController::Level = 1;
  CountingSetup::quest_no = 1;
  harness.Load("Counting");
  CountingSetup& setup = *engine::FindObjectOfType<CountingSetup>();
  setup.query = {{"999", "", ""}};
  harness.Step(2);
  return setup;
}

void BM_BuildQuestionOf999(benchmark::State& state) {
  engine::testing::Harness harness(kWidth, kHeight);
  CountingSetup& setup = EnterWith999(harness);
  for (auto _ : state) {
    state.PauseTiming();
    setup.DestroyAllChilds();
    harness.Step();  // the last question's pictures are gone
    state.ResumeTiming();
    setup.BuildLevel(0);
  }
  int objects = 0;
  harness.scene().Visit([&objects](engine::GameObject&) { ++objects; });
  state.counters["pictures"] = CountingSetup::total;
  state.counters["objects"] = objects;
}
BENCHMARK(BM_BuildQuestionOf999)->Unit(benchmark::kMillisecond);

void BM_DrawQuestionOf999(benchmark::State& state) {
  SDL_Init(0);
  IMG_Init(IMG_INIT_PNG);
  TTF_Init();
  engine::testing::Harness harness(kWidth, kHeight);
  EnterWith999(harness);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    engine::sdl::SceneRenderer draw(renderer);
    // Sprites and labels are rasterised on first use and when their size settles.
    for (int i = 0; i < 5; ++i) draw.Draw(harness.scene(), {kWidth, kHeight});
    for (auto _ : state) draw.Draw(harness.scene(), {kWidth, kHeight});
    state.counters["cachedMB"] = static_cast<double>(draw.cachedBytes()) / (1 << 20);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
}
BENCHMARK(BM_DrawQuestionOf999)->Unit(benchmark::kMillisecond);

}  // namespace
