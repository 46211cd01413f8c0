// The engine's side of objects and scenes: wiring trees, delivering lifecycle calls,
// deferred destroys and the per-frame steps over a scene. Only the engine uses it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Behaviour;
class Scene;

class SceneInternals {
 public:
  // While a frame runs, or a call into the system's code is on the stack, destroys and
  // scene loads wait for the end of the frame; otherwise they happen at once.
  static bool Deferring();
  static void SetFrameRunning(bool running);
  struct CallbackScope {
    CallbackScope();
    ~CallbackScope();
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
  };

  // True when the object is in a live scene and active in the hierarchy.
  static bool ActiveAndLive(const GameObject& object);

  // Moves `child` under `parent` (or to the roots of `scene`) without lifecycle calls;
  // returns whether it was active in a live scene before.
  static bool Attach(const GameObjectPtr& child, GameObject* parent, Scene* scene);
  // Delivers the lifecycle calls that a move (Attach) or an activation change implies.
  static void RefreshActivation(GameObject& object, bool wasActiveAndLive);

  // Lifecycle passes over a subtree, pre-order, each object's components in order.
  static void Activate(GameObject& root);
  static void Deactivate(GameObject& root);
  static void DeliverActivation(Component& component);
  static void BehaviourEnabledChanged(Behaviour& behaviour);

  static void RequestDestroy(GameObject& object);
  static void FlushDestroys();
  static void DestroyNow(GameObject& object);

  static void MakeLive(Scene& scene);
  static void Unload(Scene& scene);

  // Frame steps 4, 5, 6 and 8 over the behaviours of the scene, taken once per frame.
  static void BeginFrameSteps(const Scene& scene);
  static void RunStarts();
  static void RunUpdates();
  static void RunRoutines();
  static void RunLateUpdates();
  static void EndFrameSteps();
  // Every behaviour of the scene in scene order (active objects only unless includeInactive).
  static void CollectBehaviours(const Scene& scene, std::vector<std::shared_ptr<Behaviour>>& out,
                                bool includeInactive);

  // The scene manager's side (scene_manager.cpp): loads at once, pending loads at frame
  // step 9, and the reset when a runtime begins or ends.
  static void LoadSceneNow(const std::string& name, int buildIndex, const std::function<void(Scene&)>& build);
  static void ProcessPendingLoad();
  static void UnloadActiveScene();
  static void ResetSceneManager();

  // The component as a behaviour, or null for plain components.
  static Behaviour* AsBehaviour(Component& component);

  static std::string Describe(const Component& component, const char* call);

 private:
  static void CollectSubtree(GameObject& root, std::vector<GameObjectPtr>& out, bool activeOnly);
  static void SetSceneRecursive(GameObject& object, Scene* scene);
  // Marks all of `objects` destroyed first, so an OnDestroy that looks at or destroys another
  // of them finds it already gone; then ends each behaviour's routines and delayed calls and
  // sends OnDestroy to those that were created.
  static void DestroyObjects(const std::vector<GameObjectPtr>& objects);
};

}  // namespace engine
