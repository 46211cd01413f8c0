/*
 * Matches glyphs by turning each stroke into series coefficients, pairing strokes at least total
 * cost and then building point pairs for the chosen strokes. MatchStrokes leaves its costs and
 * directions in `error` and `directMatch`, and FinalizeMatch reads them, so the two must run in
 * turn for one glyph pair before the next is begun. FinalizeMatch in turn sets `srcStroke` and
 * `tgtStroke` for GetStrokeMatch. Because of this shared scratch, one object can serve only one
 * match at a time. Target coefficients live in a table parallel to `targets` and outlast the
 * single match.
 */
#include "src/glyphs/engine/legendre_matching_method.h"

#include <algorithm>
#include <limits>

namespace Orvik::GlyphRecognition {

LegendreMatchingMethod::LegendreMatchingMethod(int seriesDegree, float matchThreshold)
    : degree(seriesDegree) {
  threshold = matchThreshold;
  // A virtual call made in a constructor runs this class's version, not an override in a derived
  // class.
  InitCoefficientsGenerator();
}

LegendreMatchingMethod::LegendreMatchingMethod(std::shared_ptr<LegendreSeries> generator,
                                               float matchThreshold)
    : legendreGenerator(std::move(generator)) {
  threshold = matchThreshold;
  // A null generator is accepted: `degree` stays 0, Match gives null and SetTargets holds nothing,
  // so MultiMatch returns -1.
  if (legendreGenerator) {
    degree = legendreGenerator->Degree();
    legendreGenerator->Init();
  }
}

void LegendreMatchingMethod::InitCoefficientsGenerator() {
  legendreGenerator = std::make_shared<LegendreSeries>(degree);
  legendreGenerator->Init();
}

std::string LegendreMatchingMethod::Name() const {
  return legendreGenerator ? legendreGenerator->ToString() : "[NullGenerator]";
}

// Needs a generator and non-null strokes; callers check the generator, directly or through
// `targetsHeld_`. Entry i belongs to stroke i, an order FinalizeMatch relies on to get from
// coefficients back to strokes.
LegendreMatchingMethod::GlyphCoefficients LegendreMatchingMethod::ComputeCoefficients(const Glyph& glyph) {
  GlyphCoefficients coefficients;
  coefficients.reserve(static_cast<std::size_t>(glyph.Length()));
  for (const auto& stroke : glyph) coefficients.push_back(legendreGenerator->Compute(*stroke));
  return coefficients;
}

// Without a series nothing can be compared.
std::shared_ptr<GlyphMatch> LegendreMatchingMethod::Match(const std::shared_ptr<Glyph>& src,
                                                          const std::shared_ptr<Glyph>& tgt) {
  if (!legendreGenerator || !src || !tgt) return nullptr;
  const auto srcGlyphCoeffs = ComputeCoefficients(*src);
  const auto tgtGlyphCoeffs = ComputeCoefficients(*tgt);
  return FinalizeMatch(src, tgt, MatchStrokes(srcGlyphCoeffs, tgtGlyphCoeffs));
}

// The glyph set hands out a new vector on every read, so "the same targets" means the same
// glyph objects at each index, not the same vector.
bool LegendreMatchingMethod::HoldsSameTargets(const std::vector<std::shared_ptr<Glyph>>& others) const {
  // The flag tells an empty list that was set from no list set at all. Pointers compare by
  // address, so a held glyph must not have its points changed in place: its old coefficients would
  // still be used.
  return targetsHeld_ && targets == others;
}

int LegendreMatchingMethod::MultiMatch(const std::shared_ptr<Glyph>& src,
                                       const std::vector<std::shared_ptr<Glyph>>& glyphs,
                                       std::shared_ptr<GlyphMatch>& bestMatch) {
  if (!HoldsSameTargets(glyphs)) SetTargets(glyphs);
  return MultiMatch(src, bestMatch);
}

// Builds the new table beside the old one, so that held coefficients can be moved across before
// the old table is replaced. Reuse goes by index: after A, B, C, the list A, C reuses A but
// computes C again, since index 1 held B.
void LegendreMatchingMethod::SetTargets(const std::vector<std::shared_ptr<Glyph>>& newTargets) {
  if (!legendreGenerator) return;
  std::vector<std::optional<GlyphCoefficients>> table(newTargets.size());
  for (std::size_t i = 0; i < newTargets.size(); ++i) {
    // A null target keeps an empty slot, so the indices MultiMatch returns still fit the caller's
    // list.
    if (!newTargets[i]) continue;
    if (targetsHeld_ && i < targets.size() && targets[i] == newTargets[i]) {
      table[i] = std::move(targetGlyphCoefficients[i]);
    } else {
      table[i] = ComputeCoefficients(*newTargets[i]);
      targetStrokesComputed_ += newTargets[i]->Length();
    }
  }
  targets = newTargets;
  targetGlyphCoefficients = std::move(table);
  targetsHeld_ = true;
}

// Computes the source coefficients once and tries them on each held target. Targets with another
// stroke count, or with a pair that GetStrokeMatch refuses, yield a null match and are passed
// over. If none is left the result is -1 and `bestMatch` stays null.
int LegendreMatchingMethod::MultiMatch(const std::shared_ptr<Glyph>& src,
                                       std::shared_ptr<GlyphMatch>& bestMatch) {
  bestMatch.reset();
  if (!targetsHeld_ || !src || targets.size() != targetGlyphCoefficients.size()) return -1;
  const auto srcGlyphCoeffs = ComputeCoefficients(*src);
  float bestCost = std::numeric_limits<float>::infinity();
  int bestIndex = -1;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (!targetGlyphCoefficients[i]) continue;
    auto match = FinalizeMatch(src, targets[i], MatchStrokes(srcGlyphCoeffs, *targetGlyphCoefficients[i]));
    // The strict comparison keeps the lower index on a tie and never accepts an infinite or NaN
    // cost.
    if (match && match->Cost() < bestCost) {
      bestMatch = match;
      bestCost = match->Cost();
      bestIndex = static_cast<int>(i);
    }
  }
  return bestIndex;
}

