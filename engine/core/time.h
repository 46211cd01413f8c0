// Frame time. The runtime advances it once per frame; tests use a fixed step.
#pragma once

namespace engine {

class Time {
 public:
  static float deltaTime();  // scaled duration of this frame, seconds
  static float unscaledDeltaTime();
  static double time();  // scaled seconds since the runtime began
  static double unscaledTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static long frameCount();

  // Used by the runtime.
  static void Advance(double unscaledSeconds);
  static void Reset();
};

}  // namespace engine
