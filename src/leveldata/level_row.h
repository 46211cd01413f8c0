// One row of a level data file, split into its comma-separated fields, with the parsing and
// drawing that the readers share. Every failure names this row's line and the field at fault.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wumblers {

class LevelRow {
 public:
  struct Bounds {
    int lo;
    int hi;
  };

  // The rows of a file: the pieces before its last line feed. Whatever follows the last line
  // feed is not a row, so a file without a final line feed loses its last line.
  static std::vector<LevelRow> SplitText(const std::string& text);
  // A decimal integer with an optional sign and surrounding white space, nothing else.
  static std::optional<int> ParseInt(std::string_view text);

  // `line` counts from 0 (the first line of the file).
  LevelRow(int line, std::string_view text);

  int line() const { return line_; }
  std::size_t size() const { return fields_.size(); }
  bool Has(int column) const { return column >= 0 && static_cast<std::size_t>(column) < size(); }

  // Fails unless the row has at least `count` fields.
  void Require(int count) const;
  const std::string& Field(int column) const;

  // `text` is (part of) field `column`; the column only serves the error message.
  int Number(std::string_view text, int column) const;
  // The bounds of a range token lo~hi (pieces after the second "~" are ignored), or nothing
  // for a plain operand.
  std::optional<Bounds> Range(std::string_view text, int column) const;

  // Draws from [lo, hi], both included.
  int DrawInclusive(int lo, int hi, int column) const;
  // Draws from [lo, hi), the high bound left out.
  int DrawExclusive(int lo, int hi, int column) const;
  // A range token drawn from its own [lo, hi]; a plain operand is returned as written.
  std::string Resolve(std::string_view operand, int column) const;

  [[noreturn]] void Fail(int column, const std::string& problem) const;

 private:
  int line_;
  std::vector<std::string> fields_;
};

}  // namespace wumblers
