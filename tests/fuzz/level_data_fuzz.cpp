// A fuzz target for one level-data reader, chosen when the target is built: the input is the
// text of a level file. A reader may refuse the text with LevelDataError; anything else that
// escapes, a sanitizer report, or more rows than the text has lines is a fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/random.h"
#include "src/leveldata/read_data.h"

namespace {

using wumblers::ReadData;

// Reads `text` and gives the number of rows appended.
using Reader = std::size_t (*)(const std::string& text);

// The rows a reader of one list appends; the readers that fill more lists, or merge by a
// limit, have their own below.
template <typename Row>
std::size_t RowsOf(void (*read)(const std::string&, std::vector<Row>&), const std::string& text) {
  std::vector<Row> rows;
  try {
    read(text, rows);
  } catch (const wumblers::LevelDataError&) {
  }
  return rows.size();
}

// The quick facts reader merges up to a limit that depends on the drill: every drill's limit.
std::size_t RowsOf(void (*)(const std::string&, std::vector<ReadData::Row3>&, std::size_t),
                   const std::string& text) {
  std::size_t most = 0;
  for (std::size_t limit : {std::size_t{144}, std::size_t{156}, std::size_t{240}}) {
    std::vector<ReadData::Row3> rows;
    try {
      ReadData::ReadCSVFile(text, rows, limit);
    } catch (const wumblers::LevelDataError&) {
    }
    most = std::max(most, rows.size());
  }
  return most;
}

std::size_t RowsOf(void (*)(const std::string&, std::vector<std::tuple<std::string>>&,
                            std::vector<ReadData::Row6>&, std::vector<ReadData::Row6>&),
                   const std::string& text) {
  std::vector<std::tuple<std::string>> com;
  std::vector<ReadData::Row6> query, ans;
  try {
    ReadData::ReadBalanceFile(text, com, query, ans);
  } catch (const wumblers::LevelDataError&) {
  }
  if (com.size() != query.size() || query.size() != ans.size()) std::abort();
  return query.size();
}

template <auto read>
std::size_t Rows(const std::string& text) {
  return RowsOf(read, text);
}

struct Target {
  std::string_view name;
  Reader read;
};

constexpr Target kTargets[] = {
#define READER(name) {#name, &Rows<&ReadData::name>},
#include "src/leveldata/readers.def"
#undef READER
};

Reader ChosenReader() {
  for (const Target& target : kTargets)
    if (target.name == WUMBLERS_FUZZ_READER) return target.read;
  std::abort();  // a build for a reader this list does not know
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Reader read = ChosenReader();
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::Random::Seed(size);  // the same input always draws the same numbers
  const std::size_t rows = read(text);
  if (rows > static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'))) std::abort();
  return 0;
}
