#include "src/glyphs/engine/sqr_memory_matching_method.h"

#include "src/glyphs/engine/greedy_walk.h"

namespace Orvik::GlyphRecognition {

SqrMemoryMatchingMethod::SqrMemoryMatchingMethod(float alpha, float threshold)
    : half1PlusSqrAlpha((1.0f + alpha * alpha) * 0.5f), half4TimesAlpha(alpha + alpha) {
  this->threshold = threshold;
}

float SqrMemoryMatchingMethod::FeatureDistance(Vector2 a, Vector2 b) const {
  return half1PlusSqrAlpha * (a.sqrMagnitude() + b.sqrMagnitude()) - half4TimesAlpha * Vector2::Dot(a, b);
}

std::shared_ptr<StrokeMatch> SqrMemoryMatchingMethod::GetStrokeMatch() {
  const Stroke& s = *srcStroke;
  const Stroke& t = *tgtStroke;
  const int n = s.Length();
  const int m = t.Length();
  if (n <= 1 || m <= 1) return nullptr;

  // The start cost is the mean squared offset of the two end pairs.
  GreedyWalk forward;
  forward.Run(n, m, (Vector2::SqrDistance(s[0], t[0]) + Vector2::SqrDistance(s[n - 1], t[m - 1])) * 0.5f,
              [&](int i, int j, int i2, int j2) { return FeatureDistance(s[i] - t[j], s[i2] - t[j2]); });
  GreedyWalk reverse;
  reverse.Run(n, m, (Vector2::SqrDistance(s[n - 1], t[0]) + Vector2::SqrDistance(s[0], t[m - 1])) * 0.5f,
              [&](int i, int j, int i2, int j2) {
                return FeatureDistance(s[n - 1 - i] - t[j], s[n - 1 - i2] - t[j2]);
              });
  reverse.ReverseSource(n);

  GreedyWalk& best = forward.total < reverse.total ? forward : reverse;
  const auto weight = static_cast<float>(best.sourceIndices.size());
  return std::make_shared<StrokeMatch>(best.total, weight, srcStroke, tgtStroke, std::move(best.sourceIndices),
                                       std::move(best.targetIndices));
}

}  // namespace Orvik::GlyphRecognition
