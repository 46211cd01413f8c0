#include "src/navigation/logo_bounce.h"

#include <cmath>

#include "engine/core/time.h"

namespace wumblers {

void LogoBounce::Update() {
  constexpr double kTwoPi = 6.283185307179586;
  float phase = static_cast<float>(std::sin(engine::Time::time() * kTwoPi / period));
  float sx = 1.0f + amplitude * phase;
  float sy = 1.0f - amplitude * phase;  // squash and stretch: wider as it gets lower
  gameObject().SetLocalScale({sx, sy, 1.0f});
}

}  // namespace wumblers
