// Reads one handwritten digit the way the scenes do: for the drawing pad, the tools and the
// benchmarks alike.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/glyphs/engine/glyph_match.h"
#include "src/glyphs/engine/glyph_shortlist.h"
#include "src/glyphs/engine/sqr_distance_dtw_matching_method.h"
#include "src/glyphs/input/digit_net.h"

namespace Orvik::GlyphRecognition {

struct DigitReading {
  int digit;      // 0..9, or -1 when nothing matched
  float cost;     // the best match's cost
  bool accepted;  // under the threshold the scenes use
};

// How the scenes read a digit; the one place that holds it. A written glyph is brought into
// normal form at `sampleDistance` (as the pad records). The network (DigitNet, trained on
// real writers' digits changed as other hands and tablets would change them) gives each
// digit a chance p. The `shortlist` stored glyphs nearest to the written one by the cheap
// profile distance (GlyphShortlist), with the `ownShortlist` nearest of the network's most
// likely digit, are compared by dynamic time warping of squared distances
// (SqrDistanceDTWMatchingMethod, the pad's method 0); a digit's match cost m is that of its
// best glyph there, or `unmatchedCost` without one. The digit read is the one of least
//   cost = min(m, unmatchedCost) + netWeight * min(-ln p, maxSurprise),
// and it is accepted when that cost is below `threshold` (unmatchedCost stays above it, so
// a digit without a match is never accepted). Remembered digits are matched beside the
// stored ones, and a digit's remembered match counts with the network's surprise clipped at
// `rememberedSurprise`: a writer's own way of writing a digit outweighs a network that never
// saw that writer.
// The glyph sets are the hand-made variants and the prototypes condensed from real writers
// (assets/glyphs/README.md). These choices were measured by tools/digits/read_pendigits on
// writers neither the network nor the sets were made from; a pad gives the child the same
// reading by casting through DigitReader (MakeGlyph, then Read with the glyph) rather than
// through a matching method of its own. A reader made without a network reads by the
// matching alone: the best match's cost.
struct DigitReaderSettings {
  float sampleDistance = 0.05f;
  float threshold = 0.16f;
  int shortlist = 12;
  int ownShortlist = 3;
  float netWeight = 0.03f;
  float unmatchedCost = 0.25f;
  float maxSurprise = 8.0f;
  float rememberedSurprise = 2.0f;
  static constexpr const char* glyphSets[] = {"glyphs/Digits", "glyphs/DigitPrototypes"};
  static constexpr const char* kNetFile = "glyphs/DigitNet.bin";
};

// One thread per reader: a reader keeps the scratch of the match under way.
class DigitReader {
 public:
  using Strokes = std::vector<std::vector<std::pair<float, float>>>;

  // Written digits kept by Remember, per digit; the oldest goes first.
  static constexpr int rememberedPerDigit = 5;

  // The reader of the scenes: their method, settings, threshold, network and glyph sets, read
  // from an assets folder (the project's `assets/`) with no engine or window running. Touches
  // no engine state (a set's binary form, made at build time, is looked for beside its JSON
  // and under the resources' roots, when there are any). Throws std::runtime_error naming the
  // path when the folder, the network or a glyph set is missing or bad (not a set, or a glyph
  // not named by a digit 0..9).
  static DigitReader Default(const std::string& assetsDir);

  // A reader of these stored glyphs (each named "0" to "9", in normal form at the settings'
  // sample distance); throws std::invalid_argument for a glyph of another name.
  DigitReader(const std::vector<GlyphPtr>& glyphs, DigitReaderSettings settings = {});
  // The same, reading with the network as well (none: by the matching alone).
  DigitReader(const std::vector<GlyphPtr>& glyphs, std::shared_ptr<const DigitNet> net,
              DigitReaderSettings settings = {});

  // Finished strokes in the pad's normalised coordinates (y up; a digit that fills the pad's
  // normalised area spans about one unit), in order; raw points work too. Strokes of fewer
  // than 2 points are left out, as the pad drops taps; with none left, or when no stored
  // glyph has the written stroke count, the reading is {-1, +infinity, false}. A point that
  // is not finite is refused with std::invalid_argument.
  DigitReading Read(const Strokes& strokes);
  // The reading of a glyph already in normal form (as the pad's cast makes it), with the best
  // match for the morph into the stored glyph (none when nothing matched). Its cost and
  // threshold are the reading's, so it is within its threshold exactly when the reading is
  // accepted.
  DigitReading Read(const GlyphPtr& written, GlyphMatchPtr& bestMatch);

  // Keeps a digit of the current writer in this reader only (copies are independent), at most
  // rememberedPerDigit per digit, and matches it with the stored glyphs from then on. Throws
  // std::invalid_argument for a digit outside 0..9; strokes that make no glyph are not kept.
  void Remember(const Strokes& strokes, int digit);
  // The same for a glyph already in normal form (as MakeGlyph makes it, or as a glyph set
  // stores it), kept as it is (a copy); not kept when it has no strokes or one of fewer than
  // 2 points. A glyph of more than Glyph::maxResampledPoints points (more than any read) is
  // normalised and resampled as a read is, and not kept when a stroke is left with fewer
  // than 2 points. Throws std::invalid_argument for a point that is not finite.
  void RememberGlyph(const Glyph& glyph, int digit);

  // The glyph of the scenes' cast: normalised and resampled at the sample distance, strokes
  // of fewer than 2 points left out, and so are strokes too short to keep 2 points after
  // resampling (unless all are); none when no stroke is left.
  GlyphPtr MakeGlyph(const Strokes& strokes) const;

  // Forgets every remembered digit.
  void Forget();

  const DigitReaderSettings& settings() const { return settings_; }
  int StoredCount() const { return shipped_->Length(); }
  const std::shared_ptr<const DigitNet>& net() const { return net_; }
  int RememberedCount() const { return static_cast<int>(remembered_.size()); }
  // The remembered glyphs, oldest first, each named by its digit.
  const std::vector<GlyphPtr>& Remembered() const { return remembered_; }

 private:
  // The nearest candidates of the shipped glyphs and of the remembered ones, matched by DTW.
  DigitReading Best(const GlyphPtr& written, GlyphMatchPtr& bestMatch);
  // The same weighed with the network's chances.
  DigitReading BestWithNet(const GlyphPtr& written, GlyphMatchPtr& bestMatch);

  DigitReaderSettings settings_;
  std::shared_ptr<const GlyphShortlist> shipped_;  // never changed: shared by copies
  std::shared_ptr<const DigitNet> net_;            // the same
  std::vector<GlyphPtr> remembered_;               // oldest first
  GlyphShortlist rememberedList_;                  // the same, for the shortlist
  SqrDistanceDTWMatchingMethod method_;            // scratch of one match: each copy its own
};

}  // namespace Orvik::GlyphRecognition
