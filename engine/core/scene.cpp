/*
 * Holds a scene's root objects and offers placing, searching and walking over their trees. Adding
 * goes through SceneInternals, which links the object and then passes on a change of its activity.
 * Destruction unloads first, so OnDisable and OnDestroy run while the roots are still in place.
 */
#include "engine/core/scene.h"

#include "engine/core/scene_internals.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  SceneInternals::Unload(*this);
  for (auto& root : roots_) root->scene_ = nullptr;
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  return Add(GameObject::Create(std::move(name)), parent);
}

GameObject& Scene::Add(GameObjectPtr object, GameObject* parent) {
  if (parent) return parent->AddChild(std::move(object));
  // Attach reports whether the object was active in a live scene before the move;
  // RefreshActivation compares that with the state after it.
  bool was = SceneInternals::Attach(object, nullptr, this);
  SceneInternals::RefreshActivation(*object, was);
  return *object;
}

GameObject* Scene::Find(std::string_view name, bool includeInactive) const {
  // "a/b/c": a root named a, then a path of child names.
  if (auto slash = name.find('/'); slash != std::string_view::npos) {
    auto rootName = name.substr(0, slash);
    for (const auto& root : roots_) {
      if (root->name() != rootName || (!includeInactive && !root->activeSelf())) continue;
      // Root names may repeat: for "a/b", a first root a without a child b is passed over and the
      // next a is tried.
      if (GameObject* found = root->FindChild(name.substr(slash + 1), includeInactive)) return found;
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  for (const auto& root : roots_) {
    if (detail::VisitTree(
            *root, [&](GameObject& o) { return (found = (o.name() == name ? &o : nullptr)) != nullptr; },
            includeInactive))
      return found;
  }
  return nullptr;
}

// A direct walk (no wrapping callable): every module visits the scene each frame.
static void VisitObject(GameObject& o, const std::function<void(GameObject&)>& f, bool includeInactive) {
  f(o);
  const auto& children = o.children();
  // Indexed, with the size read again each round, because f may add children and reallocate the
  // vector.
  for (std::size_t i = 0; i < children.size(); ++i) {
    // Kept alive should `f` remove it.
    GameObjectPtr child = children[i];  // NOLINT(performance-unnecessary-copy-initialization)
    if (includeInactive || child->activeSelf()) VisitObject(*child, f, includeInactive);
  }
}

void Scene::Visit(const std::function<void(GameObject&)>& f, bool includeInactive) const {
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    GameObjectPtr root = roots_[i];
    if (includeInactive || root->activeSelf()) VisitObject(*root, f, includeInactive);
  }
}

}  // namespace engine
