// The real digits of the pendigits set (see its README): 44 adult writers on a tablet, split
// into 30 training and 14 test writers.
#pragma once

#include <string>
#include <vector>

#include "src/glyphs/input/digit_reader.h"

namespace pendigits {

struct Digit {
  int label;
  std::string writer;
  std::string set;  // "train" or "test"
  Orvik::GlyphRecognition::DigitReader::Strokes strokes;
};

// Every digit of the file, with the tablet's 500-unit box scaled to about one pad unit.
// Throws std::runtime_error when the file cannot be read.
std::vector<Digit> Load(const std::string& path);

// The value of "--name VALUE" among the arguments, or `fallback`.
std::string Option(int argc, char** argv, const std::string& name, const std::string& fallback);

}  // namespace pendigits
