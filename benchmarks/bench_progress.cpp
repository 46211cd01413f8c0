// The progress store with a long history (a million answers): opening the store's file at
// start-up, the grown-ups' page's figures, and the CSV export, whole and one slice of it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/key_value_store.h"
#include "src/shell/progress_store.h"

namespace {

using engine::KeyValueStore;
using wumblers::ProgressStore;

constexpr int kAnswers = 1000000;

// A store of kAnswers answers over 10 activities, 5 levels and 100 days, made once.
void MakeLongHistory() {
  static bool made = false;
  if (made) return;
  made = true;
  char pattern[] = "/tmp/wumblers-bench-progress-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  static const std::string dir = pattern;
  std::atexit([] {
    KeyValueStore::Close();
    std::filesystem::remove_all(dir);
  });
  engine::Log::SetSink({});
  KeyValueStore::SetDirectory(pattern);
  ProgressStore::RecordAnswer({0, "Activity0", 1, true, 1.0});
  ProgressStore::Close();
  KeyValueStore::Close();
  sqlite3* db = nullptr;
  sqlite3_open(KeyValueStore::filePath().c_str(), &db);
  const std::string sql =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(kAnswers - 1) +
      ") INSERT INTO progress_answers SELECT 1767225600 - (i % 100) * 86400, 'Activity' || "
      "(i % 10), 1 + i % 5, i % 3 != 0, 2.5 + i % 7 FROM n";
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void BM_OpenTheStoreAtStartUp(benchmark::State& state) {
  MakeLongHistory();
  KeyValueStore::GetInt("warm");  // today's file check is behind it, as on every start but the day's first
  for (auto _ : state) {
    KeyValueStore::Close();
    benchmark::DoNotOptimize(KeyValueStore::GetInt("monsterSelected"));
  }
}
BENCHMARK(BM_OpenTheStoreAtStartUp)->Unit(benchmark::kMillisecond);

// The day's first start, when the store's whole file is checked.
void BM_OpenTheStoreOnTheDaysFirstStart(benchmark::State& state) {
  MakeLongHistory();
  for (auto _ : state) {
    KeyValueStore::DeleteKey("store.checkedDay");
    KeyValueStore::Close();
    benchmark::DoNotOptimize(KeyValueStore::GetInt("monsterSelected"));
  }
}
BENCHMARK(BM_OpenTheStoreOnTheDaysFirstStart)->Unit(benchmark::kMillisecond);

void BM_ThePagesFigures(benchmark::State& state) {
  MakeLongHistory();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ProgressStore::Summaries());
    benchmark::DoNotOptimize(ProgressStore::LastSevenDays(1767225600));
  }
}
BENCHMARK(BM_ThePagesFigures)->Unit(benchmark::kMillisecond);

void BM_ExportWhole(benchmark::State& state) {
  MakeLongHistory();
  for (auto _ : state) benchmark::DoNotOptimize(ProgressStore::ExportCsv());
}
BENCHMARK(BM_ExportWhole)->Unit(benchmark::kMillisecond);

// What one frame of the page's export does.
void BM_ExportOneSlice(benchmark::State& state) {
  MakeLongHistory();
  for (auto _ : state) {
    state.PauseTiming();
    auto csv = std::make_unique<ProgressStore::CsvExport>();
    state.ResumeTiming();
    csv->Step();
    state.PauseTiming();
    csv.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ExportOneSlice)->Unit(benchmark::kMillisecond);

}  // namespace
