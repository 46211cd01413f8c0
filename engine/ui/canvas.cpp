#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// Without a runtime (unit tests of pure placement) the screen is the harness's default.
constexpr Vector2 kFallbackScreen{1920.0f, 1080.0f};
constexpr double kMillimetresPerInch = 25.4;

Vector2 ScreenSize() {
  Vector2 size = Runtime::HasCurrent() ? Runtime::Current().screenSize() : kFallbackScreen;
  return size.x > 0.0f && size.y > 0.0f ? size : kFallbackScreen;
}

Insets SafeInsets() { return Runtime::HasCurrent() ? Runtime::Current().safeInsets() : Insets{}; }

// Canvas units per pixel, worked in double so that round trips through pixels come back as
// the floats they started from on the usual screens (1080 pixels high: exactly one).
double UnitsPerPixel(Vector2 pixels, Insets insets) {
  double safeWidth = std::max(1.0, static_cast<double>(pixels.x) - insets.left - insets.right);
  double safeHeight = std::max(1.0, static_cast<double>(pixels.y) - insets.top - insets.bottom);
  return std::max(Canvas::kPlayArea.x / safeWidth, Canvas::kPlayArea.y / safeHeight);
}

}  // namespace

ScreenFit ScreenFit::Of(Vector2 pixels, Insets insets) {
  double perPixel = UnitsPerPixel(pixels, insets);
  auto units = [perPixel](double px) { return static_cast<float>(px * perPixel); };
  Vector2 canvas{units(pixels.x), units(pixels.y)};
  // The safe area about the canvas's centre, y up (the insets count from the top, y down).
  Rect safe = Rect::MinMax(-canvas.x / 2.0f + units(insets.left), -canvas.y / 2.0f + units(insets.bottom),
                           canvas.x / 2.0f - units(insets.right), canvas.y / 2.0f - units(insets.top));
  return {canvas, static_cast<float>(perPixel), safe};
}

ScreenFit ScreenFit::Current() { return Of(ScreenSize(), SafeInsets()); }

void Canvas::FitToScreen(Vector2 screenPixels) {
  if (screenPixels.x <= 0.0f || screenPixels.y <= 0.0f) return;  // minimised window: keep the last size
  ScreenFit fit = ScreenFit::Of(screenPixels, SafeInsets());
  gameObject().SetSizeDelta(fit.canvas);
  unitsPerPixel_ = fit.unitsPerPixel;
  for (SafeAreaAnchor* anchor : gameObject().GetComponentsInChildren<SafeAreaAnchor>(true)) anchor->Place();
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

bool Canvas::Upright() {
  Vector2 size = ScreenSize();
  return size.y > size.x;
}

Rect Canvas::SafeArea() { return ScreenFit::Current().safeArea; }

float Canvas::MinimumButton() {
  Vector2 size = ScreenSize();
  float inches = Runtime::HasCurrent() ? Runtime::Current().screenInches() : Runtime::kTabletInches;
  double pixelsPerInch = std::hypot(size.x, size.y) / inches;
  return static_cast<float>(kMinimumButtonMm / kMillimetresPerInch * pixelsPerInch *
                            ScreenFit::Current().unitsPerPixel);
}

void SafeAreaAnchor::Place() {
  GameObject& object = gameObject();
  GameObject* parent = object.parent();
  if (!parent) return;
  // The safe area's edges in the parent (the canvas) against the parent's own edges.
  Rect safe = ScreenFit::Current().safeArea;
  Vector2 half = parent->size() * 0.5f;
  Vector2 anchor = object.anchorMin();
  auto shift = [](float a, float low, float high) { return a < 0.5f ? low : (a > 0.5f ? high : 0.0f); };
  Vector2 moved{offset.x + shift(anchor.x, safe.xMin() + half.x, safe.xMax() - half.x),
                offset.y + shift(anchor.y, safe.yMin() + half.y, safe.yMax() - half.y)};
  Vector3 position = object.localPosition();
  if (position.x != moved.x || position.y != moved.y) object.SetLocalPosition({moved.x, moved.y, position.z});
}

double Camera::PixelsPerWorldUnit(Vector2 pixels) {
  return Canvas::kUnitsPerWorldUnit / UnitsPerPixel(pixels, SafeInsets());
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
