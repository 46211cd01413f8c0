// Whole numbers in the texts of labels and level data: read strictly, written in decimal.
#pragma once

#include <string>

namespace wumblers {

class NumberText {
 public:
  // A decimal integer with an optional sign and surrounding blanks; anything else throws
  // std::invalid_argument, which ends the step that met it.
  static int Parse(const std::string& text);
  // The times sign a child reads, "×", in place of each letter x that level files write.
  static std::string Shown(const std::string& text);
  // The sign as a child reads it.
  static constexpr const char* kTimes = "\u00d7";
};

}  // namespace wumblers
