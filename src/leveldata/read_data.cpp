#include "src/leveldata/read_data.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "engine/core/random.h"
#include "src/leveldata/level_row.h"

namespace wumblers {
namespace {

using Bounds = LevelRow::Bounds;

// The expression's two operands: before the first `op` and after it.
std::pair<std::string, std::string> SplitAt(const std::string& field, char op) {
  std::size_t at = field.find(op);
  return {field.substr(0, at), field.substr(at + 1)};
}

// Neighbouring rows with the same key (column 1) are alternatives for one question: one of
// the pair is drawn and the other dropped. Only rows whose next line lies below `limit` merge.
void ForEachMergedRow(const std::string& text, std::size_t limit,
                      const std::function<void(const LevelRow&)>& process) {
  std::vector<LevelRow> rows = LevelRow::SplitText(text);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LevelRow* chosen = &rows[i];
    std::size_t next = i + 1;
    // A next row without a key is not merged; it fails on its own line when it is read.
    if (next < rows.size() && next < limit && rows[i].Has(1) && rows[next].Has(1) &&
        rows[i].Field(1) == rows[next].Field(1)) {
      if (engine::Random::Range(0, 2) == 0) chosen = &rows[next];
      i = next;
    }
    process(*chosen);
  }
}

// A quick facts question: a subtraction's second operand never exceeds the first.
std::string ResolveDrillExpression(const LevelRow& row, int column) {
  const std::string& field = row.Field(column);
  char op = ReadData::OperatorSeparate(field);
  if (op == '\0') return field;
  auto [a, b] = SplitAt(field, op);
  std::string first = row.Resolve(a, column);
  std::string second = b;
  if (std::optional<Bounds> bounds = row.Range(b, column)) {
    int hi = op == '-' ? row.Number(first, column) : bounds->hi;
    second = std::to_string(row.DrawInclusive(bounds->lo, hi, column));
  }
  return first + op + second;
}

// The compare reader's expressions; also serves the public Set_Value.
std::string ResolveCompareExpression(const LevelRow& row, int column, const std::string& data, char op) {
  std::size_t at = op == '\0' ? std::string::npos : data.find(op);
  if (at == std::string::npos) return row.Resolve(data, column);
  auto [a, b] = SplitAt(data, op);
  std::string first = row.Resolve(a, column);
  std::string second = b;
  if (std::optional<Bounds> bounds = row.Range(b, column)) {
    second = std::to_string(row.DrawInclusive(bounds->lo, row.Number(first, column), column));
  }
  return first + op + second;
}

// Two-digit ranges step by ten and three-digit ranges by a hundred, unless the range spans
// more than one of those sizes.
int MultiDigitStep(const Bounds& bounds) {
  if (bounds.lo < 10) return 1;
  if (bounds.lo < 100) return bounds.hi < 100 ? 10 : 1;
  return 100;
}

// A multiple of `step` from [lo, top], each with equal chance: the k-th multiple for a k
// drawn from [0, count). The multiples are counted, never listed, so a range as wide as the
// integers costs no more than a small one.
int DrawMultiple(const LevelRow& row, int column, int lo, int top, int step) {
  const long long m = std::llabs(static_cast<long long>(step));
  long long remainder = lo % m;  // keeps the sign of lo
  long long first = remainder == 0 ? lo : (lo > 0 ? lo - remainder + m : lo - remainder);
  if (first > top) {
    row.Fail(column, "no multiple of " + std::to_string(step) + " from " + std::to_string(lo) + " to " +
                         std::to_string(top));
  }
  long long count = (top - first) / m + 1;
  return static_cast<int>(first + m * engine::Random::Range(0LL, count));
}

// The first operand of a multi-digit question; its flag is column 4.
std::string ResolveMultiDigitFirst(const LevelRow& row, const std::string& a) {
  std::optional<Bounds> bounds = row.Range(a, 2);
  if (!bounds) return a;
  const std::string& flag = row.Field(4);
  if (flag == "true") return std::to_string(row.DrawExclusive(bounds->lo, bounds->hi, 2));
  if (flag == "false") {
    return std::to_string(DrawMultiple(row, 2, bounds->lo, bounds->hi, MultiDigitStep(*bounds)));
  }
  return a;
}

// The second operand; its flag is column 5. A difference never goes below zero.
std::string ResolveMultiDigitSecond(const LevelRow& row, const std::string& b, char op,
                                    const std::string& first) {
  std::optional<Bounds> bounds = row.Range(b, 2);
  if (!bounds) return b;
  const std::string& flag = row.Field(5);
  if (flag != "true" && flag != "false") return b;
  int top = bounds->hi;
  if (op == '-') {
    int value = row.Number(first, 2);
    if (top >= value) top = value;
  }
  if (flag == "true") return std::to_string(row.DrawInclusive(bounds->lo, top, 2));
  return std::to_string(DrawMultiple(row, 2, bounds->lo, top, MultiDigitStep(*bounds)));
}

}  // namespace

