/*
 * Ranks stored glyphs against a written one by comparing stroke profiles of a fixed size, computed
 * once per target as it is added. Add files each listable target's position under its stroke
 * count, so Nearest measures only the group with the written glyph's count and makes profiles just
 * for the written strokes. Both sides go through MakeProfile, which lets PairDistance compare
 * points by their place in the array. Results are positions in the order of adding, so entries
 * must not be reordered.
 */
#include "src/glyphs/engine/glyph_shortlist.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "src/glyphs/engine/matching_method.h"

namespace Orvik::GlyphRecognition {

namespace {

// One pass sums both readings of `a`, so a stroke drawn from its other end is not penalised.
float PairDistance(const GlyphShortlist::Profile& a, const GlyphShortlist::Profile& b) {
  constexpr int kPoints = GlyphShortlist::profilePoints;
  float forward = 0.0f;
  float backward = 0.0f;
  for (int k = 0; k < kPoints; ++k) {
    forward += Vector2::SqrDistance(a[k], b[k]);
    backward += Vector2::SqrDistance(a[kPoints - 1 - k], b[k]);
  }
  return std::min(forward, backward) / static_cast<float>(kPoints);
}

}  // namespace

GlyphShortlist::GlyphShortlist(const std::vector<GlyphPtr>& targets) {
  for (const auto& target : targets) Add(target);
}

void GlyphShortlist::Add(const GlyphPtr& target) {
  Entry entry{target, {}};
  // A null target still takes an entry, which keeps later positions in step with the caller's
  // list.
  bool listable = static_cast<bool>(target);
  if (target) {
    for (const auto& stroke : *target) {
      listable = listable && stroke && stroke->Length() >= 2;
      if (stroke) entry.profiles.push_back(MakeProfile(*stroke));
    }
  }
  // Length() is the index the entry is about to get, so this must run before the push below.
  if (listable) byStrokeCount_[target->Length()].push_back(Length());
  entries_.push_back(std::move(entry));
}

// Points at arc lengths L * k / (n - 1), interpolated along the segments; a stroke without
// length gives its first point n times.
GlyphShortlist::Profile GlyphShortlist::MakeProfile(const Stroke& stroke) {
  Profile profile{};
  if (stroke.Length() == 0) return profile;
  const float total = stroke.PathLength();
  profile.fill(stroke[0]);
  // Written as a negation so that a NaN length also ends here.
  if (!(total > 0.0f)) return profile;
  int segment = 0;
  float start = 0.0f;  // arc length at the start of the current segment
  float length = Vector2::Distance(stroke[0], stroke[std::min(1, stroke.Length() - 1)]);
  for (int k = 1; k < profilePoints; ++k) {
    const float at = total * static_cast<float>(k) / static_cast<float>(profilePoints - 1);
    // Stopping at the last segment keeps `segment + 1` a valid index even when rounding puts `at`
    // past the end. With points at x = 0, 5, 15 and k = 6, `at` is 6: the walk enters the second
    // segment at start 5, length 10, and t = 0.1 gives x = 6.
    while (segment + 2 < stroke.Length() && start + length < at) {
      start += length;
      ++segment;
      length = Vector2::Distance(stroke[segment], stroke[segment + 1]);
    }
    const float t = length > 0.0f ? (at - start) / length : 1.0f;
    profile[static_cast<std::size_t>(k)] = Vector2::Lerp(stroke[segment], stroke[segment + 1], t);
  }
  return profile;
}

float GlyphShortlist::Distance(const std::vector<Profile>& a, const std::vector<Profile>& b) {
  const std::size_t n = a.size();
  if (n != b.size()) return std::numeric_limits<float>::infinity();
  if (n == 1) return PairDistance(a[0], b[0]);
  // Two strokes have only two assignments, so both are tried without building a cost matrix.
  if (n == 2)
    return std::min(PairDistance(a[0], b[0]) + PairDistance(a[1], b[1]),
                    PairDistance(a[0], b[1]) + PairDistance(a[1], b[0]));
  std::vector<std::vector<float>> cost(n, std::vector<float>(n));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) cost[i][j] = PairDistance(a[i], b[j]);
  const auto assignment = MatchingMethod::HungarianMethod(cost);
  if (!assignment) return std::numeric_limits<float>::infinity();
  float total = 0.0f;
  for (std::size_t i = 0; i < n; ++i) total += cost[i][static_cast<std::size_t>((*assignment)[i])];
  return total;
}

std::vector<int> GlyphShortlist::Nearest(const Glyph& written, int count) const {
  const auto group = byStrokeCount_.find(written.Length());
  if (group == byStrokeCount_.end() || count <= 0) return {};
  std::vector<Profile> profiles;
  for (const auto& stroke : written) profiles.push_back(MakeProfile(*stroke));

  std::vector<std::pair<float, int>> ranked;
  ranked.reserve(group->second.size());
  for (const int index : group->second)
    ranked.emplace_back(Distance(profiles, entries_[static_cast<std::size_t>(index)].profiles), index);
  const auto keep = std::min(ranked.size(), static_cast<std::size_t>(count));
  // Pairs order by distance, then index: 0.3 at 4, 0.1 at 7 and 0.3 at 2 with a count of 2 give 7,
  // 2.
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(keep), ranked.end());
  std::vector<int> nearest;
  nearest.reserve(keep);
  for (std::size_t i = 0; i < keep; ++i) nearest.push_back(ranked[i].second);
  return nearest;
}

}  // namespace Orvik::GlyphRecognition
