// A named, ordered list of strokes: a written digit or a stored one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/glyphs/engine/stroke.h"

namespace Orvik::GlyphRecognition {

class Glyph {
 public:
  // As stored: the strokes are taken as they are, without normalising.
  explicit Glyph(std::vector<std::shared_ptr<Stroke>> strokes = {}, std::string name = {});

  // A new glyph holding these stroke references (not copies), normalised in place.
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
  // Resamples every stroke; distances below Stroke::minSampleDistance change nothing.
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
