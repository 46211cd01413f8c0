#include "engine/core/rest.h"

#include <algorithm>
#include <limits>

#include "engine/core/time.h"

namespace engine {
namespace {

struct State {
  double awakeAt = 0.0;  // unscaled time of the last sign of someone there
  double frameAt = std::numeric_limits<double>::infinity();
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void Rest::KeepAwake() { state().awakeAt = Time::unscaledTime(); }

void Rest::RequestFrame() { RequestFrameAt(Time::unscaledTime()); }

void Rest::RequestFrameAt(double unscaledTime) { state().frameAt = std::min(state().frameAt, unscaledTime); }

double Rest::idleSeconds() { return std::max(0.0, Time::unscaledTime() - state().awakeAt); }

float Rest::motion() {
  double settled = (idleSeconds() - kIdleSeconds) / kSettleSeconds;
  if (settled <= 0.0) return 1.0f;
  if (settled >= 1.0) return 0.0f;
  auto left = static_cast<float>(1.0 - settled);
  return left * left * (3.0f - 2.0f * left);  // eases out of its motion and into stillness
}

bool Rest::atRest() { return idleSeconds() >= kIdleSeconds + kSettleSeconds; }

double Rest::nextFrameAt() {
  double now = Time::unscaledTime();
  if (!atRest()) return now;
  return std::clamp(state().frameAt, now, now + kLongestSleep);
}

void Rest::BeginFrame() { state().frameAt = std::numeric_limits<double>::infinity(); }

void Rest::Reset() { state() = State(); }

}  // namespace engine
