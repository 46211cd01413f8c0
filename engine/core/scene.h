// Scenes and the numbered scene list.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name, int buildIndex = -1);
  ~Scene();
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLive() const { return live_; }

  // A new root object (or child of `parent`), at the origin.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Adds a detached tree as a root (or under `parent`), keeping its local placement.
  GameObject& Add(GameObjectPtr object, GameObject* parent = nullptr);
  const std::vector<GameObjectPtr>& roots() const { return roots_; }

  GameObject* Find(std::string_view name, bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // Pre-order walk over every object, in draw order.
  void Visit(const std::function<void(GameObject&)>& f, bool includeInactive = true) const;

 private:
  friend class SceneInternals;
  friend class GameObject;
  std::string name_;
  int buildIndex_;
  bool live_ = false;
  std::vector<GameObjectPtr> roots_;
};

// One entry of the scene list: its name and the function that builds its objects.
struct SceneInfo {
  std::string name;
  std::function<void(Scene&)> build;
};

// A background load: done once the new scene has replaced the old one.
struct AsyncLoad {
  bool isDone = false;
  float progress = 0.0f;
};

class SceneManager {
 public:
  static void SetSceneList(std::vector<SceneInfo> scenes);
  static const std::vector<SceneInfo>& sceneList();
  static int sceneCount();
  static int IndexOf(std::string_view name);  // -1 if absent

  // Loads at the end of the current frame (or at once, when no frame is running).
  // An index or name not in the list logs an error and loads nothing.
  static void LoadScene(int buildIndex);
  static void LoadScene(std::string_view name);
  // Loads in the background: the new scene replaces the active one at the end of a later
  // frame, and the handle then reports done.
  static std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
  static std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);

  static Scene* activeScene();
  static std::string ActiveSceneName();  // "" when no scene is loaded
  // Every scene load so far, by name, in order (tests read it).
  static const std::vector<std::string>& loadHistory();
};

}  // namespace engine

#include "engine/core/scene_inl.h"
