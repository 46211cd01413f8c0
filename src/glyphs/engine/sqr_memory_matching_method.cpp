/*
 * Runs the greedy walk over the source in both directions, charging each step for the change
 * between two offsets, and returns the cheaper match, or none for strokes of fewer than two
 * points.
 */
#include "src/glyphs/engine/sqr_memory_matching_method.h"

#include "src/glyphs/engine/greedy_walk.h"

namespace Orvik::GlyphRecognition {

SqrMemoryMatchingMethod::SqrMemoryMatchingMethod(float alpha, float matchThreshold) : memoryCost(alpha) {
  threshold = matchThreshold;
}

std::shared_ptr<StrokeMatch> SqrMemoryMatchingMethod::GetStrokeMatch() {
  const Stroke& s = *srcStroke;
  const Stroke& t = *tgtStroke;
  const int n = s.Length();
  const int m = t.Length();
  if (n <= 1 || m <= 1) return nullptr;

  GreedyWalk forward;
  forward.Run(n, m, MemoryCost::StartCost(s[0], s[n - 1], t[0], t[m - 1]),
              [&](int i, int j, int i2, int j2) { return FeatureDistance(s[i] - t[j], s[i2] - t[j2]); });
  GreedyWalk reverse;
  // Both offsets and the start cost must use the same mirrored source, or the two walks' costs
  // would not be comparable.
  reverse.Run(n, m, MemoryCost::StartCost(s[n - 1], s[0], t[0], t[m - 1]), [&](int i, int j, int i2, int j2) {
    return FeatureDistance(s[n - 1 - i] - t[j], s[n - 1 - i2] - t[j2]);
  });
  return GreedyWalk::CheaperMatch(forward, reverse, srcStroke, tgtStroke);
}

}  // namespace Orvik::GlyphRecognition
