// The developer's glyph recorder (`--record-glyphs FILE`, never on the menu): write a digit
// on the pad, tap its number, and the glyph, in the stored form of the digit sets (normalised
// and resampled as the pad casts), is appended to a glyph-set file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "src/glyphs/engine/glyph.h"

namespace engine {
class Text;
}

namespace Orvik::GlyphRecognition {
class GlyphDrawInput;
class StrokeGraphic;
}  // namespace Orvik::GlyphRecognition

namespace wumblers {

class GlyphRecorder : public engine::Behaviour {
 public:
  static constexpr const char* kSceneName = "GlyphRecorder";

  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  std::string path;  // the glyph-set file
  engine::Ref<Orvik::GlyphRecognition::GlyphDrawInput> pad;
  engine::Ref<engine::Text> status;
  engine::Ref<Orvik::GlyphRecognition::StrokeGraphic> strokes;

  // Appends the glyph to the glyph-set file at `path` (made when missing), keeping the rest
  // of the file as it is; the glyph count of the file afterwards. A file that is not a glyph
  // set, not a regular file (a device, a FIFO) or larger than kMaxFileBytes is left
  // untouched: none, with `error` saying why.
  static std::optional<int> Append(const std::string& path, const Orvik::GlyphRecognition::Glyph& glyph,
                                   std::string& error);

  // Saves what is written on the pad as the digit `digit`, and wipes the pad.
  void Save(int digit);
  void Wipe();

  // Adds the recorder's scene to the app's scene list.
  static void Install(const std::string& file);
  static void Build(engine::Scene& scene, const std::string& file);
};

}  // namespace wumblers