// Row i stands for source stroke i and column j for target stroke j. Each cell keeps the cheaper
// reading direction, so the assignment weighs strokes without regard to how they were drawn.
// Glyphs of different stroke counts give no assignment.
std::optional<std::vector<int>> LegendreMatchingMethod::MatchStrokes(
    const GlyphCoefficients& srcGlyphCoeffs, const GlyphCoefficients& tgtGlyphCoeffs) {
  if (srcGlyphCoeffs.size() != tgtGlyphCoeffs.size()) return std::nullopt;
  const std::size_t n = srcGlyphCoeffs.size();
  error.assign(n, std::vector<float>(n));
  directMatch.assign(n, std::vector<bool>(n));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      const float a = StrokeCoeffDiff(srcGlyphCoeffs[i], tgtGlyphCoeffs[j]);
      const float b = InvStrokeCoeffDiff(srcGlyphCoeffs[i], tgtGlyphCoeffs[j]);
      // A forward difference of 0.4 and a backward one of 0.1 store 0.1 and false; a tie also
      // counts as reversed.
      directMatch[i][j] = a < b;
      error[i][j] = a < b ? a : b;
    }
  return HungarianMethod(error);
}

// Must follow the MatchStrokes call that produced `indexMatch`, while its scratch still holds this
// pair's values. One stroke pair without a match drops the whole glyph match.
std::shared_ptr<GlyphMatch> LegendreMatchingMethod::FinalizeMatch(
    const std::shared_ptr<Glyph>& src, const std::shared_ptr<Glyph>& tgt,
    const std::optional<std::vector<int>>& indexMatch) {
  if (!indexMatch) return nullptr;
  std::vector<std::shared_ptr<StrokeMatch>> strokeMatches;
  strokeMatches.reserve(indexMatch->size());
  for (std::size_t i = 0; i < indexMatch->size(); ++i) {
    // Entry i of the assignment names the target stroke given to source stroke i.
    const auto j = static_cast<std::size_t>((*indexMatch)[i]);
    srcStroke = (*src)[static_cast<int>(i)];
    tgtStroke = (*tgt)[static_cast<int>(j)];
    auto match = GetStrokeMatch(error[i][j], directMatch[i][j]);
    if (!match) return nullptr;
    strokeMatches.push_back(std::move(match));
  }
  // Lets go of the shared strokes, so this object does not keep them alive between matches.
  srcStroke.reset();
  tgtStroke.reset();
  auto result = MakeGlyphMatch(src, tgt, std::move(strokeMatches));
  // With the scratch emptied, another FinalizeMatch needs a fresh MatchStrokes first.
  error.clear();
  directMatch.clear();
  return result;
}

