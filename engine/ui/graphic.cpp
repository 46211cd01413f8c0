#include "engine/ui/graphic.h"

#include <exception>

#include "engine/core/log.h"

namespace engine {

bool Graphic::HitTest(Vector2 world) const {
  Matrix2D toWorld = gameObject().localToWorld();
  // A rectangle squashed to nothing (scale 0, as in pop-in animations) covers no point.
  if (std::fabs(toWorld.Determinant()) < 1e-12f) return false;
  return gameObject().rect().Contains(toWorld.Inverse().MultiplyPoint(world));
}

bool MeshGraphic::verticesDirty() const {
  return dirty_ || gameObject().size() != builtSize_ || color_ != builtColor_;
}

const Mesh& MeshGraphic::mesh() {
  if (!verticesDirty()) return mesh_;
  dirty_ = false;
  builtSize_ = gameObject().size();
  builtColor_ = color_;
  mesh_.Clear();
  try {
    OnPopulateMesh(mesh_);
  } catch (const std::exception& e) {
    // A broken mesh is drawn empty until it is marked dirty again, not retried every frame.
    mesh_.Clear();
    Log::Error("Mesh of \"" + gameObject().name() + "\" could not be built: " + e.what());
  }
  return mesh_;
}

}  // namespace engine
