// Whole numbers in the texts of labels and level data: read strictly, written in decimal.
#pragma once

#include <string>

namespace wumblers {

class NumberText {
 public:
  // A decimal integer with an optional sign and surrounding blanks; anything else throws
  // std::invalid_argument, which ends the step that met it.
  static int Parse(const std::string& text);
};

}  // namespace wumblers
