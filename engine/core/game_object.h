// Objects of a scene: a tree of named, tagged objects, each with a transform, a UI
// rectangle and components.
//
// Placement. Every object has a local position (x, y, z), a rotation about z in degrees and
// a scale. Its rectangle (size, pivot, anchors) is in its own local units; the local
// position places its pivot relative to the anchor point inside the parent's rectangle
// (with the default anchors and pivots of (0.5, 0.5) that is the parent's pivot, as for
// plain transforms). Anchors that differ (anchorMin != anchorMax) stretch the rectangle:
// its size is then `sizeDelta` plus that share of the parent's size. The canvas object
// carries the canvas scale (0.01: 100 canvas units per world unit), so world positions and
// canvas positions live in one space.
//
// Lifecycle (see runtime.h for the frame order). A behaviour is "created" (OnCreate) the
// first time its object is active in the hierarchy of a live scene, then "enabled"
// (OnEnable) on every activation, "started" (Start) once just before its first frame step,
// "disabled" (OnDisable) on every deactivation, "destroyed" (OnDestroy) once. Objects that
// are built before their scene is live, or inside a prefab's builder, receive these calls
// when they join the live, active tree. Destroy is deferred to the end of the frame: until
// then the object still counts as a child of its parent.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Component;
class GameObject;
class Scene;

using GameObjectPtr = std::shared_ptr<GameObject>;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  // A detached object, not yet in any scene (prefab builders and scene builders use it).
  static GameObjectPtr Create(std::string name = "GameObject");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // --- identity ---
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // The scene the object belongs to, or null while detached.
  Scene* scene() const;

  // --- activation ---
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool isDestroyed() const { return destroyPending_; }

  // --- hierarchy ---
  GameObject* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  // The child at `index`; throws std::out_of_range beyond the list.
  GameObject& GetChild(int index) const;
  const std::vector<GameObjectPtr>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // Re-parents this object (null: to the scene's roots). With `worldPositionStays` the world
  // position, rotation and scale are kept; otherwise the local placement is kept.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  // Adds a detached object (or moves an attached one) as the last child, keeping its local placement.
  GameObject& AddChild(GameObjectPtr child);
  // Creates a new child with local placement at the origin.
  GameObject& CreateChild(std::string name);
  // The first descendant (depth first) with this name, or a "a/b/c" path of child names.
  GameObject* FindChild(std::string_view nameOrPath, bool includeInactive = true) const;
  bool IsChildOf(const GameObject& ancestor) const;

  // --- transform ---
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  float localRotation() const { return localRotation_; }  // degrees about z
  void SetLocalRotation(float degrees);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);
  Vector3 position() const;  // world
  void SetPosition(Vector3 world);
  float rotation() const;  // world degrees
  void SetRotation(float worldDegrees);
  Vector3 lossyScale() const;
  // Local (pivot-origin) space to world space, through every parent.
  Matrix2D localToWorld() const;
  Matrix2D worldToLocal() const { return localToWorld().Inverse(); }
  Vector2 TransformPoint(Vector2 local) const { return localToWorld().MultiplyPoint(local); }
  Vector2 InverseTransformPoint(Vector2 world) const { return worldToLocal().MultiplyPoint(world); }

  // --- rectangle ---
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 size);
  // Width and height of the rectangle (sizeDelta, plus the stretched share of the parent's).
  Vector2 size() const;
  void SetSize(Vector2 size) { SetSizeDelta(size); }
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 pivot);
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchors(Vector2 min, Vector2 max);
  void SetAnchors(Vector2 both) { SetAnchors(both, both); }
  // Fills the parent's rectangle (anchors 0..1, no extra size, at the anchor point).
  void Stretch();
  // The rectangle in local units, pivot at the origin: (-pivot * size, size).
  Rect rect() const;
  // The corners of the rectangle in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector2 corners[4]) const;

  // --- components ---
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // On this object or an ancestor (the nearest first).
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  // On this object or a descendant, depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // --- engine internals, used by scenes and the runtime ---
  void AttachComponent(std::shared_ptr<Component> component);
  void MarkDestroyed();
  void Visit(const std::function<void(GameObject&)>& f, bool includeInactive = true);  // pre-order

 private:
  explicit GameObject(std::string name);
  friend class Scene;
  friend class SceneInternals;

  void PropagateActivation(bool becameActive);
  void DetachFromParent();
  Vector2 AnchorOffsetInParent() const;

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  bool destroyed_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on every object of a scene's tree
  std::vector<GameObjectPtr> children_;
  std::vector<std::shared_ptr<Component>> components_;

  Vector3 localPosition_;
  float localRotation_ = 0.0f;
  Vector3 localScale_ = Vector3::one();
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
};

// A part of an object. Plain components (images, labels, trigger areas) have no lifecycle
// calls of their own; behaviours (behaviour.h) do.
class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;
  GameObject& gameObject() const { return *gameObject_; }
  const std::string& name() const { return gameObject_->name(); }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }
  // Shorthands for the component's object.
  template <class T>
  T* GetComponent() const {
    return gameObject_->GetComponent<T>();
  }

 protected:
  // Called when `enabled` changes or the object's activation in the hierarchy changes.
  virtual void OnEnabledChanged() {}

 private:
  friend class GameObject;
  friend class SceneInternals;
  friend class Behaviour;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool isBehaviour_ = false;  // set by Behaviour, so frame steps skip plain components cheaply
};

// --- object-level services (act on the active scene) ---

// Copies, destroying, finding. Instantiate lives in prefab.h.
void Destroy(GameObject& object);  // deferred to the end of the frame; children go with it
void Destroy(GameObject* object);
// The first active object with this name in the active scene (null if none).
GameObject* FindObject(std::string_view name);
// The first component of class T in the active scene.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace engine

#include "engine/core/game_object_inl.h"
