/*
 * Holds the outcome of a match and produces the strokes between source and target by asking each
 * stroke match for its shape at t. GetLerpStrokes() makes new strokes, while SetLerpStrokes()
 * refreshes the caller's and falls back to the former when the counts differ.
 */
#include "src/glyphs/engine/glyph_match.h"

namespace Orvik::GlyphRecognition {

GlyphMatch::GlyphMatch(std::shared_ptr<Glyph> src, std::shared_ptr<Glyph> tgt,
                       std::vector<std::shared_ptr<StrokeMatch>> matches, float cost, float threshold)
    : source(std::move(src)),
      target(std::move(tgt)),
      strokeMatches_(std::move(matches)),
      cost_(cost),
      threshold_(threshold) {}

std::vector<std::shared_ptr<Stroke>> GlyphMatch::GetLerpStrokes(float t) const {
  std::vector<std::shared_ptr<Stroke>> strokes;
  strokes.reserve(strokeMatches_.size());
  for (const auto& match : strokeMatches_) strokes.push_back(match->Lerp(t));
  return strokes;
}

// A missing stroke in a reused array is made anew rather than dereferenced.
void GlyphMatch::SetLerpStrokes(float t, std::vector<std::shared_ptr<Stroke>>& strokesArray) const {
  if (strokesArray.size() != strokeMatches_.size()) {
    strokesArray = GetLerpStrokes(t);
    return;
  }
  for (std::size_t i = 0; i < strokeMatches_.size(); ++i) {
    // An existing stroke is changed in place, so other holders of the same pointer see the new
    // shape too.
    if (strokesArray[i])
      strokesArray[i]->SetToMatchLerp(*strokeMatches_[i], t);
    else
      strokesArray[i] = strokeMatches_[i]->Lerp(t);
  }
}

}  // namespace Orvik::GlyphRecognition
