// The common base of the point-based methods: every source stroke is compared with every
// target stroke, and the strokes are assigned to each other at least total cost.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "src/glyphs/engine/matching_method.h"

namespace Orvik::GlyphRecognition {

class StrokeToStrokeMatchingMethod : public MatchingMethod {
 public:
  static constexpr float defaultThreshold = 0.09f;

  // The glyph's cost is the root of the mean cost per point pair over all assigned strokes.
  std::shared_ptr<GlyphMatch> Match(const std::shared_ptr<Glyph>& src,
                                    const std::shared_ptr<Glyph>& tgt) override;
  // The target stroke index of each source stroke; none for unequal stroke counts, a pair
  // that cannot be compared, or a failed assignment.
  virtual std::optional<std::vector<int>> MatchStrokes(const Glyph& src, const Glyph& tgt);

 protected:
  StrokeToStrokeMatchingMethod() = default;
  // Compares srcStroke with tgtStroke; none when the pair cannot be compared.
  virtual std::shared_ptr<StrokeMatch> GetStrokeMatch() = 0;

  // Scratch of one match.
  std::vector<std::vector<float>> error;
  std::vector<std::vector<std::shared_ptr<StrokeMatch>>> matchMatrix;
  std::shared_ptr<Stroke> srcStroke;
  std::shared_ptr<Stroke> tgtStroke;
};

}  // namespace Orvik::GlyphRecognition
