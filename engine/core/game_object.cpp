/*
 * Keeps the tree of game objects with their activation, transforms and rectangles. World values
 * are not cached: each query walks the parent links, so a change to a parent shows at once in its
 * descendants. A parent's list or the scene's root list shares ownership of an object, while
 * parent_ is a plain pointer back. Changes to the tree or the active flag obtain the former live
 * state, make the change, and then hand that state to RefreshActivation.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_internals.h"

namespace engine {
namespace {

// The parts are views into `path`, so its text must outlive them. Empty parts are dropped:
// "/a//b/" gives "a" and "b".
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    auto slash = path.find('/');
    auto part = path.substr(0, slash);
    if (!part.empty()) parts.push_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// A divisor near zero leaves the value as it is instead of giving infinity: (6, 6, 6) by (2, 0, 3)
// gives (3, 6, 2).
Vector3 SafeDivide(Vector3 a, Vector3 b) {
  auto div = [](float x, float y) { return std::fabs(y) < 1e-12f ? x : x / y; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

}  // namespace

// --- detail walks (used by the templates) ---

namespace detail {

// Depth first, each child before its own children; the first true from `f` ends the whole walk.
static bool VisitChildren(GameObject& o, const std::function<bool(GameObject&)>& f, bool includeInactive) {
  // Indexing (not iterators) because `f` may add children while we walk.
  for (std::size_t i = 0; i < o.children().size(); ++i) {
    // A copy of the pointer keeps the child alive even if `f` takes it out of the list.
    GameObjectPtr child = o.children()[i];
    // An inactive child hides its whole subtree, so the child's own flag is enough here; VisitTree
    // has checked the ancestors of its root.
    if (!includeInactive && !child->activeSelf()) continue;
    if (f(*child) || VisitChildren(*child, f, includeInactive)) return true;
  }
  return false;
}

bool VisitTree(const GameObject& root, const std::function<bool(GameObject&)>& f, bool includeInactive) {
  auto& self = const_cast<GameObject&>(root);
  if (!includeInactive && !self.activeInHierarchy()) return false;
  return f(self) || VisitChildren(self, f, includeInactive);
}

bool VisitActiveScene(const std::function<bool(GameObject&)>& f, bool includeInactive) {
  Scene* scene = SceneManager::activeScene();
  if (!scene) return false;
  for (std::size_t i = 0; i < scene->roots().size(); ++i) {
    GameObjectPtr root = scene->roots()[i];
    if (VisitTree(*root, f, includeInactive)) return true;
  }
  return false;
}

}  // namespace detail

// --- creation ---

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

// Shared ownership from birth is what lets SetParent call shared_from_this.
GameObjectPtr GameObject::Create(std::string name) { return GameObjectPtr(new GameObject(std::move(name))); }

GameObject::~GameObject() {
  // Children held elsewhere must not point at a freed parent.
  for (auto& child : children_) child->parent_ = nullptr;
}

Scene* GameObject::scene() const { return scene_; }

// --- activation ---

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Read before the flag changes, as the former state could not be told afterwards.
  bool was = SceneInternals::ActiveAndLive(*this);
  activeSelf_ = active;
  SceneInternals::RefreshActivation(*this, was);
}

void GameObject::PropagateActivation(bool becameActive) {
  if (becameActive)
    SceneInternals::Activate(*this);
  else
    SceneInternals::Deactivate(*this);
}

// Marks the whole subtree, so a descendant also knows it is going when only an ancestor was
// destroyed.
void GameObject::MarkDestroyed() {
  destroyPending_ = true;
  for (auto& child : children_) child->MarkDestroyed();
}

// --- hierarchy ---

GameObject& GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount())
    throw std::out_of_range("Transform child out of bounds: index " + std::to_string(index) + " of " +
                            std::to_string(childCount()) + " children of '" + name_ + "'");
  return *children_[static_cast<std::size_t>(index)];
}

// Counts in the parent's children or, for a root, in the scene's roots. An object in neither list
// gives 0, the same as a first sibling.
int GameObject::GetSiblingIndex() const {
  const std::vector<GameObjectPtr>* list =
      parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return 0;
  for (std::size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  std::vector<GameObjectPtr>* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list || list->empty()) return;
  int from = GetSiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (from == to) return;
  // This copy keeps the object owned between the erase and the insert. `to` counts in the list
  // without the object: moving A to 2 in A B C D gives B C A D.
  GameObjectPtr self = (*list)[static_cast<std::size_t>(from)];
  list->erase(list->begin() + from);
  list->insert(list->begin() + to, std::move(self));
}

// The huge index is clamped to the last place.
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// The list may hold the last owner, so the caller must hold a pointer of its own: parent_ is still
// written after the erase.
void GameObject::DetachFromParent() {
  std::vector<GameObjectPtr>* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (list) {
    auto it =
        std::find_if(list->begin(), list->end(), [this](const GameObjectPtr& p) { return p.get() == this; });
    if (it != list->end()) list->erase(it);
  }
  parent_ = nullptr;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf counts the object itself, so this refuses both a descendant and the object as its
  // own parent; either would make the parent walks endless.
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("Cannot make '" + parent->name() + "' the parent of its own ancestor '" + name_ + "'");
    return;
  }
  // World values are computed through the parent links, so they must be read before the object
  // moves.
  Vector3 worldPosition = position();
  float worldRotation = rotation();
  Vector3 worldScale = lossyScale();
  GameObjectPtr self = shared_from_this();
  // Without a new parent the object stays in its own scene.
  bool was = SceneInternals::Attach(self, parent, parent ? parent->scene_ : scene_);
  if (worldPositionStays) {
    Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
    // Local values are worked out anew against the new parent: a world scale of 6 under a parent
    // scale of 2 becomes 3, and a world rotation of 90 under 30 becomes 60. When the world
    // position need not stay, the local values are left alone and the object moves with its new
    // parent.
    localScale_ = SafeDivide(worldScale, parentScale);
    localRotation_ = worldRotation - (parent_ ? parent_->rotation() : 0.0f);
    SetPosition(worldPosition);
  }
  // Comes last, so that whatever the activation sets off sees the final placement.
  SceneInternals::RefreshActivation(*this, was);
}

// By value: `child` may be a reference into the list of the parent it leaves, which may hold
// its last owner.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
GameObject& GameObject::AddChild(GameObjectPtr child) {
  if (!child) throw std::invalid_argument("AddChild: no object");
  if (IsChildOf(*child)) {
    Log::Error("Cannot add '" + child->name() + "' under its own descendant '" + name_ + "'");
    return *child;
  }
  // The local placement is kept as it is, so the world placement may change, unlike in SetParent
  // with worldPositionStays.
  bool was = SceneInternals::Attach(child, this, scene_);
  SceneInternals::RefreshActivation(*child, was);
  return *child;
}

GameObject& GameObject::CreateChild(std::string name) { return AddChild(Create(std::move(name))); }

// A name with a slash is followed level by level through direct children; a plain name is searched
// at any depth. The path takes the first match at each level and never goes back: with two
// children "a", "a/b" looks only in the first. A path of slashes alone has no parts and gives this
// object.
GameObject* GameObject::FindChild(std::string_view nameOrPath, bool includeInactive) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    const GameObject* at = this;
    for (auto part : SplitPath(nameOrPath)) {
      const GameObject* next = nullptr;
      for (const auto& child : at->children_)
        if (child->name_ == part && (includeInactive || child->activeSelf_)) {
          next = child.get();
          break;
        }
      if (!next) return nullptr;
      at = next;
    }
    return const_cast<GameObject*>(at);
  }
  GameObject* found = nullptr;
  // Starts at the children, so this object is never its own result, and its own inactive state
  // does not stop the search.
  detail::VisitChildren(
      const_cast<GameObject&>(*this),
      [&](GameObject& o) {
        if (o.name_ == nameOrPath) found = &o;
        return found != nullptr;
      },
      includeInactive);
  return found;
}

// An object counts as a child of itself.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

void GameObject::Visit(const std::function<void(GameObject&)>& f, bool includeInactive) {
  detail::VisitTree(
      *this,
      [&](GameObject& o) {
        f(o);
        return false;
      },
      includeInactive);
}

// --- transform ---

void GameObject::SetLocalPosition(Vector3 p) { localPosition_ = p; }
void GameObject::SetLocalRotation(float degrees) { localRotation_ = degrees; }
void GameObject::SetLocalScale(Vector3 s) { localScale_ = s; }

// The point, in the parent's pivot-based space, from which the local position is measured. For a
// 200 by 100 parent with pivot (0.5, 0.5), parentMin is (-100, -50); anchors both at (1, 1) give
// (100, 50), the corner of the maxima. When the anchors differ, the pivot picks the point between
// them.
Vector2 GameObject::AnchorOffsetInParent() const {
  if (!parent_) return Vector2::zero();
  Vector2 parentSize = parent_->size();
  Vector2 parentMin = -Vector2::Scale(parent_->pivot_, parentSize);
  Vector2 reference = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
  return parentMin + Vector2::Scale(reference, parentSize);
}

Matrix2D GameObject::localToWorld() const {
  Vector2 at = AnchorOffsetInParent() + localPosition_.xy();
  Matrix2D local = Matrix2D::TRS(at, localRotation_, localScale_.xy());
  // The local matrix stands on the right, so a point goes through this object's transform first
  // and then the parent's.
  return parent_ ? parent_->localToWorld() * local : local;
}

Vector3 GameObject::position() const {
  Matrix2D m = localToWorld();
  float z = 0.0f;
  // The 2D matrix carries no z, so depths are simply added up, untouched by scale.
  for (const GameObject* o = this; o; o = o->parent_) z += o->localPosition_.z;
  return {m.tx, m.ty, z};
}

void GameObject::SetPosition(Vector3 world) {
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  // The reverse of position(): the world point is taken into the parent's space and the anchor
  // offset removed. For z, world 7 under a parent at 5 gives 2.
  Vector2 inParent = parent_->InverseTransformPoint(world.xy()) - AnchorOffsetInParent();
  localPosition_ = {inParent.x, inParent.y, world.z - parent_->position().z};
}

// A plain sum of angles, not wrapped: 350 under 20 gives 370.
float GameObject::rotation() const {
  float r = 0.0f;
  for (const GameObject* o = this; o; o = o->parent_) r += o->localRotation_;
  return r;
}

void GameObject::SetRotation(float worldDegrees) {
  localRotation_ = worldDegrees - (parent_ ? parent_->rotation() : 0.0f);
}

// Multiplies the scales axis by axis and leaves rotations out, so under a rotated, unevenly scaled
// parent it is not the exact world scale.
Vector3 GameObject::lossyScale() const {
  Vector3 s = Vector3::one();
  for (const GameObject* o = this; o; o = o->parent_)
    s = {s.x * o->localScale_.x, s.y * o->localScale_.y, s.z * o->localScale_.z};
  return s;
}

// --- rectangle ---

void GameObject::SetSizeDelta(Vector2 size) { sizeDelta_ = size; }
void GameObject::SetPivot(Vector2 pivot) { pivot_ = pivot; }
void GameObject::SetAnchors(Vector2 min, Vector2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
}

Vector2 GameObject::size() const {
  if (!parent_) return sizeDelta_;
  // The size delta is added to the span between the anchors: with a parent width of 200, anchors
  // at 0.25 and 0.75 and a delta of 10, the width is 110. Equal anchors leave the delta alone as
  // the size.
  return sizeDelta_ + Vector2::Scale(anchorMax_ - anchorMin_, parent_->size());
}

// Makes the rectangle coincide with the parent's for any pivot, as long as the local rotation is 0
// and the scale 1. The depth is kept.
void GameObject::Stretch() {
  SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  sizeDelta_ = Vector2::zero();
  localPosition_ = {0.0f, 0.0f, localPosition_.z};
}

// Relative to the pivot, which is the local origin: size 100 by 40 with pivot (0.5, 0) starts at
// (-50, 0).
Rect GameObject::rect() const {
  Vector2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void GameObject::GetWorldCorners(Vector2 corners[4]) const {
  Rect r = rect();
  Matrix2D m = localToWorld();
  // The order goes around the rectangle from the corner of both minima, first along y, so
  // neighbours in the array share an edge.
  corners[0] = m.MultiplyPoint({r.xMin(), r.yMin()});
  corners[1] = m.MultiplyPoint({r.xMin(), r.yMax()});
  corners[2] = m.MultiplyPoint({r.xMax(), r.yMax()});
  corners[3] = m.MultiplyPoint({r.xMax(), r.yMin()});
}

// --- components ---

void GameObject::AttachComponent(std::shared_ptr<Component> component) {
  // Set before the activation below, whose callbacks may already ask for their object.
  component->gameObject_ = this;
  components_.push_back(std::move(component));
  if (SceneInternals::ActiveAndLive(*this)) SceneInternals::DeliverActivation(*components_.back());
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // A component without an object only stores the flag; there is nothing to notify yet.
  if (gameObject_) OnEnabledChanged();
}

// --- object-level services ---

void Destroy(GameObject& object) { SceneInternals::RequestDestroy(object); }
void Destroy(GameObject* object) {
  if (object) Destroy(*object);
}

GameObject* FindObject(std::string_view name) {
  Scene* scene = SceneManager::activeScene();
  return scene ? scene->Find(name, false) : nullptr;
}

}  // namespace engine
