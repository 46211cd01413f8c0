// Templates of game_object.h (included at its end).
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
// Pre-order walk from `root` (included) until `f` returns true; returns whether it did.
// Without includeInactive, objects not active in the hierarchy (and their subtrees) are skipped.
bool VisitTree(const GameObject& root, const std::function<bool(GameObject&)>& f, bool includeInactive);
// The same over every root of the active scene (false when there is none).
bool VisitActiveScene(const std::function<bool(GameObject&)>& f, bool includeInactive);
}  // namespace detail

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto component = std::make_shared<T>(std::forward<Args>(args)...);
  T& result = *component;
  AttachComponent(std::move(component));
  return result;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
  return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (!includeInactive && !o->activeInHierarchy()) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  detail::VisitTree(
      *this, [&](GameObject& o) { return (found = o.GetComponent<T>()) != nullptr; }, includeInactive);
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  detail::VisitTree(
      *this,
      [&](GameObject& o) {
        for (T* t : o.GetComponents<T>()) found.push_back(t);
        return false;
      },
      includeInactive);
  return found;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  detail::VisitActiveScene([&](GameObject& o) { return (found = o.GetComponent<T>()) != nullptr; },
                           includeInactive);
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> found;
  detail::VisitActiveScene(
      [&](GameObject& o) {
        for (T* t : o.GetComponents<T>()) found.push_back(t);
        return false;
      },
      includeInactive);
  return found;
}

}  // namespace engine
