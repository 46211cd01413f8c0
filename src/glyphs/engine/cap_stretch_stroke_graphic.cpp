/*
 * Lays a stroke out as a ribbon of vertex pairs, one on each side of the path, with an extra pair
 * beyond each end for the caps.
 */
#include "src/glyphs/engine/cap_stretch_stroke_graphic.h"

namespace Orvik::GlyphRecognition {

using engine::Vector3;

void CapStretchStrokeGraphic::BuildStrokeMesh(const Stroke& s, engine::Mesh& mesh) {
  const int n = s.Length();
  if (n < 2) return;
  const float a = capSize;
  // With capSize 0.25 and three points the step is 0.25, so u runs 0, 0.25, 0.5, 0.75, 1.
  const float bodyStep = (1.0f - 2.0f * a) / static_cast<float>(n - 1);
  float f = 0.0f;

  Vector3 p = Position(s, 0);
  Vector3 normal = HalfWidthNormal(p, Position(s, 1), f);
  // The normal turned a quarter, so the cap is as long as the normal.
  const Vector3 back(-normal.y, normal.x, 0.0f);
  AppendPair(mesh, p - normal + back, p + normal + back, 0.0f, true);
  AppendPair(mesh, p - normal, p + normal, a, false);

  float u = a;
  for (int k = 1; k < n - 1; ++k) {
    u += bodyStep;
    p = Position(s, k);
    const Vector3 next = HalfWidthNormal(p, Position(s, k + 1), f);
    const Vector3 joint = JointOffset(normal, next);
    AppendPair(mesh, p - joint, p + joint, u, false);
    normal = next;
  }

  u += bodyStep;
  p = Position(s, n - 1);
  AppendPair(mesh, p - normal, p + normal, u, false);
  const Vector3 forward(normal.y, -normal.x, 0.0f);
  u += a;
  AppendPair(mesh, p - normal + forward, p + normal + forward, u, false);
}

}  // namespace Orvik::GlyphRecognition