void ReadData::ReadCookieFile(const std::string& path, std::vector<Row3>& query) {
  for (const LevelRow& row : LevelRow::SplitText(path)) {
    row.Require(3);
    std::string first = row.Field(0);
    std::string sign = row.Field(1);
    std::string second = row.Field(2);
    if (char op = OperatorSeparate(second); op != '\0') {
      auto [a, b] = SplitAt(second, op);
      sign = std::string(1, op);
      first = row.Resolve(a, 2);
      second = b;
      if (std::optional<Bounds> bounds = row.Range(b, 2)) {
        // A take-away leaves at least one cookie: the first number itself is left out.
        int drawn = op == '+' ? row.DrawInclusive(bounds->lo, bounds->hi, 2)
                              : row.DrawExclusive(bounds->lo, row.Number(first, 2), 2);
        second = std::to_string(drawn);
      }
    }
    query.emplace_back(first, sign, second);
  }
}

void ReadData::ReadCountFile(const std::string& path, std::vector<Row3>& query) {
  for (const LevelRow& row : LevelRow::SplitText(path)) {
    row.Require(5);
    query.emplace_back(row.Resolve(row.Field(2), 2), row.Field(3), row.Field(4));
  }
}

void ReadData::ReadCSVFile(const std::string& path, std::vector<Row3>& query, std::size_t mergeLimit) {
  ForEachMergedRow(path, mergeLimit, [&query](const LevelRow& row) {
    row.Require(3);
    query.emplace_back(row.Field(0), row.Field(1), ResolveDrillExpression(row, 2));
  });
}

void ReadData::ReadMultiDigitFile(const std::string& path, std::vector<Row3>& query) {
  ForEachMergedRow(path, 123, [&query](const LevelRow& row) {
    row.Require(3);
    const std::string& field = row.Field(2);
    char op = OperatorSeparate(field);
    if (op == '\0') return;  // not a question: skipped
    auto [a, b] = SplitAt(field, op);
    std::string first = ResolveMultiDigitFirst(row, a);
    std::string second = ResolveMultiDigitSecond(row, b, op, first);
    query.emplace_back(first, second, std::string(1, op));
  });
}

void ReadData::ReadCircusTrainFile(const std::string& path, std::vector<Row4>& query) {
  for (const LevelRow& row : LevelRow::SplitText(path)) {
    row.Require(4);
    std::string low = row.Field(0);
    std::string high = row.Field(1);
    std::string step = row.Resolve(row.Field(2), 2);
    std::string start = row.Field(3);
    // A range of starts also gives the bounds the multipliers wrap around in.
    if (std::optional<Bounds> bounds = row.Range(start, 3)) {
      low = std::to_string(bounds->lo);
      high = std::to_string(bounds->hi);
      start = std::to_string(row.DrawInclusive(bounds->lo, bounds->hi, 3));
    }
    query.emplace_back(step, start, low, high);
  }
}

