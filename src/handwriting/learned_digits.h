// The digits the scenes' reader has learned of its writer: a written digit confirmed by a
// right answer is remembered by the reader and kept across runs in a glyph-set file beside
// the key-value store, one file a child, so that the pad reads each child's hand better
// from then on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "src/glyphs/engine/glyph.h"

namespace Orvik::GlyphRecognition {

class DigitReader;

class LearnedDigits {
 public:
  static constexpr const char* kFileName = "learned-digits.json";
  // Bounds on what Load reads. What Save writes is far below them: at most
  // DigitReader::rememberedPerDigit glyphs a digit, each as the pad records it (at most
  // Glyph::maxResampledPoints points).
  static constexpr std::size_t kMaxFileBytes = 1u << 20;
  static constexpr int kMaxPointsPerGlyph = 4 * Glyph::maxResampledPoints;

  // In the data folder, beside the key-value store's file: the child playing's, or `child`'s
  // (the first child's is the file of the time before children, kFileName).
  static std::filesystem::path FilePath();
  static std::filesystem::path FilePath(std::int64_t child);

  // Remembers the file's digits in `reader`; returns how many it read. A missing file is
  // nothing learned yet; a damaged one (not a regular file, larger than kMaxFileBytes, not a
  // glyph set, a glyph not named by a digit 0..9 or with a stroke of fewer than 2 points) is
  // logged and ignored as a whole. Of a sound one, the newest rememberedPerDigit glyphs of
  // each digit are read; older ones and glyphs of more than kMaxPointsPerGlyph points are
  // refused, with one line in the log.
  static int Load(DigitReader& reader);
  // Writes what `reader` remembers to a temporary file renamed over the file, so that an
  // interrupted write never leaves half a set; false, logged, when it cannot be written.
  static bool Save(const DigitReader& reader);

  // A digit read from the pad and confirmed by a right answer: the cast glyph (in normal
  // form) is remembered by the scenes' reader and the file is written again. Nothing for a
  // missing glyph, a digit outside 0..9 or when the scenes have no reader.
  static void Confirm(const GlyphPtr& cast, int digit);
  // The same for one digit of a written number, as its strokes were written on the pad.
  static void Confirm(const std::vector<std::vector<std::pair<float, float>>>& strokes, int digit);

  // Forgets every digit learned of the child playing, or of `child`: the file goes, and so
  // does the memory of the scenes' reader if it has been made and reads that child's hand.
  static void Forget();
  static void Forget(std::int64_t child);
  // Another child plays: the scenes' reader, if made, forgets the last child's digits and
  // learns this one's from their file.
  static void ReadChildPlaying();
};

}  // namespace Orvik::GlyphRecognition
