// Reads stored glyph sets: JSON of the form
//   {"glyphs": [{"name": "7", "strokes": [{"points": [[x, y], ...]}, ...]}, ...]}
// The glyphs are taken as stored (already normalised and resampled); nothing is changed.
#pragma once

#include <memory>
#include <string>

#include "src/glyphs/engine/glyph_set.h"

namespace Orvik::GlyphRecognition {

class GlyphSetLoader {
 public:
  // Throws std::invalid_argument, naming the fault, when the text is not such a set.
  static std::shared_ptr<GlyphSet> FromJson(const std::string& text);
  // Through the engine's resources (for example "glyphs/Digits"). A missing or malformed
  // set is logged as an error and gives none: the caller's step goes on without it.
  static std::shared_ptr<GlyphSet> Load(const std::string& resourcePath);
};

}  // namespace Orvik::GlyphRecognition
