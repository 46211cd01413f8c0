// A fuzz target for the glyph-set loader: the input is the text of a stored glyph set. The
// loader may refuse it with std::invalid_argument; anything else that escapes, or a
// sanitizer report, is a fault.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "src/glyphs/engine/glyph_set_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    Orvik::GlyphRecognition::GlyphSetLoader::FromJson(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
