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

// The camera shows 2 × kOrthographicSize world units over the screen's height.
float WorldUnitsPerPixel(Vector2 screen) { return 2.0f * Camera::kOrthographicSize / screen.y; }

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
  float perPixel = WorldUnitsPerPixel(size);
  return {(screen.x - size.x * 0.5f) * perPixel, (size.y * 0.5f - screen.y) * perPixel, screen.z};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) {
  Vector2 size = ScreenSize();
  float perPixel = WorldUnitsPerPixel(size);
  return {world.x / perPixel + size.x * 0.5f, size.y * 0.5f - world.y / perPixel};
}

}  // namespace engine
