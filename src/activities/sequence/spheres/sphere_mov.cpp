#include "src/activities/sequence/spheres/sphere_mov.h"

#include "engine/core/random.h"
#include "engine/core/time.h"

namespace wumblers {

void SphereMov::OnCreate() {
  rand = engine::Random::Range(0, 4);
  isMov = true;
  Invoke("NotMov", kDrift, [this] { NotMov(); });
}

void SphereMov::Update() {
  if (!isMov) return;
  static constexpr engine::Vector2 kDirections[4] = {
      {1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}};
  // Along its own axes: the direction turned by the sphere's rotation, in its parent's units.
  const engine::Matrix2D turn =
      engine::Matrix2D::TRS({0.0f, 0.0f}, gameObject().localRotation(), {1.0f, 1.0f});
  const engine::Vector2 step = turn.MultiplyVector(kDirections[rand]) * (engine::Time::deltaTime() * speed);
  engine::Vector3 at = gameObject().localPosition();
  gameObject().SetLocalPosition({at.x + step.x, at.y + step.y, at.z});
}

}  // namespace wumblers
