// Splits what is written on a pad into digits, so that a number written at a child's pace is
// read digit by digit. Strokes are placed by where they stand: a stroke whose box lies
// clear of a digit's box to its right begins a new digit, a stroke that overlaps a digit's
// box joins it (the second stroke of a 4), and so does a bar that crosses or caps it (of a 5
// or a 7), wherever it starts. Time decides only where the place
// does not: a stroke that grazes a digit's edge joins it after a short lift and begins a new
// digit after a long one, and a stroke that covers a whole digit after a long lift is a
// correction written over it, which replaces it. A digit begun close beside the one written
// just before it but not level with it (an open 4 has its stem apart from the rest, lower)
// is a question the reading answers, when one is given: the two are one digit when together
// they read better.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "src/glyphs/input/digit_reader.h"

namespace Orvik::GlyphRecognition {

// One stroke as the pad recorded it: its points in pad coordinates (y up, a digit about one
// unit high at most) and the times, in seconds, the finger went down and came up.
struct TimedStroke {
  std::vector<std::pair<float, float>> points;
  double down = 0.0;
  double up = 0.0;
};

struct DigitSegmentationSettings {
  // Of a stroke's box and a digit's box, the narrower (taken at least `narrowest` of its
  // height wide) stands inside the other across by the distance of its middle from the
  // other's nearer edge, counted in halves of its width. From `join` on, the stroke belongs
  // to the digit; up to `graze` it stands beside it and is another digit; between the two
  // it grazes the digit's edge and the lift decides.
  float join = 0.6f;
  float graze = 0.15f;
  float narrowest = 0.3f;
  // A stroke less high than this share of its width is a bar: it joins the digit it
  // crosses, or caps within this share of the digit's height.
  float flat = 0.35f;
  // A lift at least this long before a grazing stroke begins a new digit.
  double longLift = 1.0;
  // A stroke begun at least `rewriteLift` after the last one, whose box and a digit's box
  // overlap by `rewriteOverlap` of their union, is written over that digit and replaces it.
  double rewriteLift = 1.0;
  float rewriteOverlap = 0.5f;
  // A digit begun at most this share of its height clear of the digit written just before
  // it, and not level with it (their heights in common less than `level` of the two
  // together), may be a piece of it.
  float close = 0.3f;
  float level = 0.6f;
};

class DigitSegmentation {
 public:
  // The strokes of each digit, as indices into `strokes` in writing order, the digits from
  // left to right. Strokes of fewer than 2 points (taps) are in no digit, and neither are the
  // strokes of a digit written over.
  // `read` gives the reading of some of the strokes (indices into `strokes`), for the digits
  // close beside each other; without it they stay apart.
  using Reading = std::function<DigitReading(const std::vector<int>& strokes)>;
  static std::vector<std::vector<int>> Groups(const std::vector<TimedStroke>& strokes,
                                              const DigitSegmentationSettings& settings = {},
                                              const Reading& read = nullptr);
  // Whether two digits close beside each other are one: read together they are accepted,
  // and better than apart (one of them refused, or together cheaper than one of them).
  static bool ReadAsOne(const DigitReading& together, const DigitReading& left, const DigitReading& right);
};

}  // namespace Orvik::GlyphRecognition
