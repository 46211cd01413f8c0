// Trigger contacts over many objects, with the mix of the frame benchmark: one object in 20
// carries a trigger area, one in 100 a moving body (a fifth of the areas), laid out in
// columns of 49 objects; the moving ones slide a little every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics2d/box_trigger.h"
#include "engine/testing/harness.h"

namespace {

using engine::GameObject;

std::vector<GameObject*> BuildAreas(engine::Scene& scene, int objects) {
  std::vector<GameObject*> moving;
  auto& canvas = scene.CreateObject("Canvas");
  canvas.SetLocalScale({0.01f, 0.01f, 1.0f});
  GameObject* group = nullptr;
  for (int made = 0; made < objects - 1; ++made) {
    if (made % 49 == 0) {
      group = &canvas.CreateChild("group" + std::to_string(made / 49));
      group->SetLocalPosition({-900.0f + 45.0f * (made / 49), 0.0f, 0.0f});
    }
    auto& o = group->CreateChild("item");
    o.SetLocalPosition({0.0f, -500.0f + 20.0f * (made % 49), 0.0f});
    if (made % 20 == 5) o.AddComponent<engine::BoxTrigger>();
    if (made % 100 == 5) {
      o.AddComponent<engine::MovingBody>();
      moving.push_back(&o);
    }
  }
  return moving;
}

void BM_TriggerContacts(benchmark::State& state) {
  engine::testing::Harness harness;
  std::vector<GameObject*> moving;
  harness.Load("Areas", [&](engine::Scene& s) { moving = BuildAreas(s, static_cast<int>(state.range(0))); });
  harness.Step(2);
  float phase = 0.0f;
  for (auto _ : state) {
    phase += 1.0f / 60.0f;
    for (GameObject* o : moving) {
      auto p = o->localPosition();
      o->SetLocalPosition({p.x + std::sin(phase) * 2.0f, p.y, p.z});
    }
    engine::Physics2D::StepContacts(harness.scene());
  }
}
BENCHMARK(BM_TriggerContacts)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

}  // namespace
