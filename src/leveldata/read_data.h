// The readers of the level data files. Each takes the text of one file (in `path`) and appends
// one tuple of strings per row to the caller's list, drawing range tokens lo~hi afresh with the
// engine's random source. A fault in the text throws LevelDataError: reading stops at that row
// and the rows appended before it stay in the list.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <tuple>
#include <vector>

#include "src/leveldata/level_data_error.h"

namespace wumblers {

struct ReadData {
  using Row2 = std::tuple<std::string, std::string>;
  using Row3 = std::tuple<std::string, std::string, std::string>;
  using Row4 = std::tuple<std::string, std::string, std::string, std::string>;
  using Row5 = std::tuple<std::string, std::string, std::string, std::string, std::string>;
  using Row6 = std::array<std::string, 6>;

  static void ReadCookieFile(const std::string& path, std::vector<Row3>& query);
  static void ReadCountFile(const std::string& path, std::vector<Row3>& query);
  // Merges neighbouring rows with equal keys below row `mergeLimit`; each drill has its own
  // limit (LevelBuild::MergeLimit), and 156 is the plain drill's.
  static constexpr std::size_t kDrillMergeLimit = 156;
  static void ReadCSVFile(const std::string& path, std::vector<Row3>& query,
                          std::size_t mergeLimit = kDrillMergeLimit);
  static void ReadMultiDigitFile(const std::string& path, std::vector<Row3>& query);
  static void ReadCircusTrainFile(const std::string& path, std::vector<Row4>& query);
  static void ReadHopFile(const std::string& path, std::vector<Row2>& query);
  static void ReadTSVFile(const std::string& path, std::vector<Row5>& query);
  static void ReadBalanceFile(const std::string& path, std::vector<std::tuple<std::string>>& com,
                              std::vector<Row6>& query, std::vector<Row6>& ans);
  static void ReadFeedingFile(const std::string& path, std::vector<Row4>& query);
  // The clock's rows `level, asks, hour, minutes[, step]`: (asks, hour, minutes) with the
  // hour drawn from 1 to 12 and the minutes from 0 to 59, a range of minutes drawn as a
  // multiple of `step`. `asks` is "hour" (the hour only), "time" (the hour, then the minutes)
  // or "hands" (the hands set to the time).
  static void ReadClockFile(const std::string& path, std::vector<Row3>& query);
  // The money rows `level, asks, amount, largest`: (asks, amount, largest), amounts in whole
  // units of the currency. `asks` is "count" (coins of `amount` in all, none worth more than
  // `largest`, counted with tiles), "pay" (`amount` paid into the purse from coins up to
  // `largest`) or "change" (a price of `amount` paid with `largest`, the change given).
  static constexpr int kMostMoney = 20;
  static void ReadMoneyFile(const std::string& path, std::vector<Row3>& query);
  // Sharing's rows `level, asks, monsters, each, left`: (asks, monsters, each, left), each
  // number drawn from its range: 2 to 5 monsters, at least one cookie each, and fewer cookies
  // left on the plate than there are monsters, however the monsters are drawn. `asks` is
  // "share" (the cookies shared out), "each" (then how many each), "left" (then how many each
  // and how many are left) or "divide" (the division written out, answered with tiles).
  static void ReadShareFile(const std::string& path, std::vector<Row4>& query);

  // The first of "+", "-" and "x" in `value`, scanning from the left; '\0' when there is none.
  static char OperatorSeparate(const std::string& value);
  // The expression `data` split at `op` with its range tokens drawn: the first operand from its
  // own bounds, the second from its low bound up to the first operand's value.
  static std::string Set_Value(const std::string& data, char op);
  // Appends every multiple of `multipleOf` from `min` to `max` (both included), rising.
  static void rand_MultiplOf(int min, int max, int multipleOf, std::vector<int>& a);
};

}  // namespace wumblers
