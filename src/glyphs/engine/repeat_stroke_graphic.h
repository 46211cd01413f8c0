// Repeats the texture along each stroke, once per stroke width of path.
#pragma once

#include "src/glyphs/engine/stroke_graphic.h"

namespace Orvik::GlyphRecognition {

class RepeatStrokeGraphic : public StrokeGraphic {
 protected:
  // 2n vertices and 2n - 2 triangles for a stroke of n points; u is the path length from
  // the first point in stroke widths.
  void BuildStrokeMesh(const Stroke& s, engine::Mesh& mesh) override;
};

}  // namespace Orvik::GlyphRecognition
