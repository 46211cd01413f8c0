/*
 * Builds a glyph match out of stroke matches. Match calls MatchStrokes, which sends each pair to
 * the subclass's GetStrokeMatch through srcStroke and tgtStroke and leaves the results in
 * matchMatrix, where Match picks the assigned ones. Because these fields carry the data between
 * the steps, one object can run only one match at a time.
 */
#include "src/glyphs/engine/stroke_to_stroke_matching_method.h"

namespace Orvik::GlyphRecognition {

std::shared_ptr<GlyphMatch> StrokeToStrokeMatchingMethod::Match(const std::shared_ptr<Glyph>& src,
                                                                const std::shared_ptr<Glyph>& tgt) {
  if (!src || !tgt) return nullptr;
  const auto indexMatch = MatchStrokes(*src, *tgt);
  if (!indexMatch) return nullptr;
  std::vector<std::shared_ptr<StrokeMatch>> strokeMatches;
  strokeMatches.reserve(indexMatch->size());
  // Row i belongs to source stroke i, so the matches come out in source order.
  for (std::size_t i = 0; i < indexMatch->size(); ++i)
    strokeMatches.push_back(matchMatrix[i][static_cast<std::size_t>((*indexMatch)[i])]);
  auto match = MakeGlyphMatch(src, tgt, std::move(strokeMatches));
  error.clear();
  matchMatrix.clear();
  return match;
}

std::optional<std::vector<int>> StrokeToStrokeMatchingMethod::MatchStrokes(const Glyph& src,
                                                                           const Glyph& tgt) {
  if (src.Length() != tgt.Length()) return std::nullopt;
  const auto n = static_cast<std::size_t>(src.Length());
  error.assign(n, std::vector<float>(n));
  matchMatrix.assign(n, std::vector<std::shared_ptr<StrokeMatch>>(n));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      srcStroke = src[static_cast<int>(i)];
      tgtStroke = tgt[static_cast<int>(j)];
      auto m = GetStrokeMatch();
      // One pair that cannot be compared ends the whole match, even if the assignment would not
      // have chosen it.
      if (!m) return std::nullopt;
      error[i][j] = m->cost;
      matchMatrix[i][j] = std::move(m);
    }
  }
  srcStroke.reset();
  tgtStroke.reset();
  return HungarianMethod(error);
}

}  // namespace Orvik::GlyphRecognition
