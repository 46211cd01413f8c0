// Reads stored glyph sets: JSON of the form
//   {"glyphs": [{"name": "7", "strokes": [{"points": [[x, y], ...]}, ...]}, ...]}
// The glyphs are taken as stored (already normalised and resampled); nothing is changed.
//
// A set also has a compact binary form, made at build time from its JSON by ToBinary (the
// `make_glyph_sets` tool) and read many times faster than the JSON is parsed. The binary form
// records the size and a hash of the JSON it was made from, and is used only while that JSON
// is unchanged: a stale, damaged or foreign binary is passed over for the JSON.
//
// Binary layout (little-endian): the magic "WGLYSET" and a format byte, the format version
// (u32), the glyph count (u32), the JSON's byte count (u64) and hash (u64); per glyph the
// name's length (u32) and bytes, the stroke count (u32) and per stroke the point count (u32)
// and the points as x, y float pairs; last, a checksum (u64) of everything before it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "src/glyphs/engine/glyph_set.h"

namespace Orvik::GlyphRecognition {

class GlyphSetLoader {
 public:
  static constexpr std::string_view kBinaryExtension = ".glyphs";

  // Throws std::invalid_argument, naming the fault, when the text is not such a set.
  static std::shared_ptr<GlyphSet> FromJson(const std::string& text);
  // The binary form of `set`, made from the JSON text `source`.
  static std::string ToBinary(const GlyphSet& set, std::string_view source);
  // The set of a binary form made from `source`; throws std::invalid_argument when the bytes
  // are not such a form, are damaged, or were made from other JSON.
  static std::shared_ptr<GlyphSet> FromBinary(std::string_view bytes, std::string_view source);
  // The set in the JSON file `json`, read from its binary form where one made from that very
  // JSON lies beside it (same name, `.glyphs`) or, when `resourcePath` is given, under a root
  // of the engine's resources (`resourcePath` + `.glyphs`). Throws std::runtime_error when the
  // file cannot be read, std::invalid_argument when it is not a set.
  static std::shared_ptr<GlyphSet> ReadFile(const std::filesystem::path& json,
                                            const std::string& resourcePath = {});
  // Through the engine's resources (for example "glyphs/Digits"). A missing or malformed
  // set is logged as an error and gives none: the caller's step goes on without it.
  static std::shared_ptr<GlyphSet> Load(const std::string& resourcePath);
};

}  // namespace Orvik::GlyphRecognition
