#include "engine/core/scene_internals.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/rest.h"
#include "engine/core/safe_call.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

bool frameRunning = false;
// A count, because scopes nest: Activate holds one while DeliverActivation opens another, and
// leaving the inner one must not end the deferral.
int callbackDepth = 0;

std::vector<GameObjectPtr>& PendingDestroys() {
  static std::vector<GameObjectPtr> pending;
  return pending;
}

}  // namespace

Behaviour* SceneInternals::AsBehaviour(Component& c) {
  return c.isBehaviour_ ? static_cast<Behaviour*>(&c) : nullptr;
}

// --- deferral ---

bool SceneInternals::Deferring() { return frameRunning || callbackDepth > 0; }
void SceneInternals::SetFrameRunning(bool running) { frameRunning = running; }
SceneInternals::CallbackScope::CallbackScope() { ++callbackDepth; }
SceneInternals::CallbackScope::~CallbackScope() { --callbackDepth; }

std::string SceneInternals::Describe(const Component& component, const char* call) {
  return std::string("Exception in ") + call + " of '" + component.gameObject().name() + "'";
}

// --- wiring ---

bool SceneInternals::ActiveAndLive(const GameObject& object) {
  return object.scene_ && object.scene_->live_ && !object.destroyed_ && object.activeInHierarchy();
}

void SceneInternals::SetSceneRecursive(GameObject& object, Scene* scene) {
  object.scene_ = scene;
  for (auto& child : object.children_) SetSceneRecursive(*child, scene);
}

bool SceneInternals::Attach(const GameObjectPtr& child, GameObject* parent, Scene* scene) {
  // Read before detaching, since the test depends on the scene and parents the object is about to
  // lose.
  bool was = ActiveAndLive(*child);
  // The old list may hold the last reference.
  GameObjectPtr keep = child;  // NOLINT(performance-unnecessary-copy-initialization)
  child->DetachFromParent();
  if (parent) {
    child->parent_ = parent;
    parent->children_.push_back(child);
    scene = parent->scene_;
  } else if (scene) {
    scene->roots_.push_back(child);
  }
  SetSceneRecursive(*child, scene);
  return was;
}

// Only a change is passed on: moving an object between two active parents gives true before and
// after, so nothing is called.
void SceneInternals::RefreshActivation(GameObject& object, bool wasActiveAndLive) {
  bool now = ActiveAndLive(object);
  if (now && !wasActiveAndLive) object.PropagateActivation(true);
  if (!now && wasActiveAndLive) object.PropagateActivation(false);
}

// Lists parents before children. With activeOnly an inactive child is left out with its whole
// branch, but the root is always listed, which Deactivate needs when the root has just been
// switched off.
void SceneInternals::CollectSubtree(GameObject& root, std::vector<GameObjectPtr>& out, bool activeOnly) {
  out.push_back(root.shared_from_this());
  for (auto& child : root.children_)
    if (!activeOnly || child->activeSelf_) CollectSubtree(*child, out, activeOnly);
}

// --- lifecycle passes ---

void SceneInternals::Activate(GameObject& root) {
  CallbackScope scope;
  std::vector<GameObjectPtr> objects;
  CollectSubtree(root, objects, true);
  for (auto& object : objects) {
    auto components = object->components_;  // OnCreate may add components
    for (auto& component : components) DeliverActivation(*component);
  }
}

void SceneInternals::DeliverActivation(Component& component) {
  // Tested for each component, as a callback earlier in the pass may have switched the object off.
  if (!ActiveAndLive(component.gameObject())) return;
  Behaviour* b = AsBehaviour(component);
  if (!b) {
    CallSafely("Exception in enabling a component", [&] { component.OnEnabledChanged(); });
    return;
  }
  CallbackScope scope;
  if (!b->created_) {
    // Set before the call, so OnCreate runs once even if it throws or triggers another activation.
    // It runs for a disabled behaviour too; only OnEnable waits for enabled_.
    b->created_ = true;
    CallSafely(Describe(*b, "OnCreate"), [&] { b->OnCreate(); });
  }
  if (b->enabled_ && !b->enabledCalled_ && ActiveAndLive(b->gameObject())) {
    b->enabledCalled_ = true;
    CallSafely(Describe(*b, "OnEnable"), [&] { b->OnEnable(); });
  }
}

