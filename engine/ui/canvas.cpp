#include "engine/ui/canvas.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// Without a runtime (unit tests of pure placement) the screen is the harness's default.
constexpr Vector2 kFallbackScreen{1920.0f, 1080.0f};

Vector2 ScreenSize() {
  Vector2 size = Runtime::HasCurrent() ? Runtime::Current().screenSize() : kFallbackScreen;
  return size.x > 0.0f && size.y > 0.0f ? size : kFallbackScreen;
}

// The camera shows 2 × kOrthographicSize world units over the screen's height. Worked in
// double so that round trips through pixels come back as the floats they started from.
// (The float constant is 5.4000001, which would put 99.999998 pixels in a world unit.)
constexpr double kHalfViewHeight = 5.4;
static_assert(static_cast<float>(kHalfViewHeight) == Camera::kOrthographicSize);
double PixelsPerWorldUnit(Vector2 screen) { return screen.y / (2.0 * kHalfViewHeight); }

}  // namespace

void Canvas::FitToScreen(Vector2 screenPixels) {
  if (screenPixels.x <= 0.0f || screenPixels.y <= 0.0f) return;  // minimised window: keep the last size
  float width = kReferenceHeight * screenPixels.x / screenPixels.y;
  gameObject().SetSizeDelta({width, kReferenceHeight});
  unitsPerPixel_ = kReferenceHeight / screenPixels.y;
}

float Canvas::unitsPerPixel() const { return unitsPerPixel_; }

GameObject& Canvas::Create(Scene& scene, std::string name) {
  GameObject& object = scene.CreateObject(std::move(name));
  float scale = 1.0f / kUnitsPerWorldUnit;
  object.SetLocalScale({scale, scale, 1.0f});
  object.SetLocalPosition(Vector3::zero());
  object.AddComponent<Canvas>().FitToScreen(ScreenSize());
  return object;
}

Canvas* Canvas::main() {
  Scene* scene = SceneManager::activeScene();
  return scene ? scene->FindObjectOfType<Canvas>() : nullptr;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) {
  Vector2 size = ScreenSize();
  double perUnit = PixelsPerWorldUnit(size);
  return {static_cast<float>((screen.x - size.x * 0.5) / perUnit),
          static_cast<float>((size.y * 0.5 - screen.y) / perUnit), screen.z};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) {
  Vector2 size = ScreenSize();
  double perUnit = PixelsPerWorldUnit(size);
  return {static_cast<float>(world.x * perUnit + size.x * 0.5),
          static_cast<float>(size.y * 0.5 - world.y * perUnit)};
}

}  // namespace engine
