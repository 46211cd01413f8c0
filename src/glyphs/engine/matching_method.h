// The base of every way of comparing a written glyph with stored ones.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/glyphs/engine/glyph.h"
#include "src/glyphs/engine/glyph_match.h"

namespace Orvik::GlyphRecognition {

// A method object keeps scratch of the match under way in its fields, so it runs one match
// at a time.
class MatchingMethod {
 public:
  virtual ~MatchingMethod() = default;

  // The largest cost that counts as a valid match; copied into every match made.
  float threshold = 0.0f;

  // None when the two glyphs cannot be compared (stroke counts, short strokes, no assignment).
  virtual std::shared_ptr<GlyphMatch> Match(const std::shared_ptr<Glyph>& src,
                                            const std::shared_ptr<Glyph>& tgt) = 0;
  // The index of the target of lowest cost, or -1; `bestMatch` is its match or none. The
  // best match is returned whatever its validity: the caller judges it. Ties keep the earlier
  // target and a NaN cost never wins.
  virtual int MultiMatch(const std::shared_ptr<Glyph>& src,
                         const std::vector<std::shared_ptr<Glyph>>& targets,
                         std::shared_ptr<GlyphMatch>& bestMatch);
  virtual std::string Name() const = 0;

  // The assignment of rows to columns of least total cost for a square matrix (Kuhn-Munkres
  // with row and column labels and slack values): entry i is the column of row i. None when
  // no finite assignment is found.
  static std::optional<std::vector<int>> HungarianMethod(const std::vector<std::vector<float>>& costMatrix);

 protected:
  // The match made of one stroke match per source stroke, in source stroke order. Its cost is
  // the root of (sum of the stroke costs / sum of the stroke weights), both summed in order.
  std::shared_ptr<GlyphMatch> MakeGlyphMatch(const std::shared_ptr<Glyph>& src,
                                             const std::shared_ptr<Glyph>& tgt,
                                             std::vector<std::shared_ptr<StrokeMatch>> strokeMatches) const;
};

}  // namespace Orvik::GlyphRecognition
