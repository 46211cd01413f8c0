#include "engine/core/prefab.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_internals.h"

namespace engine {
namespace {

// Places a fresh copy under `parent` (or among the active scene's roots) without lifecycle
// calls yet, so that its placement is final before its behaviours are created.
GameObjectPtr BuildAndAttach(const Prefab& prefab, GameObject* parent, bool& wasActive) {
  if (!prefab) {
    Log::Error("Instantiate: the prefab is empty");
    return nullptr;
  }
  Scene* scene = parent ? parent->scene() : SceneManager::activeScene();
  if (!parent && !scene) {
    Log::Error("Instantiate: no active scene to put the copy in");
    return nullptr;
  }
  GameObjectPtr copy = prefab.Build();
  if (!copy) {
    Log::Error("Instantiate: the prefab built nothing");
    return nullptr;
  }
  wasActive = SceneInternals::Attach(copy, parent, scene);
  return copy;
}

Vector3 SafeDivide(Vector3 a, Vector3 b) {
  auto div = [](float x, float y) { return std::fabs(y) < 1e-12f ? x : x / y; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

}  // namespace

GameObject* Instantiate(const Prefab& prefab, GameObject* parent, bool worldPositionStays) {
  bool was = false;
  GameObjectPtr copy = BuildAndAttach(prefab, parent, was);
  if (!copy) return nullptr;
  if (worldPositionStays && parent) {
    // The template's own placement is meant as a world placement.
    Vector3 position = copy->localPosition();
    float rotation = copy->localRotation();
    copy->SetLocalScale(SafeDivide(copy->localScale(), parent->lossyScale()));
    copy->SetRotation(rotation);
    copy->SetPosition(position);
  }
  SceneInternals::RefreshActivation(*copy, was);
  return copy.get();
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, float rotation, GameObject* parent) {
  bool was = false;
  GameObjectPtr copy = BuildAndAttach(prefab, parent, was);
  if (!copy) return nullptr;
  copy->SetRotation(rotation);
  copy->SetPosition(position);
  SceneInternals::RefreshActivation(*copy, was);
  return copy.get();
}

}  // namespace engine
