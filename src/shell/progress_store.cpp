#include "src/shell/progress_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <sstream>

#include "engine/core/log.h"
#include "engine/storage/key_value_store.h"

namespace wumblers {

namespace {

namespace fs = std::filesystem;

const char* const kCreate =
    "CREATE TABLE progress_answers(at INTEGER NOT NULL DEFAULT 0, activity TEXT NOT NULL, level INTEGER NOT "
    "NULL, "
    "first_try INTEGER NOT NULL, seconds REAL NOT NULL);"
    "CREATE TABLE progress_sets(at INTEGER NOT NULL DEFAULT 0, activity TEXT NOT NULL, level INTEGER NOT "
    "NULL);";
// Version 1 kept no times.
const char* const kMigrateFrom1 =
    "ALTER TABLE progress_answers ADD COLUMN at INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE progress_sets ADD COLUMN at INTEGER NOT NULL DEFAULT 0;";

struct Db {
  sqlite3* handle = nullptr;
  ~Db() { Close(); }
  void Close() {
    if (handle) sqlite3_close(handle);
    handle = nullptr;
  }
};

Db& db() {
  static Db connection;
  return connection;
}

bool Exec(sqlite3* handle, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return true;
  engine::Log::Error("Progress: " + std::string(error ? error : "unknown error") + " in \"" + sql + "\"");
  sqlite3_free(error);
  return false;
}

// The single integer the query gives, or none.
std::optional<std::int64_t> Scalar(sqlite3* handle, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  std::optional<std::int64_t> value;
  if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
    value = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  return value;
}

bool TableExists(sqlite3* handle, const std::string& name) {
  std::string sql = "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '" + name + "'";
  return Scalar(handle, sql.c_str()).value_or(0) > 0;
}

// Creates the tables, or brings older ones up to the current version, in one transaction.
bool Migrate(sqlite3* handle) {
  if (!Exec(handle, "BEGIN IMMEDIATE")) return false;
  bool ok = Exec(handle, "CREATE TABLE IF NOT EXISTS progress_schema(version INTEGER NOT NULL)");
  std::optional<std::int64_t> version = Scalar(handle, "SELECT max(version) FROM progress_schema");
  if (ok && !TableExists(handle, "progress_answers")) {
    ok = Exec(handle, kCreate);
    version = ProgressStore::kSchemaVersion;
  } else if (ok && version.value_or(1) == 1) {
    ok = Exec(handle, kMigrateFrom1);
    engine::Log::Debug("Progress: tables brought from version 1 to " +
                       std::to_string(ProgressStore::kSchemaVersion));
    version = ProgressStore::kSchemaVersion;
  } else if (ok && *version > ProgressStore::kSchemaVersion) {
    engine::Log::Warning("Progress: tables of a newer version (" + std::to_string(*version) +
                         ") are read as they are");
  }
  ok = ok && Exec(handle, "DELETE FROM progress_schema") &&
       Exec(handle, "INSERT INTO progress_schema(version) VALUES(" + std::to_string(*version) + ")");
  return Exec(handle, ok ? "COMMIT" : "ROLLBACK") && ok;
}

bool TryOpen(const std::string& file, Db& d) {
  bool ok = sqlite3_open_v2(file.c_str(), &d.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
            SQLITE_OK;
  if (ok) sqlite3_busy_timeout(d.handle, 2000);
  ok = ok && Exec(d.handle, "PRAGMA synchronous=FULL") && Migrate(d.handle);
  if (!ok) d.Close();
  return ok;
}

sqlite3* Open() {
  Db& d = db();
  if (d.handle) return d.handle;
  // The key-value store opens first: it moves a damaged file aside before the tables are read.
  engine::KeyValueStore::HasKey("monsterSelected");
  // A file that cannot be written is the child's store all the same: it is never moved
  // aside, and progress lasts for this run (the key-value store has said so in the log).
  if (engine::KeyValueStore::ReadOnly()) return TryOpen(":memory:", d) ? d.handle : nullptr;
  fs::path file = engine::KeyValueStore::filePath();
  if (TryOpen(file.string(), d)) return d.handle;
  engine::Log::Error("Progress: " + file.string() + " is unreadable; starting with empty progress");
  std::error_code ec;
  fs::rename(file, fs::path(file.string() + ".corrupt"), ec);
  if (!ec && TryOpen(file.string(), d)) return d.handle;
  engine::Log::Error("Progress: kept in memory for this run only");
  return TryOpen(":memory:", d) ? d.handle : nullptr;
}

// Runs the insert `sql`, its values bound by `bind`, in a transaction of its own.
void Insert(const char* sql, const std::function<void(sqlite3_stmt*)>& bind) {
  sqlite3* handle = Open();
  if (!handle || !Exec(handle, "BEGIN IMMEDIATE")) return;
  sqlite3_stmt* stmt = nullptr;
  bool ok = sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) == SQLITE_OK;
  if (ok) {
    bind(stmt);
    ok = sqlite3_step(stmt) == SQLITE_DONE;
  }
  if (!ok) engine::Log::Error(std::string("Progress: cannot record (") + sqlite3_errmsg(handle) + ")");
  sqlite3_finalize(stmt);
  Exec(handle, ok ? "COMMIT" : "ROLLBACK");
}

// Calls `each` on every row the query gives.
void ForEachRow(const char* sql, const std::function<void(sqlite3_stmt*)>& each) {
  sqlite3* handle = Open();
  if (!handle) return;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) each(stmt);
  }
  sqlite3_finalize(stmt);
}

std::string Text(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  return text ? text : "";
}