void SceneInternals::Deactivate(GameObject& root) {
  CallbackScope scope;
  std::vector<GameObjectPtr> objects;
  CollectSubtree(root, objects, true);
  for (auto& object : objects) {
    auto components = object->components_;
    for (auto& component : components) {
      Behaviour* b = AsBehaviour(*component);
      if (!b) {
        CallSafely("Exception in disabling a component", [&] { component->OnEnabledChanged(); });
        continue;
      }
      // Deactivating the object (not switching the behaviour off) ends its routines.
      b->StopAllRoutines();
      // Without an OnEnable still in force there is no OnDisable to send, as for a behaviour that
      // was switched off earlier.
      if (!b->enabledCalled_) continue;
      b->enabledCalled_ = false;
      CallSafely(Describe(*b, "OnDisable"), [&] { b->OnDisable(); });
    }
  }
}

void SceneInternals::BehaviourEnabledChanged(Behaviour& b) {
  // On an inactive object the switch has no callback yet; DeliverActivation reads enabled_ when
  // the object becomes active.
  if (!ActiveAndLive(b.gameObject())) return;
  CallbackScope scope;
  if (b.enabled_) {
    DeliverActivation(b);
  } else if (b.enabledCalled_) {
    b.enabledCalled_ = false;
    CallSafely(Describe(b, "OnDisable"), [&] { b.OnDisable(); });
  }
}

// --- destroying ---

void SceneInternals::DestroyObjects(const std::vector<GameObjectPtr>& objects) {
  // The whole tree is marked before the first OnDestroy, so a handler that asks to destroy another
  // object of the tree finds it already handled.
  for (auto& o : objects) o->destroyed_ = o->destroyPending_ = true;
  for (auto& o : objects) {
    for (auto& component : o->components_) {
      Behaviour* b = AsBehaviour(*component);
      if (!b) continue;
      b->StopAllRoutines();
      b->CancelInvoke();
      if (b->created_) CallSafely(Describe(*b, "OnDestroy"), [&] { b->OnDestroy(); });
    }
  }
}

void SceneInternals::RequestDestroy(GameObject& object) {
  if (object.destroyed_) return;
  // Read before MarkDestroyed, so that a second request in the same frame does not queue the
  // object again.
  bool alreadyPending = object.destroyPending_;
  object.MarkDestroyed();
  if (!object.scene_) return;  // a detached tree is freed by whoever holds it
  // Before its scene is live (in a scene builder) nothing has been called yet: remove at once.
  if (Deferring() && object.scene_->live_) {
    if (!alreadyPending) PendingDestroys().push_back(object.shared_from_this());
  } else {
    DestroyNow(object);
  }
}

void SceneInternals::FlushDestroys() {
  // OnDestroy may destroy more objects: they go in the same flush.
  while (!PendingDestroys().empty()) {
    auto batch = std::move(PendingDestroys());
    PendingDestroys().clear();
    for (auto& object : batch) DestroyNow(*object);
  }
}

void SceneInternals::DestroyNow(GameObject& object) {
  // If a parent and then its child are queued, destroying the parent marks the child, whose own
  // turn ends here.
  if (object.destroyed_) return;
  CallbackScope scope;
  GameObjectPtr keep = object.shared_from_this();
  // Must precede DestroyObjects: once destroyed_ is set ActiveAndLive is false, and OnDisable
  // would be skipped.
  if (ActiveAndLive(object)) Deactivate(object);
  std::vector<GameObjectPtr> objects;
  CollectSubtree(object, objects, false);
  DestroyObjects(objects);
  object.DetachFromParent();
  SetSceneRecursive(object, nullptr);
}

// --- scenes ---

void SceneInternals::MakeLive(Scene& scene) {
  scene.live_ = true;
  auto roots = scene.roots_;
  for (auto& root : roots)
    if (root->scene_ == &scene) Activate(*root);
}

