// Templates (prefabs) and their copies. A prefab is a builder that makes a fresh detached
// tree each time it is copied, so references inside the tree are always its own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"

namespace engine {

class Prefab {
 public:
  using Builder = std::function<GameObjectPtr()>;
  Prefab() = default;
  explicit Prefab(Builder builder) : builder_(std::move(builder)) {}
  explicit operator bool() const { return static_cast<bool>(builder_); }
  // A fresh detached copy (not in any scene; no lifecycle calls yet).
  GameObjectPtr Build() const { return builder_ ? builder_() : nullptr; }

 private:
  Builder builder_;
};

// A copy under `parent` (null: a root of the active scene). With `worldPositionStays` the
// copy's placement in the template is taken as a world placement; otherwise as its local
// placement under `parent`. The copy joins the live scene at once: its behaviours are
// created and enabled before Instantiate returns (if it is active), and start before their
// first Update. Returns null (and logs an error) for an empty prefab.
GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr, bool worldPositionStays = false);
// A copy at a world position and rotation (degrees), under `parent`.
GameObject* Instantiate(const Prefab& prefab, Vector3 position, float rotation, GameObject* parent = nullptr);

}  // namespace engine
