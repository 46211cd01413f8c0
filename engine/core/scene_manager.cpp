/*
 * Holds the scene list and the single active scene, and swaps one scene for another. A synchronous
 * load runs at once unless calls are being deferred; deferred and async requests share one pending
 * slot, which ProcessPendingLoad empties. Both ways end in LoadSceneNow, which unloads the old
 * scene, builds the new one and makes it live.
 */
#include <optional>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/safe_call.h"
#include "engine/core/scene.h"
#include "engine/core/scene_internals.h"
#include "engine/core/time.h"
#include "engine/physics2d/box_trigger.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace engine {
namespace {

struct PendingLoad {
  int buildIndex;
  long afterFrame;  // loads at step 9 of a frame later than this one
  std::vector<std::shared_ptr<AsyncLoad>> handles;
};

struct ManagerState {
  std::vector<SceneInfo> list;
  std::unique_ptr<Scene> active;
  // Names in load order, repeats included; unloading a scene leaves them, only ResetSceneManager
  // clears them.
  std::vector<std::string> history;
  std::optional<PendingLoad> pending;
};

ManagerState& state() {
  static ManagerState s;
  return s;
}

bool ValidIndex(int index) { return index >= 0 && index < static_cast<int>(state().list.size()); }

void FitCanvases(Scene& scene) {
  // Without a runtime there is no screen size to fit to, so canvases stay as they were built.
  if (!Runtime::HasCurrent()) return;
  Vector2 screen = Runtime::Current().screenSize();
  for (Canvas* canvas : scene.FindObjectsOfType<Canvas>(true))
    CallSafely("Exception in fitting a canvas", [&] { canvas->FitToScreen(screen); });
}

// Queues a load; a later request replaces the target but keeps the earlier handles.
void Request(int index, long afterFrame, std::shared_ptr<AsyncLoad> handle) {
  auto& pending = state().pending;
  if (!pending) {
    pending = PendingLoad{index, afterFrame, {}};
  } else {
    pending->buildIndex = index;
    // The earlier frame wins: an async request of frame 7 holds 7, and a deferred LoadScene
    // joining it brings -1, so the merged load no longer waits for frame 8.
    pending->afterFrame = std::min(pending->afterFrame, afterFrame);
  }
  if (handle) pending->handles.push_back(std::move(handle));
}

std::shared_ptr<AsyncLoad> RequestAsync(int index) {
  auto handle = std::make_shared<AsyncLoad>();
  if (!ValidIndex(index)) {
    Log::Error("Scene with build index " + std::to_string(index) + " is not in the scene list");
    return handle;
  }
  // Storing the current frame keeps the load from running in it: asked for in frame 7, it runs
  // once frameCount() is 8.
  Request(index, Time::frameCount(), handle);
  return handle;
}

}  // namespace

// --- SceneManager ---

void SceneManager::SetSceneList(std::vector<SceneInfo> scenes) { state().list = std::move(scenes); }
const std::vector<SceneInfo>& SceneManager::sceneList() { return state().list; }
int SceneManager::sceneCount() { return static_cast<int>(state().list.size()); }

// The first match wins when names repeat; -1 means not found.
int SceneManager::IndexOf(std::string_view name) {
  const auto& list = state().list;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return -1;
}

void SceneManager::LoadScene(int buildIndex) {
  if (!ValidIndex(buildIndex)) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the scene list");
    return;
  }
  if (SceneInternals::Deferring()) {
    // Frame counts start at 0, so -1 is below them all and the next ProcessPendingLoad takes the
    // load, even in this same frame.
    Request(buildIndex, -1, nullptr);
    return;
  }
  const SceneInfo& info = state().list[static_cast<std::size_t>(buildIndex)];
  SceneInternals::LoadSceneNow(info.name, buildIndex, info.build);
}

void SceneManager::LoadScene(std::string_view name) {
  int index = IndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + std::string(name) + "' is not in the scene list");
    return;
  }
  LoadScene(index);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int buildIndex) { return RequestAsync(buildIndex); }

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name) {
  int index = IndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + std::string(name) + "' is not in the scene list");
    return std::make_shared<AsyncLoad>();
  }
  return RequestAsync(index);
}

// The manager keeps ownership: the pointer is null when no scene is loaded and dangles after the
// next load, so don't store it.
Scene* SceneManager::activeScene() { return state().active.get(); }
std::string SceneManager::ActiveSceneName() {
  return state().active ? state().active->name() : std::string();
}
const std::vector<std::string>& SceneManager::loadHistory() { return state().history; }

// --- the engine's side ---

void SceneInternals::LoadSceneNow(const std::string& name, int buildIndex,
                                  const std::function<void(Scene&)>& build) {
  CallbackScope scope;  // loads asked for while building or creating wait for a frame's end
  // Comes before the two resets, so the old scene's last callbacks still run with its own event
  // and contact state in place.
  UnloadActiveScene();
  EventSystem::Reset();
  Physics2D::Reset();
  auto& s = state();
  s.active = std::make_unique<Scene>(name, buildIndex);
  s.history.push_back(name);
  // The builder runs with the new scene active but not live, so prefab copies made there
  // land in it and receive their lifecycle calls with the rest of the scene.
  if (build) CallSafely("Exception in building scene '" + name + "'", [&] { build(*s.active); });
  // Done before MakeLive, so lifecycle calls find the canvases already fitted.
  FitCanvases(*s.active);
  MakeLive(*s.active);
}

void SceneInternals::ProcessPendingLoad() {
  auto& pending = state().pending;
  if (!pending || pending->afterFrame >= Time::frameCount()) return;
  PendingLoad load = std::move(*pending);
  // The slot is emptied before loading, so a load requested by the builder or a lifecycle call
  // starts a fresh entry and isn't wiped or merged into this one.
  pending.reset();
  // Checked again because the scene list may have been replaced since the request.
  if (ValidIndex(load.buildIndex)) {
    // Copied: a builder may replace the scene list.
    SceneInfo info = state().list[static_cast<std::size_t>(load.buildIndex)];
    LoadSceneNow(info.name, load.buildIndex, info.build);
  }
  // Handles of replaced requests finish here too, and only after LoadSceneNow returns, so code
  // running during the load still sees them unfinished.
  for (auto& handle : load.handles) {
    handle->isDone = true;
    handle->progress = 1.0f;
  }
}

void SceneInternals::UnloadActiveScene() {
  auto& s = state();
  if (!s.active) return;
  // Unload while the scene is still the active one, so OnDisable/OnDestroy can look around.
  Unload(*s.active);
  // Moved out first, so activeScene() is null while the old scene's destructor runs.
  std::unique_ptr<Scene> old = std::move(s.active);
  old.reset();
}

void SceneInternals::ResetSceneManager() {
  // Goes first because its callbacks may still queue a load, which the next line then drops.
  UnloadActiveScene();
  state().pending.reset();
  state().history.clear();
}

}  // namespace engine