void ReadData::ReadHopFile(const std::string& path, std::vector<Row2>& query) {
  for (const LevelRow& row : LevelRow::SplitText(path)) {
    row.Require(2);
    const std::string& factors = row.Field(1);
    if (factors.find('x') == std::string::npos) {
      row.Fail(1, "\"" + factors + "\" is not two factors joined by \"x\"");
    }
    auto [a, b] = SplitAt(factors, 'x');
    std::string first = row.Resolve(a, 1);
    std::string second = row.Resolve(b, 1);
    query.emplace_back(first, second);
  }
}

void ReadData::ReadClockFile(const std::string& path, std::vector<Row3>& query) {
  for (const LevelRow& row : LevelRow::SplitText(path)) {
    row.Require(4);
    const std::string& asks = row.Field(1);
    if (asks != "hour" && asks != "time" && asks != "hands")
      row.Fail(1, "\"" + asks + "\" is none of \"hour\", \"time\" and \"hands\"");
    // A range must lie on the clock whatever it draws, not only where this draw falls.
    if (std::optional<Bounds> hours = row.Range(row.Field(2), 2); hours && (hours->lo < 1 || hours->hi > 12))
      row.Fail(2, row.Field(2) + " goes beyond the clock's hours");
    const int hour = row.Number(row.Resolve(row.Field(2), 2), 2);
    if (hour < 1 || hour > 12) row.Fail(2, "the hour " + std::to_string(hour) + " is not on the clock");
    const int step = row.Has(4) && !row.Field(4).empty() ? row.Number(row.Field(4), 4) : 1;
    if (step < 1 || step > 60) row.Fail(4, "a step of " + std::to_string(step) + " minutes");
    int minutes = 0;
    if (std::optional<Bounds> bounds = row.Range(row.Field(3), 3)) {
      if (bounds->lo < 0 || bounds->hi > 59) row.Fail(3, row.Field(3) + " goes beyond the clock's minutes");
      // The multiples of `step` in the range, each as likely.
      const int first = (bounds->lo + step - 1) / step;
      const int last = bounds->hi / step;
      if (first > last) row.Fail(3, "no multiple of " + std::to_string(step) + " lies in " + row.Field(3));
      minutes = row.DrawInclusive(first, last, 3) * step;
    } else {
      minutes = row.Number(row.Field(3), 3);
    }
    if (minutes < 0 || minutes > 59) row.Fail(3, std::to_string(minutes) + " minutes is not on the clock");
    query.emplace_back(asks, std::to_string(hour), std::to_string(minutes));
  }
}

void ReadData::ReadMoneyFile(const std::string& path, std::vector<Row3>& query) {
  for (const LevelRow& row : LevelRow::SplitText(path)) {
    row.Require(4);
    const std::string& asks = row.Field(1);
    if (asks != "count" && asks != "pay" && asks != "change")
      row.Fail(1, "\"" + asks + "\" is none of \"count\", \"pay\" and \"change\"");
    if (std::optional<Bounds> bounds = row.Range(row.Field(2), 2);
        bounds && (bounds->lo < 1 || bounds->hi > kMostMoney))
      row.Fail(2, row.Field(2) + " goes beyond 1 to " + std::to_string(kMostMoney));
    const int amount = row.Number(row.Resolve(row.Field(2), 2), 2);
    if (amount < 1 || amount > kMostMoney) row.Fail(2, "an amount of " + std::to_string(amount));
    const int largest = row.Number(row.Field(3), 3);
    if (largest != 1 && largest != 2 && largest != 5 && largest != 10 && largest != 20)
      row.Fail(3, std::to_string(largest) + " is none of 1, 2, 5, 10 and 20");
    // The change is what the coin or note paid leaves over the price: never nothing.
    if (asks == "change" && amount >= largest)
      row.Fail(2, "a price of " + std::to_string(amount) + " paid with " + std::to_string(largest));
    query.emplace_back(asks, std::to_string(amount), std::to_string(largest));
  }
}

