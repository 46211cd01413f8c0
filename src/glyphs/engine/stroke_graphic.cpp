/*
 * Keeps a list of strokes and turns it into mesh vertices when the engine asks for them. Setting
 * or clearing only stores the list and marks the vertices dirty. OnPopulateMesh then refreshes the
 * scale, width and colour that the helpers below read, before it hands the strokes one by one to
 * the subclass's BuildStrokeMesh.
 */
#include "src/glyphs/engine/stroke_graphic.h"

namespace Orvik::GlyphRecognition {

using engine::Vector3;

void StrokeGraphic::SetStrokes(const Glyph& glyph) { SetStrokes(glyph.strokes()); }

void StrokeGraphic::SetStrokes(std::vector<std::shared_ptr<Stroke>> strokes) {
  strokes_ = std::move(strokes);
  SetVerticesDirty();
}

void StrokeGraphic::ClearStrokes() {
  strokes_.reset();
  SetVerticesDirty();
}

void StrokeGraphic::OnPopulateMesh(engine::Mesh& mesh) {
  mesh.Clear();
  if (!strokes_) return;
  const engine::Rect r = gameObject().rect();
  scale_ = {r.width, r.height};
  width_ = relativeWidth * scale_.magnitude();
  vertexColor_ = engine::Color32::From(color());
  for (const auto& stroke : *strokes_)
    if (stroke) BuildStrokeMesh(*stroke, mesh);
}

Vector3 StrokeGraphic::Position(const Stroke& s, int k) const {
  return {scale_.x * s[k].x, scale_.y * s[k].y, 0.0f};
}

Vector3 StrokeGraphic::HalfWidthNormal(Vector3 p, Vector3 q, float& f) const {
  Vector3 n(p.y - q.y, q.x - p.x, 0.0f);
  f = n.magnitude() / width_;
  // With width 2 and a segment 6 long, f is 3 and n shrinks to length 1.
  if (f > 0) n = n * (0.5f / f);
  return n;
}

Vector3 StrokeGraphic::JointOffset(Vector3 n, Vector3 m) const {
  return (n + m).normalized() * width_ * 0.5f;
}

void StrokeGraphic::AppendPair(engine::Mesh& mesh, Vector3 minus, Vector3 plus, float u, bool first) const {
  mesh.AddVertex(minus, vertexColor_, {u, 0.0f});
  mesh.AddVertex(plus, vertexColor_, {u, 1.0f});
  if (first) return;
  const int c = mesh.vertexCount();
  mesh.AddTriangle(c - 4, c - 3, c - 2);
  mesh.AddTriangle(c - 2, c - 3, c - 1);
}

}  // namespace Orvik::GlyphRecognition
