/*
 * Keeps the frame clock in one static that Advance moves forward and the getters read, so values
 * stay fixed between calls.
 */
#include "engine/core/time.h"

namespace engine {
namespace {

struct Clock {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double time = 0.0;  // double: long runs of small steps must sum to exact-enough seconds
  double unscaledTime = 0.0;
  float timeScale = 1.0f;
  long frameCount = 0;
};

Clock& clock() {
  static Clock c;
  return c;
}

}  // namespace

float Time::deltaTime() { return clock().deltaTime; }
float Time::unscaledDeltaTime() { return clock().unscaledDeltaTime; }
double Time::time() { return clock().time; }
double Time::unscaledTime() { return clock().unscaledTime; }
float Time::timeScale() { return clock().timeScale; }
// Negative scales become 0. The current deltaTime stays as it is; the new scale counts from the
// next Advance.
void Time::SetTimeScale(float scale) { clock().timeScale = scale < 0.0f ? 0.0f : scale; }
long Time::frameCount() { return clock().frameCount; }

void Time::Advance(double unscaledSeconds) {
  Clock& c = clock();
  // At scale 0.5, a step of 0.02 s gives a deltaTime of 0.01; at 0, time() stands still while
  // unscaledTime and frameCount go on.
  double scaled = unscaledSeconds * c.timeScale;
  c.unscaledDeltaTime = static_cast<float>(unscaledSeconds);
  c.deltaTime = static_cast<float>(scaled);
  c.unscaledTime += unscaledSeconds;
  c.time += scaled;
  ++c.frameCount;
}

void Time::Reset() { clock() = Clock(); }

}  // namespace engine
