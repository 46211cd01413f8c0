#include "src/glyphs/engine/sqr_dtw_matching_memory_cost_method.h"

namespace Orvik::GlyphRecognition {

SqrDTWMatchingMemoryCostMethod::SqrDTWMatchingMemoryCostMethod(float alpha, float matchThreshold)
    : SqrDistanceDTWMatchingMethod(matchThreshold), memoryCost(alpha) {}

// The cost starts from the mean squared offset of the two end pairs and adds the memory cost
// of each step, walking the path back from the pair of last points.
std::shared_ptr<StrokeMatch> SqrDTWMatchingMemoryCostMethod::GetStrokeMatch() {
  const Stroke& s = *srcStroke;
  const Stroke& t = *tgtStroke;
  const int n = s.Length();
  const int m = t.Length();
  if (n < 2 || m < 2) return nullptr;
  BuildDTW();
  std::vector<int> aIndices, bIndices;
  bool inverse = false;
  TracePath(aIndices, bIndices, inverse);
  DropTables();

  float cost = inverse ? MemoryCost::StartCost(s[n - 1], s[0], t[0], t[m - 1])
                       : MemoryCost::StartCost(s[0], s[n - 1], t[0], t[m - 1]);
  auto offset = [&](std::size_t k) { return s[aIndices[k]] - t[bIndices[k]]; };
  Vector2 e = offset(aIndices.size() - 1);
  for (std::size_t k = aIndices.size() - 1; k-- > 0;) {
    const Vector2 next = offset(k);
    cost += FeatureDistance(e, next);
    e = next;
  }
  const auto weight = static_cast<float>(aIndices.size());
  return std::make_shared<StrokeMatch>(cost, weight, srcStroke, tgtStroke, std::move(aIndices),
                                       std::move(bIndices));
}

}  // namespace Orvik::GlyphRecognition