std::string LocalDay(std::int64_t at) {
  std::time_t t = static_cast<std::time_t>(at);
  std::tm day{};
  localtime_r(&t, &day);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &day);
  return text;
}

}  // namespace

void ProgressStore::RecordAnswer(const Answer& a) {
  Insert("INSERT INTO progress_answers(at, activity, level, first_try, seconds) VALUES(?1, ?2, ?3, ?4, ?5)",
         [&a](sqlite3_stmt* stmt) {
           sqlite3_bind_int64(stmt, 1, a.at);
           sqlite3_bind_text(stmt, 2, a.activity.c_str(), -1, SQLITE_TRANSIENT);
           sqlite3_bind_int(stmt, 3, a.level);
           sqlite3_bind_int(stmt, 4, a.firstTry ? 1 : 0);
           sqlite3_bind_double(stmt, 5, a.seconds);
         });
}

void ProgressStore::RecordSet(const SetWon& s) {
  Insert("INSERT INTO progress_sets(at, activity, level) VALUES(?1, ?2, ?3)", [&s](sqlite3_stmt* stmt) {
    sqlite3_bind_int64(stmt, 1, s.at);
    sqlite3_bind_text(stmt, 2, s.activity.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 3, s.level);
  });
}

std::vector<ProgressStore::Answer> ProgressStore::Answers() {
  std::vector<Answer> answers;
  ForEachRow("SELECT at, activity, level, first_try, seconds FROM progress_answers ORDER BY rowid",
             [&answers](sqlite3_stmt* row) {
               answers.push_back({sqlite3_column_int64(row, 0), Text(row, 1), sqlite3_column_int(row, 2),
                                  sqlite3_column_int(row, 3) != 0, sqlite3_column_double(row, 4)});
             });
  return answers;
}

std::vector<ProgressStore::Summary> ProgressStore::Summaries() {
  std::map<std::pair<std::string, int>, Summary> by;
  auto summary = [&by](sqlite3_stmt* row) -> Summary& {
    Summary& s = by[{Text(row, 0), sqlite3_column_int(row, 1)}];
    s.activity = Text(row, 0);
    s.level = sqlite3_column_int(row, 1);
    return s;
  };
  ForEachRow(
      "SELECT activity, level, count(*), sum(first_try), sum(seconds) FROM progress_answers GROUP BY "
      "activity, level",
      [&summary](sqlite3_stmt* row) {
        Summary& s = summary(row);
        s.answers = sqlite3_column_int(row, 2);
        s.firstTry = sqlite3_column_int(row, 3);
        s.seconds = sqlite3_column_double(row, 4);
      });
  ForEachRow("SELECT activity, level, count(*) FROM progress_sets GROUP BY activity, level",
             [&summary](sqlite3_stmt* row) { summary(row).sets = sqlite3_column_int(row, 2); });
  std::vector<Summary> summaries;
  for (auto& [key, s] : by) summaries.push_back(s);
  std::stable_sort(summaries.begin(), summaries.end(),
                   [](const Summary& a, const Summary& b) { return a.answers > b.answers; });
  return summaries;
}

std::array<int, 7> ProgressStore::LastSevenDays(std::int64_t now) {
  std::array<int, 7> days{};
  std::array<std::string, 7> names;
  for (int i = 0; i < 7; ++i) names[static_cast<std::size_t>(i)] = LocalDay(now - (6 - i) * 86400);
  // Only the answers of the last eight days by the clock are read; their local day decides.
  std::string sql = "SELECT at FROM progress_answers WHERE at >= " + std::to_string(now - 8 * 86400);
  ForEachRow(sql.c_str(), [&](sqlite3_stmt* row) {
    std::string day = LocalDay(sqlite3_column_int64(row, 0));
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == day) ++days[i];
  });
  return days;
}

void ProgressStore::Clear() {
  if (sqlite3* handle = Open()) {
    Exec(handle, "BEGIN IMMEDIATE");
    bool ok = Exec(handle, "DELETE FROM progress_answers") && Exec(handle, "DELETE FROM progress_sets");
    Exec(handle, ok ? "COMMIT" : "ROLLBACK");
  }
}

void ProgressStore::Close() { db().Close(); }

std::string ProgressStore::Csv(const std::vector<Answer>& answers) {
  std::ostringstream out;
  out << "answered_at,activity,level,first_try,seconds\n";
  for (const Answer& a : answers) {
    out << a.at << ',' << a.activity << ',' << a.level << ',' << (a.firstTry ? 1 : 0) << ',' << a.seconds
        << '\n';
  }
  return out.str();
}

std::optional<std::vector<ProgressStore::Answer>> ProgressStore::ParseCsv(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != "answered_at,activity,level,first_try,seconds") return std::nullopt;
  std::vector<Answer> answers;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Answer a;
    std::string at, level, first, seconds;
    if (!std::getline(fields, at, ',') || !std::getline(fields, a.activity, ',') ||
        !std::getline(fields, level, ',') || !std::getline(fields, first, ',') ||
        !std::getline(fields, seconds))
      return std::nullopt;
    try {
      a.at = std::stoll(at);
      a.level = std::stoi(level);
      a.firstTry = first == "1";
      a.seconds = std::stod(seconds);
    } catch (const std::exception&) {
      return std::nullopt;
    }
    answers.push_back(a);
  }
  return answers;
}

std::optional<fs::path> ProgressStore::ExportCsv() {
  fs::path file = engine::KeyValueStore::filePath().parent_path() / "progress.csv";
  std::ofstream out(file, std::ios::trunc);
  out << Csv(Answers());
  out.close();
  if (!out) {
    engine::Log::Error("Progress: cannot write " + file.string());
    return std::nullopt;
  }
  return file;
}

}  // namespace wumblers
