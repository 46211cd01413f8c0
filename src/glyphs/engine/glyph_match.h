// The result of matching a written glyph against a stored one.
#pragma once

#include <memory>
#include <vector>

#include "src/glyphs/engine/glyph.h"
#include "src/glyphs/engine/stroke_match.h"

namespace Orvik::GlyphRecognition {

// Immutable: a cost (lower is better), the method's threshold at the time, and one stroke
// match per source stroke, in source stroke order.
class GlyphMatch {
 public:
  using StrokeMatch = Orvik::GlyphRecognition::StrokeMatch;

  GlyphMatch(std::shared_ptr<Glyph> src, std::shared_ptr<Glyph> tgt,
             std::vector<std::shared_ptr<StrokeMatch>> matches, float cost, float threshold);

  std::shared_ptr<Glyph> source;
  std::shared_ptr<Glyph> target;

  float Cost() const { return cost_; }
  float Threshold() const { return threshold_; }
  // Cost within the threshold; a NaN cost is never valid.
  bool Valid() const { return cost_ <= threshold_; }
  const std::vector<std::shared_ptr<StrokeMatch>>& strokeMatches() const { return strokeMatches_; }

  // New strokes of the in-between shape at `t` (0: the source, 1: the target).
  std::vector<std::shared_ptr<Stroke>> GetLerpStrokes(float t) const;
  // The same into `strokesArray`, reusing its strokes when it has one per stroke match, so an
  // animation can refresh the same strokes every frame; otherwise the array is replaced.
  void SetLerpStrokes(float t, std::vector<std::shared_ptr<Stroke>>& strokesArray) const;

 private:
  std::vector<std::shared_ptr<StrokeMatch>> strokeMatches_;
  float cost_;
  float threshold_;
};

using GlyphMatchPtr = std::shared_ptr<GlyphMatch>;

}  // namespace Orvik::GlyphRecognition
