/*
 * Settles a source and target stroke's match from two walks that have already run, the reverse one
 * over the flipped source; for three points its source indices 0, 1, 2 become 2, 1, 0.
 */
#include "src/glyphs/engine/greedy_walk.h"

namespace Orvik::GlyphRecognition {

std::shared_ptr<StrokeMatch> GreedyWalk::CheaperMatch(GreedyWalk& forward, GreedyWalk& reverse,
                                                      const std::shared_ptr<Stroke>& a,
                                                      const std::shared_ptr<Stroke>& b) {
  reverse.ReverseSource(a->Length());
  GreedyWalk& best = forward.total < reverse.total ? forward : reverse;
  // Counted before the lists are moved out below.
  const auto weight = static_cast<float>(best.sourceIndices.size());
  return std::make_shared<StrokeMatch>(best.total, weight, a, b, std::move(best.sourceIndices),
                                       std::move(best.targetIndices));
}

}  // namespace Orvik::GlyphRecognition
