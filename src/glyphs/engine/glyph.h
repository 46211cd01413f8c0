// A named, ordered list of strokes: a written digit or a stored one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/glyphs/engine/stroke.h"

namespace Orvik::GlyphRecognition {

class Glyph {
 public:
  // The most points a glyph holds after resampling, all strokes together. A digit written on
  // the pad needs about 20 to 150 at the pad's sample distance; the bound keeps the matchers'
  // work (quadratic in the points for dynamic time warping) bounded for any scribble.
  static constexpr int maxResampledPoints = 400;

  // As stored: the strokes are taken as they are, without normalising.
  explicit Glyph(std::vector<std::shared_ptr<Stroke>> strokes = {}, std::string name = {});

  // A new glyph holding these stroke references (not copies), normalised in place. Throws
  // std::invalid_argument when a point is not finite (NaN or infinite), before any change.
  static std::shared_ptr<Glyph> CreateGlyph(const std::vector<std::shared_ptr<Stroke>>& strokes);
  // The same, then resampled; the distance is in normalised units.
  static std::shared_ptr<Glyph> CreateGlyph(const std::vector<std::shared_ptr<Stroke>>& strokes,
                                            float sampleDistance);

  // The label: the text of the digit for stored glyphs.
  std::string name;

  int Length() const { return static_cast<int>(strokes_.size()); }
  const std::shared_ptr<Stroke>& operator[](int i) const { return strokes_[static_cast<std::size_t>(i)]; }
  const std::vector<std::shared_ptr<Stroke>>& strokes() const { return strokes_; }
  std::vector<std::shared_ptr<Stroke>>::const_iterator begin() const { return strokes_.begin(); }
  std::vector<std::shared_ptr<Stroke>>::const_iterator end() const { return strokes_.end(); }

  // Centres the joint bounding box on the origin and scales its larger side to 1.
  void Normalize();
  // Resamples every stroke; distances below Stroke::minSampleDistance change nothing. Where
  // the distance would give more than maxResampledPoints points, the spacing grows alike for
  // every stroke so that the glyph holds at most that many (a glyph of that many strokes or
  // more keeps only the last point of each).
  void Resample(float sampleDistance);
  std::string ToString() const { return name; }

  // By value, stroke by stroke; the name plays no part.
  bool operator==(const Glyph& other) const;
  bool operator!=(const Glyph& other) const { return !(*this == other); }
  // The same object (or both missing) is equal, one missing is not.
  static bool Equals(const std::shared_ptr<Glyph>& a, const std::shared_ptr<Glyph>& b);
  int GetHashCode() const { return Length(); }

 private:
  std::vector<std::shared_ptr<Stroke>> strokes_;
};

using GlyphPtr = std::shared_ptr<Glyph>;

}  // namespace Orvik::GlyphRecognition
