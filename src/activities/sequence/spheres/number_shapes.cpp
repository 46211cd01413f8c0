/*
 * Puts the current shape into the holder and moves between shapes by writing a static index and
 * loading the scene again, so the index in TracingProgress carries the choice across the reload.
 */
#include "src/activities/sequence/spheres/number_shapes.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "src/activities/sequence/spheres/tracing_progress.h"

namespace wumblers {

std::string NumberShapes::ShapeName(int index) { return std::to_string(index + 1) + "-Number"; }

int NumberShapes::Current() { return std::clamp(TracingProgress::currentShape, 0, kShapes - 1); }

void NumberShapes::OnCreate() {
  // The clamped index is written back, so hasNext and hasPrevious start from a value within 0 to
  // 10.
  TracingProgress::currentShape = Current();
  if (!makeShape) return;
  engine::GameObjectPtr shape = makeShape(TracingProgress::currentShape + 1);
  if (!shape) return;
  shape->SetName(ShapeName(TracingProgress::currentShape));
  // First, because SphereBuild reads child 0 of the holder to choose its number of spheres.
  gameObject().AddChild(shape).SetAsFirstSibling();
}

bool NumberShapes::hasNext() const { return TracingProgress::currentShape < kShapes - 1; }
bool NumberShapes::hasPrevious() const { return TracingProgress::currentShape > 0; }

void NumberShapes::Next() {
  if (hasNext()) Show(TracingProgress::currentShape + 1);
}

void NumberShapes::Previous() {
  if (hasPrevious()) Show(TracingProgress::currentShape - 1);
}

void NumberShapes::Show(int index) {
  TracingProgress::currentShape = index;
  engine::SceneManager::LoadScene(kSceneName);
}

}  // namespace wumblers
