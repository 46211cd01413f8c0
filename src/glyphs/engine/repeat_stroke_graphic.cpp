/*
 * Builds a strip of vertex pairs, one pair per point, and accumulates u segment by segment; a
 * stroke of fewer than two points adds nothing.
 */
#include "src/glyphs/engine/repeat_stroke_graphic.h"

namespace Orvik::GlyphRecognition {

using engine::Vector3;

void RepeatStrokeGraphic::BuildStrokeMesh(const Stroke& s, engine::Mesh& mesh) {
  const int n = s.Length();
  if (n < 2) return;
  float f = 0.0f;
  Vector3 p = Position(s, 0);
  Vector3 normal = HalfWidthNormal(p, Position(s, 1), f);
  AppendPair(mesh, p - normal, p + normal, 0.0f, true);
  float u = f;

  for (int k = 1; k < n - 1; ++k) {
    p = Position(s, k);
    float g = 0.0f;
    const Vector3 next = HalfWidthNormal(p, Position(s, k + 1), g);
    const Vector3 joint = JointOffset(normal, next);
    AppendPair(mesh, p - joint, p + joint, u, false);
    // Added after the pair is appended, because g belongs to the segment that starts at this
    // point.
    u += g;
    normal = next;
  }

  p = Position(s, n - 1);
  AppendPair(mesh, p - normal, p + normal, u, false);
}

}  // namespace Orvik::GlyphRecognition