// Both arrays must come from series of the same degree, since the length of the first governs the
// loop.
float LegendreMatchingMethod::StrokeCoeffDiff(const std::vector<Vector2>& aCoeffs,
                                              const std::vector<Vector2>& bCoeffs) const {
  float sum = 0.0f;
  for (std::size_t k = 0; k < aCoeffs.size(); ++k) sum += Vector2::SqrDistance(aCoeffs[k], bCoeffs[k]);
  return sum;
}

// Reading a stroke backwards turns t into -t, and P_k(-t) = (-1)^k P_k(t).
float LegendreMatchingMethod::InvStrokeCoeffDiff(const std::vector<Vector2>& aCoeffs,
                                                 const std::vector<Vector2>& bCoeffs) const {
  float sum = 0.0f;
  for (std::size_t k = 0; k < aCoeffs.size(); ++k) {
    // Only odd coefficients change sign: at k = 1, (0.5, 0) against (-0.5, 0) differs by 1
    // forwards and by 0 backwards.
    const Vector2 a = k % 2 == 0 ? aCoeffs[k] : -aCoeffs[k];
    sum += Vector2::SqrDistance(a, bCoeffs[k]);
  }
  return sum;
}

// Pair k is (floor(k b / m), floor(k b / n)) with b = min(n, m): max(n, m) pairs from the
// first points to the last. A reversed match runs the source from its last point instead.
// Forwards the stroke weighs its pair count; backwards its pair count cancels and d + 1 remains.
std::shared_ptr<StrokeMatch> LegendreMatchingMethod::GetStrokeMatch(float strokeError, bool direct) const {
  const int n = srcStroke->Length();
  const int m = tgtStroke->Length();
  if (n <= 1 || m <= 1) return nullptr;
  const int b = std::min(n, m);
  std::vector<int> aIndices, bIndices;
  aIndices.reserve(static_cast<std::size_t>(std::max(n, m)));
  bIndices.reserve(static_cast<std::size_t>(std::max(n, m)));
  // The first pair is (0, 0), so `c` already stands at the product for the second.
  int e = 0, f = 0, c = b;
  // For n = 3 and m = 2 the pairs are (0, 0), (1, 0), (2, 1), and a reversed source gives 2, 1, 0
  // instead. Both indices pass their ends in the same step, after max(n, m) pairs.
  while (e < n && f < m) {
    aIndices.push_back(direct ? e : n - 1 - e);
    bIndices.push_back(f);
    e = c / m;
    f = c / n;
    c += b;
  }
  const auto pairs = static_cast<float>(aIndices.size());
  const float cost = direct ? strokeError : pairs * strokeError;
  const float weight = direct ? pairs : pairs * static_cast<float>(degree + 1);
  return std::make_shared<StrokeMatch>(cost, weight, srcStroke, tgtStroke, std::move(aIndices),
                                       std::move(bIndices));
}

}  // namespace Orvik::GlyphRecognition
