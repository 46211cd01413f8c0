// The cost of one frame of a busy scene: 2,000 objects under a canvas, 200 behaviours
// stepping every frame, 100 trigger areas (20 of them moving) and 20 running routines.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics2d/box_trigger.h"
#include "engine/testing/harness.h"

namespace {

using engine::GameObject;
using engine::Scene;

// Moves its object a little every frame, as dragged pieces and animations do.
class Wobbler : public engine::Behaviour {
 public:
  float phase = 0.0f;
  void Update() override {
    phase += engine::Time::deltaTime();
    auto p = gameObject().localPosition();
    gameObject().SetLocalPosition({p.x + std::sin(phase) * 0.5f, p.y, p.z});
  }
  void LateUpdate() override { last = gameObject().position(); }
  engine::Vector3 last;
};

// A routine that pauses, then waits a frame, forever (like a voice queue or a cookie paw).
class Pacer : public engine::Behaviour {
 public:
  int ticks = 0;
  void Start() override { StartRoutine(Loop()); }
  engine::Routine Loop() {
    for (;;) {
      co_await engine::WaitForSeconds(0.1f);
      ++ticks;
      co_await engine::NextFrame();
    }
  }
};

void BuildBusyScene(Scene& scene) {
  auto& canvas = scene.CreateObject("Canvas");
  canvas.SetLocalScale({0.01f, 0.01f, 1.0f});
  canvas.SetSizeDelta({1920.0f, 1080.0f});
  // The canvas, 40 groups and 1,959 items: 2,000 objects.
  constexpr int kGroups = 40;
  constexpr int kItems = 1959;
  for (int made = 0, g = 0; g < kGroups; ++g) {
    auto& group = canvas.CreateChild("group" + std::to_string(g));
    group.SetLocalPosition({-900.0f + 45.0f * g, 0.0f, 0.0f});
    for (int i = 0; i < 49 && made < kItems; ++i, ++made) {
      auto& o = group.CreateChild("item" + std::to_string(i));
      o.SetLocalPosition({0.0f, -500.0f + 20.0f * i, 0.0f});
      if (made % 10 == 0 || made % 490 == 1) o.AddComponent<Wobbler>();              // 200 behaviours
      if (made % 20 == 5 || made % 980 == 15) o.AddComponent<engine::BoxTrigger>();  // 100 areas
      if (made % 100 == 5) o.AddComponent<engine::MovingBody>();                     // 20 of them moving
      if (made % 98 == 7) o.AddComponent<Pacer>();                                   // 20 routines
    }
  }
}

void BM_Frame(benchmark::State& state) {
  engine::testing::Harness harness;
  harness.Load("Busy", BuildBusyScene);
  harness.Step(2);  // everything created and started
  for (auto _ : state) harness.Step();
  int objects = 0;
  harness.scene().Visit([&objects](GameObject&) { ++objects; });
  state.counters["objects"] = objects;
  state.counters["steppers"] = static_cast<double>(engine::FindObjectsOfType<Wobbler>().size());
  state.counters["triggers"] = static_cast<double>(engine::FindObjectsOfType<engine::BoxTrigger>().size());
  int routines = 0;
  for (auto* p : engine::FindObjectsOfType<Pacer>()) routines += p->runningRoutineCount();
  state.counters["routines"] = routines;
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
