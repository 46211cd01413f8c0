// Templates of scene.h (included at its end).
#pragma once

#include <vector>

namespace engine {

// Searches the scene by component type, root by root; a callback that returns true ends the walk,
// so the single search stops at its first match.
template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  for (const auto& root : roots_) {
    T* found = nullptr;
    if (detail::VisitTree(
            *root, [&](GameObject& o) { return (found = o.GetComponent<T>()) != nullptr; }, includeInactive))
      return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> found;
  for (const auto& root : roots_)
    detail::VisitTree(
        *root,
        [&](GameObject& o) {
          // An object with two matching components contributes two entries.
          for (T* t : o.GetComponents<T>()) found.push_back(t);
          return false;
        },
        includeInactive);
  return found;
}

}  // namespace engine
