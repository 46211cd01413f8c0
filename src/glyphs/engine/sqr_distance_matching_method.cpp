/*
 * Runs the greedy walk twice, with the source read forwards and backwards, and returns the cheaper
 * result as the match; strokes of fewer than two points give none.
 */
#include "src/glyphs/engine/sqr_distance_matching_method.h"

#include "src/glyphs/engine/greedy_walk.h"

namespace Orvik::GlyphRecognition {

SqrDistanceMatchingMethod::SqrDistanceMatchingMethod(float matchThreshold) { threshold = matchThreshold; }

std::shared_ptr<StrokeMatch> SqrDistanceMatchingMethod::GetStrokeMatch() {
  const Stroke& s = *srcStroke;
  const Stroke& t = *tgtStroke;
  const int n = s.Length();
  const int m = t.Length();
  if (n <= 1 || m <= 1) return nullptr;

  GreedyWalk forward;
  // The cost depends on the last index pair alone, so the first pair is ignored.
  forward.Run(n, m, Vector2::SqrDistance(s[0], t[0]),
              [&](int, int, int i, int j) { return Vector2::SqrDistance(s[i], t[j]); });
  GreedyWalk reverse;
  // Only the source is mirrored: with n = 3, index 0 reads s[2].
  reverse.Run(n, m, Vector2::SqrDistance(s[n - 1], t[0]),
              [&](int, int, int i, int j) { return Vector2::SqrDistance(s[n - 1 - i], t[j]); });
  return GreedyWalk::CheaperMatch(forward, reverse, srcStroke, tgtStroke);
}

}  // namespace Orvik::GlyphRecognition
