// A UI element that draws strokes as textured ribbons of constant width, scaled by its
// rectangle so that a normalised glyph (about -0.5 to 0.5) fills it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/graphic.h"
#include "src/glyphs/engine/glyph.h"

namespace Orvik::GlyphRecognition {

class StrokeGraphic : public engine::MeshGraphic {
 public:
  // Stroke width as a share of the rectangle's diagonal, within [0, 0.5].
  float relativeWidth = 0.02f;

  // Shows the glyph's strokes (shared, not copied).
  void SetStrokes(const Glyph& glyph);
  // Shows these strokes; a caller that changes them in place sets them again to redraw.
  void SetStrokes(std::vector<std::shared_ptr<Stroke>> strokes);
  void ClearStrokes();
  // True when no strokes are set; an empty list is not clear.
  bool IsClear() const { return !strokes_.has_value(); }

  // The rectangle's size and the stroke width in local units, as of the last mesh build.
  Vector2 scale() const { return scale_; }
  float width() const { return width_; }

 protected:
  void OnPopulateMesh(engine::Mesh& mesh) override;
  // Appends the ribbon of one stroke; strokes of fewer than two points add nothing.
  virtual void BuildStrokeMesh(const Stroke& s, engine::Mesh& mesh) = 0;

  // --- geometry shared by the ribbons ---
  engine::Vector3 Position(const Stroke& s, int k) const;
  // The segment's direction turned a quarter left, of length width / 2 (zero for a point).
  // `f` receives the segment's length in stroke widths.
  engine::Vector3 HalfWidthNormal(engine::Vector3 p, engine::Vector3 q, float& f) const;
  // The offset at an inner point between segments of normals n and m: width / 2 along n + m.
  engine::Vector3 JointOffset(engine::Vector3 n, engine::Vector3 m) const;
  // Appends the vertices p - offset (v = 0) and p + offset (v = 1); every pair after the first
  // of a ribbon closes a quad with the pair before it.
  void AppendPair(engine::Mesh& mesh, engine::Vector3 minus, engine::Vector3 plus, float u, bool first) const;

 private:
  std::optional<std::vector<std::shared_ptr<Stroke>>> strokes_;
  Vector2 scale_{1.0f, 1.0f};
  float width_ = 0.0f;
  engine::Color32 vertexColor_;
};

}  // namespace Orvik::GlyphRecognition
