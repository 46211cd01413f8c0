// The headless harness: a runtime with a fixed time step, headless audio and a screen of
// 1920 × 1080 pixels, driven by tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine::testing {

class Harness {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  explicit Harness(int screenWidth = 1920, int screenHeight = 1080);
  ~Harness();

  Runtime& runtime();
  // Loads (and makes active) a scene of the scene list, or a scene built by `build`.
  void Load(const std::string& sceneName);
  void Load(const std::string& sceneName, const std::function<void(Scene&)>& build);
  Scene& scene();

  void Step(int frames = 1);
  void StepSeconds(double seconds);  // whole frames up to at least `seconds`
  // Steps frames until `condition` holds or `maxSeconds` pass; returns whether it held.
  bool StepUntil(const std::function<bool()>& condition, double maxSeconds = 30.0);

  // Pointer at a screen point (pixels), a world point, or the centre of an object. Each
  // runs one frame.
  void PressScreen(Vector2 screen);
  void MoveScreen(Vector2 screen);
  void ReleaseScreen(Vector2 screen);
  void Press(Vector3 world);
  void Move(Vector3 world);
  void Release(Vector3 world);
  void Press(const GameObject& object);
  void Release(const GameObject& object);
  void Tap(const GameObject& object);  // press, one frame, release
  // Press at `from`, move over `frames` frames to `to`, release there.
  void Drag(const GameObject& from, const GameObject& to, int frames = 8);
  void BackKey();

  Vector2 ScreenPointOf(const GameObject& object) const;
  GameObject* Find(const std::string& nameOrPath) const;  // in the active scene

  const std::vector<PlayedClip>& playedClips() const;
  const std::vector<std::string>& loadedScenes() const;

 private:
  Runtime runtime_;
  HeadlessAudioBackend* audio_ = nullptr;
};

}  // namespace engine::testing