void SceneInternals::Unload(Scene& scene) {
  if (!scene.live_) return;
  CallbackScope scope;
  auto roots = scene.roots_;
  // All roots are deactivated before the first object is destroyed. live_ stays true through both
  // passes, because ActiveAndLive would otherwise be false and OnDisable would be lost.
  for (auto& root : roots)
    if (ActiveAndLive(*root)) Deactivate(*root);
  std::vector<GameObjectPtr> objects;
  for (auto& root : roots) CollectSubtree(*root, objects, false);
  DestroyObjects(objects);
  scene.live_ = false;
  auto& pending = PendingDestroys();
  // Objects this unload has destroyed need no flush, and their queue entries would keep them in
  // memory.
  std::erase_if(pending, [](const GameObjectPtr& o) { return o->destroyed_; });
}

// --- frame steps ---

static void CollectFrom(GameObject& object, std::vector<std::shared_ptr<Behaviour>>& out,
                        bool includeInactive) {
  for (auto& component : object.components())
    if (SceneInternals::AsBehaviour(*component))
      out.push_back(std::static_pointer_cast<Behaviour>(component));
  for (std::size_t i = 0; i < object.children().size(); ++i) {
    GameObject& child = *object.children()[i];
    if (includeInactive || child.activeSelf()) CollectFrom(child, out, includeInactive);
  }
}

void SceneInternals::CollectBehaviours(const Scene& scene, std::vector<std::shared_ptr<Behaviour>>& out,
                                       bool includeInactive) {
  for (auto& root : scene.roots_)
    if (includeInactive || root->activeSelf_) CollectFrom(*root, out, includeInactive);
}

namespace {

// The behaviours of the frame, taken once before step 4 (objects of inactive parents
// included: they may be switched on during the frame). Each call checks again whether its
// behaviour is due, so objects made during the frame (which never start before the next
// frame) lose nothing by being absent.
std::vector<std::shared_ptr<Behaviour>>& FrameBehaviours() {
  static std::vector<std::shared_ptr<Behaviour>> list;
  return list;
}

template <class Call>
void ForEachBehaviour(Call call) {
  SceneInternals::CallbackScope scope;
  for (auto& b : FrameBehaviours()) call(*b);
}

bool Steppable(const Behaviour& b) {
  return b.enabled() && b.created() && SceneInternals::ActiveAndLive(b.gameObject());
}

// Runs one call of the system's code; the error message is only built when it throws.
template <class F>
void Call(Behaviour& b, const char* call, F f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(SceneInternals::Describe(b, call) + ": " + e.what());
  } catch (...) {
    Log::Error(SceneInternals::Describe(b, call) + ": unknown exception");
  }
}

}  // namespace

void SceneInternals::BeginFrameSteps(const Scene& scene) {
  FrameBehaviours().clear();
  CollectBehaviours(scene, FrameBehaviours(), true);
}

void SceneInternals::EndFrameSteps() { FrameBehaviours().clear(); }

void SceneInternals::RunStarts() {
  ForEachBehaviour([](Behaviour& b) {
    if (b.started_ || !Steppable(b)) return;
    // Set before the call, so a Start that throws is not repeated and Update still follows.
    b.started_ = true;
    Call(b, "Start", [&] { b.Start(); });
  });
}

void SceneInternals::RunUpdates() {
  ForEachBehaviour([](Behaviour& b) {
    // A behaviour first switched on during this pass has not started, so its first Update waits
    // until Start has run in a later frame.
    if (b.started_ && Steppable(b)) Call(b, "Update", [&] { b.Update(); });
  });
}

void SceneInternals::RunRoutines() {
  ForEachBehaviour([](Behaviour& b) {
    if (!b.hasScheduledWork() || b.gameObject().destroyed_) return;
    b.ResumeRoutines();
    b.RunDueInvokes();
    if (b.keepsAwake()) Rest::KeepAwake();
  });
}

void SceneInternals::RunLateUpdates() {
  ForEachBehaviour([](Behaviour& b) {
    if (b.started_ && Steppable(b)) Call(b, "LateUpdate", [&] { b.LateUpdate(); });
  });
}

}  // namespace engine
