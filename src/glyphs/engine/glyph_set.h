// A stored collection of target glyphs, in the order the matchers report by index.
#pragma once

#include <memory>
#include <vector>

#include "src/glyphs/engine/glyph.h"

namespace Orvik::GlyphRecognition {

class GlyphSet {
 public:
  GlyphSet() = default;
  explicit GlyphSet(std::vector<std::shared_ptr<Glyph>> glyphs) : glyphs_(std::move(glyphs)) {}

  int Length() const { return static_cast<int>(glyphs_.size()); }
  const std::shared_ptr<Glyph>& operator[](int i) const { return glyphs_[static_cast<std::size_t>(i)]; }
  std::vector<std::shared_ptr<Glyph>>::const_iterator begin() const { return glyphs_.begin(); }
  std::vector<std::shared_ptr<Glyph>>::const_iterator end() const { return glyphs_.end(); }

  // A new vector holding the same glyph references, made anew on every read: callers may
  // keep or change it without touching the set.
  std::vector<std::shared_ptr<Glyph>> Glyphs() const { return glyphs_; }
  void SetGlyphs(std::vector<std::shared_ptr<Glyph>> glyphs) { glyphs_ = std::move(glyphs); }
  operator std::vector<std::shared_ptr<Glyph>>() const { return Glyphs(); }  // NOLINT: as a list of targets

 private:
  std::vector<std::shared_ptr<Glyph>> glyphs_;
};

}  // namespace Orvik::GlyphRecognition