void ReadData::ReadShareFile(const std::string& path, std::vector<Row4>& query) {
  for (const LevelRow& row : LevelRow::SplitText(path)) {
    row.Require(5);
    const std::string& asks = row.Field(1);
    if (asks != "share" && asks != "each" && asks != "left" && asks != "divide")
      row.Fail(1, "\"" + asks + "\" is none of \"share\", \"each\", \"left\" and \"divide\"");
    // A range must hold whatever it draws, not only where this draw falls.
    const std::optional<Bounds> monsterRange = row.Range(row.Field(2), 2);
    if (monsterRange && (monsterRange->lo < 2 || monsterRange->hi > 5))
      row.Fail(2, row.Field(2) + " goes beyond 2 to 5 monsters");
    const int monsters = row.Number(row.Resolve(row.Field(2), 2), 2);
    if (monsters < 2 || monsters > 5) row.Fail(2, std::to_string(monsters) + " monsters is not 2 to 5");
    const std::optional<Bounds> eachRange = row.Range(row.Field(3), 3);
    if (eachRange && eachRange->lo < 1) row.Fail(3, row.Field(3) + " may give a monster no cookie");
    const int each = row.Number(row.Resolve(row.Field(3), 3), 3);
    if (each < 1) row.Fail(3, std::to_string(each) + " cookies each");
    const std::optional<Bounds> leftRange = row.Range(row.Field(4), 4);
    const int fewestMonsters = monsterRange ? monsterRange->lo : monsters;
    if (leftRange && (leftRange->lo < 0 || leftRange->hi >= fewestMonsters))
      row.Fail(4, row.Field(4) + " may leave enough to give every monster one more");
    const int left = row.Number(row.Resolve(row.Field(4), 4), 4);
    if (left < 0 || left >= monsters)
      row.Fail(4, std::to_string(left) + " left would give every monster one more");
    query.emplace_back(asks, std::to_string(monsters), std::to_string(each), std::to_string(left));
  }
}

void ReadData::ReadTSVFile(const std::string& path, std::vector<Row5>& query) {
  for (const LevelRow& row : LevelRow::SplitText(path)) {
    row.Require(8);
    query.emplace_back(row.Field(3), row.Field(4), row.Field(5), row.Field(6), row.Field(7));
  }
}

void ReadData::ReadBalanceFile(const std::string& path, std::vector<std::tuple<std::string>>& com,
                               std::vector<Row6>& query, std::vector<Row6>& ans) {
  for (const LevelRow& row : LevelRow::SplitText(path)) {
    row.Require(14);
    Row6 pans;
    Row6 tray;
    for (int k = 0; k < 6; ++k) {
      pans[static_cast<std::size_t>(k)] = row.Field(2 + k);
      tray[static_cast<std::size_t>(k)] = row.Field(8 + k);
    }
    com.emplace_back(row.Field(1));
    query.push_back(std::move(pans));
    ans.push_back(std::move(tray));
  }
}

void ReadData::ReadFeedingFile(const std::string& path, std::vector<Row4>& query) {
  for (const LevelRow& row : LevelRow::SplitText(path)) {
    row.Require(6);
    std::string left = ResolveCompareExpression(row, 3, row.Field(3), OperatorSeparate(row.Field(3)));
    std::string right = ResolveCompareExpression(row, 5, row.Field(5), OperatorSeparate(row.Field(5)));
    query.emplace_back(row.Field(2), left, row.Field(4), right);
  }
}

char ReadData::OperatorSeparate(const std::string& value) {
  std::size_t at = value.find_first_of("+-x");
  return at == std::string::npos ? '\0' : value[at];
}

std::string ReadData::Set_Value(const std::string& data, char op) {
  // No file row here: errors name the field only.
  const LevelRow context(-1, data);
  return ResolveCompareExpression(context, -1, data, op);
}

void ReadData::rand_MultiplOf(int min, int max, int multipleOf, std::vector<int>& a) {
  if (multipleOf == 0) throw std::invalid_argument("rand_MultiplOf: multipleOf must not be 0");
  long long step = std::llabs(static_cast<long long>(multipleOf));
  long long remainder = min % step;  // keeps the sign of min
  long long v = remainder == 0 ? min : (min > 0 ? min - remainder + step : min - remainder);
  for (; v <= max; v += step) a.push_back(static_cast<int>(v));
}

}  // namespace wumblers
