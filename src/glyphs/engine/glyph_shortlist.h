// Picks the stored glyphs nearest to a written one by a cheap measure, so that a costly
// matcher (dynamic time warping) need compare only those few.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "src/glyphs/engine/glyph.h"

namespace Orvik::GlyphRecognition {

// Every stroke is reduced to `profilePoints` points spaced evenly along its path. Two glyphs
// of the same stroke count are apart by the sum over assigned stroke pairs of the mean squared
// distance of their profile points, each pair read in its closer direction, under the
// assignment of strokes of least total (as the point methods assign them).
class GlyphShortlist {
 public:
  static constexpr int profilePoints = 16;
  using Profile = std::array<Vector2, profilePoints>;

  GlyphShortlist() = default;
  explicit GlyphShortlist(const std::vector<GlyphPtr>& targets);

  // Appends a target; one with a stroke of fewer than two points (that no matcher can pair)
  // is kept for its index but never listed.
  void Add(const GlyphPtr& target);
  int Length() const { return static_cast<int>(entries_.size()); }
  const GlyphPtr& operator[](int i) const { return entries_[static_cast<std::size_t>(i)].glyph; }

  // The indices of at most `count` targets of the written glyph's stroke count, nearest
  // first; ties keep the lower index.
  std::vector<int> Nearest(const Glyph& written, int count) const;

  static Profile MakeProfile(const Stroke& stroke);
  static float Distance(const std::vector<Profile>& a, const std::vector<Profile>& b);

 private:
  struct Entry {
    GlyphPtr glyph;
    std::vector<Profile> profiles;
  };
  std::vector<Entry> entries_;
  std::map<int, std::vector<int>> byStrokeCount_;  // indices of the listable targets
};

}  // namespace Orvik::GlyphRecognition
