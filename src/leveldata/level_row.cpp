/*
 * Splits level data text into rows of owned field strings and turns those fields into numbers,
 * ranges and random draws. Parsing works on views and reports a bad number as an empty optional;
 * Number and Range turn that into an error tied to a column. Resolve chains Range and
 * DrawInclusive, so one call handles both plain operands and range tokens. Errors raised by a row
 * go through Fail, which converts the zero-based positions used here to the one-based ones in
 * LevelDataError.
 */
#include "src/leveldata/level_row.h"

#include <cctype>
#include <limits>

#include "engine/core/random.h"
#include "src/leveldata/level_data_error.h"

namespace wumblers {
namespace {

// Empty pieces are kept: two adjacent separators give an empty piece.
std::vector<std::string_view> SplitKeepingEmpty(std::string_view text, char separator) {
  // The pieces are views into `text`, valid only while its characters live. There is always at
  // least one piece, even for empty text; "a,,b" gives "a", "" and "b".
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// The span from tab to carriage return also covers the line feed, so ParseInt accepts a number at
// the end of a line that closes with "\r\n".
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

std::vector<LevelRow> LevelRow::SplitText(const std::string& text) {
  std::vector<std::string_view> pieces = SplitKeepingEmpty(text, '\n');
  std::vector<LevelRow> rows;
  // Stopping one short drops the piece after the last line feed: "a\nb\n" splits into "a", "b" and
  // "", giving two rows.
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) rows.emplace_back(static_cast<int>(i), pieces[i]);
  return rows;
}

std::optional<int> LevelRow::ParseInt(std::string_view text) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
    // The limit is one above the int maximum so that -2147483648 can still be read, its sign being
    // applied later. Checking after each digit also keeps a long run of digits from overflowing
    // `value`.
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  // Refuses +2147483648, which the check in the loop lets through.
  if (value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

LevelRow::LevelRow(int line, std::string_view text) : line_(line) {
  for (std::string_view field : SplitKeepingEmpty(text, ',')) fields_.emplace_back(field);
}

void LevelRow::Require(int count) const {
  if (static_cast<int>(size()) < count) {
    // The size is also the index of the first missing column: a row of 3 fields that needs 5 is
    // reported at field 4.
    Fail(static_cast<int>(size()), "the field is missing (the row has " + std::to_string(size()) +
                                       " fields, this file needs at least " + std::to_string(count) + ")");
  }
}

const std::string& LevelRow::Field(int column) const {
  if (!Has(column)) Fail(column, "the field is missing");
  return fields_[static_cast<std::size_t>(column)];
}

int LevelRow::Number(std::string_view text, int column) const {
  std::optional<int> value = ParseInt(text);
  if (!value) Fail(column, Quoted(text) + " is not a whole number");
  return *value;
}

std::optional<LevelRow::Bounds> LevelRow::Range(std::string_view text, int column) const {
  if (text.find('~') == std::string_view::npos) return std::nullopt;
  std::vector<std::string_view> pieces = SplitKeepingEmpty(text, '~');
  // The "~" found above guarantees at least two pieces, so both indexes are valid. "3~9" gives 3
  // and 9; "~9" fails on its empty low bound. The order of the bounds is not checked here but when
  // a value is drawn.
  std::optional<int> lo = ParseInt(pieces[0]);
  std::optional<int> hi = ParseInt(pieces[1]);
  if (!lo)
    Fail(column, "the low bound " + Quoted(pieces[0]) + " of " + Quoted(text) + " is not a whole number");
  if (!hi)
    Fail(column, "the high bound " + Quoted(pieces[1]) + " of " + Quoted(text) + " is not a whole number");
  return Bounds{*lo, *hi};
}

int LevelRow::DrawInclusive(int lo, int hi, int column) const {
  if (hi < lo) {
    Fail(column, "nothing to draw from " + std::to_string(lo) + " to " + std::to_string(hi));
  }
  // hi + 1 must still be an int for the half-open draw.
  if (hi == std::numeric_limits<int>::max()) Fail(column, "the range ends too high");
  // From 2 to 5 this asks for the half-open range 2 to 6, so 5 can come up; equal bounds give that
  // one value.
  return engine::Random::Range(lo, hi + 1);
}

int LevelRow::DrawExclusive(int lo, int hi, int column) const {
  // Equal bounds are refused here, unlike in DrawInclusive, because leaving out `hi` leaves no
  // value.
  if (hi <= lo) {
    Fail(column,
         "nothing to draw from " + std::to_string(lo) + " up to (not including) " + std::to_string(hi));
  }
  return engine::Random::Range(lo, hi);
}

std::string LevelRow::Resolve(std::string_view operand, int column) const {
  std::optional<Bounds> bounds = Range(operand, column);
  if (!bounds) return std::string(operand);
  return std::to_string(DrawInclusive(bounds->lo, bounds->hi, column));
}

void LevelRow::Fail(int column, const std::string& problem) const {
  throw LevelDataError(line_ + 1, column < 0 ? 0 : column + 1, problem);
}

}  // namespace wumblers
