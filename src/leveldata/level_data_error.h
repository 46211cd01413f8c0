// A fault in the text of a level data file: a number that does not parse, a missing field,
// a range with nothing to draw. Carries where it happened so the log points a teacher at it.
#pragma once

#include <stdexcept>
#include <string>

namespace wumblers {

class LevelDataError : public std::runtime_error {
 public:
  // `line` and `field` count from 1 as a text editor does; 0 means "not known".
  LevelDataError(int line, int field, const std::string& problem);

  int line() const { return line_; }
  int field() const { return field_; }

 private:
  int line_;
  int field_;
};

}  // namespace wumblers
