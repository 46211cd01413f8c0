// Stretches one texture over each whole stroke, with a cap of half the width beyond each end.
#pragma once

#include "src/glyphs/engine/stroke_graphic.h"

namespace Orvik::GlyphRecognition {

class CapStretchStrokeGraphic : public StrokeGraphic {
 public:
  // The share of the texture's u range given to each cap, within [0, 0.5]. The body between
  // the caps is spread evenly by point count.
  float capSize = 0.5f;

 protected:
  // 2n + 4 vertices and 2n + 2 triangles for a stroke of n points.
  void BuildStrokeMesh(const Stroke& s, engine::Mesh& mesh) override;
};

}  // namespace Orvik::GlyphRecognition
