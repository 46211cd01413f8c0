#include "src/shell/number_text.h"

#include <stdexcept>

#include "src/leveldata/level_row.h"

namespace wumblers {

int NumberText::Parse(const std::string& text) {
  if (auto n = LevelRow::ParseInt(text)) return *n;
  throw std::invalid_argument("not a whole number: \"" + text + "\"");
}

std::string NumberText::Shown(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (c == 'x') {
      shown += kTimes;
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace wumblers
