#include "engine/ui/graphic.h"

#include "engine/core/safe_call.h"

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
  // A broken mesh is drawn empty until it is marked dirty again, not retried every frame.
  if (!CallSafely("Mesh of \"" + gameObject().name() + "\"", [this] { OnPopulateMesh(mesh_); }))
    mesh_.Clear();
  return mesh_;
}

}  // namespace engine
