#include "src/shell/progress_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <sstream>
#include <variant>

#include "engine/core/log.h"
#include "engine/storage/device_storage.h"
#include "engine/storage/key_value_store.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

namespace fs = std::filesystem;

// Every row belongs to a child of the device; the rows of the tables' earlier versions, made
// before there was more than one, are the first child's.
const char* const kCreateAnswers =
    "CREATE TABLE IF NOT EXISTS progress_answers(at INTEGER NOT NULL DEFAULT 0, activity TEXT NOT NULL, "
    "level INTEGER NOT NULL, first_try INTEGER NOT NULL, seconds REAL NOT NULL, child INTEGER NOT NULL "
    "DEFAULT 1, fact TEXT NOT NULL DEFAULT '')";
const char* const kCreateSets =
    "CREATE TABLE IF NOT EXISTS progress_sets(at INTEGER NOT NULL DEFAULT 0, activity TEXT NOT NULL, level "
    "INTEGER NOT NULL, child INTEGER NOT NULL DEFAULT 1)";
// The children in the order they were added; an id is never given twice, so nothing a removed
// child left behind can reach a child added later.
const char* const kCreateChildren =
    "CREATE TABLE IF NOT EXISTS children(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL DEFAULT "
    "'')";
// The page sums a child's rows by activity and level, and counts their last days by time:
// both from indexes, the first covering everything it sums.
const char* const kIndexes =
    "CREATE INDEX IF NOT EXISTS progress_answers_by_child_level ON progress_answers(child, activity, level, "
    "first_try, seconds);"
    "CREATE INDEX IF NOT EXISTS progress_answers_by_child_time ON progress_answers(child, at);"
    "CREATE INDEX IF NOT EXISTS progress_sets_by_child_level ON progress_sets(child, activity, level);"
    "CREATE INDEX IF NOT EXISTS progress_answers_by_child_fact ON progress_answers(child, fact) WHERE fact "
    "!= '';";
// What the tables' earlier versions had in place of the above, and of the triggers below.
const char* const kDropEarlierIndexesAndTriggers =
    "DROP INDEX IF EXISTS progress_answers_by_level; DROP INDEX IF EXISTS progress_answers_by_time; "
    "DROP INDEX IF EXISTS progress_sets_by_level; DROP TRIGGER IF EXISTS progress_answer_added; "
    "DROP TRIGGER IF EXISTS progress_set_added; DROP TRIGGER IF EXISTS progress_answer_changed; "
    "DROP TRIGGER IF EXISTS progress_answer_removed; DROP TRIGGER IF EXISTS progress_set_removed; "
    "DROP TABLE IF EXISTS progress_totals;";
// The page's figures, kept up to date by triggers as rows come and go, so that the page
// reads a row per activity and level however long the history.
const char* const kTotals =
    "CREATE TABLE IF NOT EXISTS progress_totals(child INTEGER NOT NULL, activity TEXT NOT NULL, level "
    "INTEGER "
    "NOT NULL, answers INTEGER NOT NULL DEFAULT 0, first_try INTEGER NOT NULL DEFAULT 0, seconds REAL NOT "
    "NULL DEFAULT 0, sets INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(child, activity, level))";
const char* const kFillTotals =
    "DELETE FROM progress_totals;"
    "INSERT INTO progress_totals(child, activity, level, answers, first_try, seconds) SELECT child, "
    "activity, level, count(*), sum(first_try), sum(seconds) FROM progress_answers GROUP BY child, activity, "
    "level;"
    "INSERT INTO progress_totals(child, activity, level, sets) SELECT child, activity, level, count(*) FROM "
    "progress_sets GROUP BY child, activity, level ON CONFLICT(child, activity, level) DO UPDATE SET sets = "
    "excluded.sets;";
const char* const kAddTriggers =
    "CREATE TRIGGER IF NOT EXISTS progress_answer_added AFTER INSERT ON progress_answers BEGIN "
    "INSERT INTO progress_totals(child, activity, level, answers, first_try, seconds) VALUES(new.child, "
    "new.activity, new.level, 1, new.first_try, new.seconds) ON CONFLICT(child, activity, level) DO UPDATE "
    "SET answers = answers + 1, first_try = first_try + excluded.first_try, seconds = seconds + "
    "excluded.seconds; END;"
    "CREATE TRIGGER IF NOT EXISTS progress_set_added AFTER INSERT ON progress_sets BEGIN "
    "INSERT INTO progress_totals(child, activity, level, sets) VALUES(new.child, new.activity, new.level, 1) "
    "ON CONFLICT(child, activity, level) DO UPDATE SET sets = sets + 1; END;"
    "CREATE TRIGGER IF NOT EXISTS progress_answer_changed AFTER UPDATE ON progress_answers BEGIN "
    "UPDATE progress_totals SET answers = answers - 1, first_try = first_try - old.first_try, seconds = "
    "seconds - old.seconds WHERE child = old.child AND activity = old.activity AND level = old.level; "
    "INSERT INTO progress_totals(child, activity, level, answers, first_try, seconds) VALUES(new.child, "
    "new.activity, new.level, 1, new.first_try, new.seconds) ON CONFLICT(child, activity, level) DO UPDATE "
    "SET answers = answers + 1, first_try = first_try + excluded.first_try, seconds = seconds + "
    "excluded.seconds; END;";
// Kept apart: clearing the history drops them, empties the tables and makes them again,
// rather than running them once a row.
const char* const kRemoveTriggers =
    "CREATE TRIGGER IF NOT EXISTS progress_answer_removed AFTER DELETE ON progress_answers BEGIN "
    "UPDATE progress_totals SET answers = answers - 1, first_try = first_try - old.first_try, seconds = "
    "seconds - old.seconds WHERE child = old.child AND activity = old.activity AND level = old.level; END;"
    "CREATE TRIGGER IF NOT EXISTS progress_set_removed AFTER DELETE ON progress_sets BEGIN "
    "UPDATE progress_totals SET sets = sets - 1 WHERE child = old.child AND activity = old.activity AND "
    "level = old.level; END;";
const char* const kInsertAnswer =
    "INSERT INTO progress_answers(at, activity, level, first_try, seconds, child, fact) VALUES(?1, ?2, ?3, "
    "?4, ?5, ?6, ?7)";
const char* const kInsertSet = "INSERT INTO progress_sets(at, activity, level, child) VALUES(?1, ?2, ?3, ?4)";

constexpr std::size_t kMaxPending = 1000;  // records held for a later save, at most
constexpr int kOpenAttempts = 3;           // each waits up to the busy time-out

using Trouble = engine::KeyValueStore::Trouble;

// One record waiting to be written: an answer, or a set won.
using Record = std::variant<ProgressStore::Answer, ProgressStore::SetWon>;

struct State {
  sqlite3* handle = nullptr;
  // Why the history lives in memory for this run (None: it is in the file).
  Trouble trouble = Trouble::None;
  std::deque<Record> pending;  // records that failed, tried again at the next save
  int failure = SQLITE_OK;     // the code of the last failed save, SQLITE_OK once one went through
  std::size_t dropped = 0;     // records given up because the queue was full
  ~State() { Close(); }
  void Close() {
    if (handle) sqlite3_close(handle);
    handle = nullptr;
    trouble = Trouble::None;
  }
};

State& state() {
  static State s;
  return s;
}

bool Damaged(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }
bool Busy(int code) { return code == SQLITE_BUSY || code == SQLITE_LOCKED; }

// Runs `sql`; SQLITE_OK or the failure's code, logged unless `quiet`.
int Run(sqlite3* handle, const std::string& sql, bool quiet = false) {
  char* error = nullptr;
  int rc = sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    rc = sqlite3_errcode(handle);
    if (!quiet)
      engine::Log::Error("Progress: " + std::string(error ? error : sqlite3_errstr(rc)) + " in \"" + sql +
                         "\"");
  }
  sqlite3_free(error);
  return rc;
}

bool Exec(sqlite3* handle, const std::string& sql) { return Run(handle, sql) == SQLITE_OK; }

// Ends a transaction that a failure left open; SQLite has already ended some itself.
void RollBackIfOpen(sqlite3* handle) {
  if (!sqlite3_get_autocommit(handle)) Run(handle, "ROLLBACK", true);
}

// The single integer the query gives, or none.
std::optional<std::int64_t> Scalar(sqlite3* handle, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  std::optional<std::int64_t> value;
  if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW &&
      sqlite3_column_type(stmt, 0) != SQLITE_NULL)
    value = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  return value;
}

// The columns of a table; none when there is no such table.
std::vector<std::string> Columns(sqlite3* handle, const std::string& table) {
  std::vector<std::string> columns;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(handle, "SELECT name FROM pragma_table_info(?1)", -1, &stmt, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW)
      columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  }
  sqlite3_finalize(stmt);
  return columns;
}

bool Has(const std::vector<std::string>& columns, const std::string& name) {
  return std::find(columns.begin(), columns.end(), name) != columns.end();
}

// The version the tables claim, when the version table has its column.
std::optional<std::int64_t> ClaimedVersion(sqlite3* handle) {
  if (!Has(Columns(handle, "progress_schema"), "version")) return std::nullopt;
  return Scalar(handle, "SELECT max(version) FROM progress_schema");
}

// Whether the file holds rows of a version before this one, which an upgrade changes: then a
// copy of the file is kept before it changes.
bool HoldsEarlierRows(sqlite3* handle) {
  std::optional<std::int64_t> claimed = ClaimedVersion(handle);
  if (claimed && *claimed >= ProgressStore::kSchemaVersion) return false;
  std::vector<std::string> answers = Columns(handle, "progress_answers");
  std::vector<std::string> sets = Columns(handle, "progress_sets");
  return (!answers.empty() && (!Has(answers, "child") || !Has(answers, "fact"))) ||
         (!sets.empty() && !Has(sets, "child"));
}

// Not a code of SQLite: the tables are of a newer version that this version's records cannot
// go into as they are.
constexpr int kNewerTables = -1;

int Insert(sqlite3* handle, const Record& r);

// Whether this version's records go into the tables as they are, and what it reads is there:
// tried with a record of each kind, which the caller's rollback takes back.
bool TakesThisVersionsRecords(sqlite3* handle) {
  for (const char* read :
       {"SELECT at, activity, level, first_try, seconds FROM progress_answers LIMIT 0",
        "SELECT activity, level, sets, answers, first_try, seconds FROM progress_totals LIMIT 0"}) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(handle, read, -1, &stmt, nullptr);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return false;
  }
  return Insert(handle, Record{ProgressStore::Answer{}}) == SQLITE_OK &&
         Insert(handle, Record{ProgressStore::SetWon{}}) == SQLITE_OK;
}

// Tables of a newer version (inside Migrate's transaction, which this ends) are never changed:
// they are read and written as they are where this version's records go into them, and
// otherwise left alone (kNewerTables).
int KeepNewer(sqlite3* handle, std::int64_t version) {
  const bool takes = TakesThisVersionsRecords(handle);
  Run(handle, "ROLLBACK", true);
  if (!takes) return kNewerTables;
  engine::Log::Warning("Progress: tables of a newer version (" + std::to_string(version) +
                       ") are read as they are");
  return SQLITE_OK;
}

// Creates the tables, or brings older ones up to the current version, in one transaction;
// SQLITE_OK or the failure's code. What is there decides, not only the version it claims: a
// version table that is empty or has lost its column is made again from the tables it
// describes, and tables of a newer version are read as they are, never changed. The history
// of the versions before children (every row, the monster and the first plays in the
// key-value store, the learned digits beside it) becomes the first child's.
int Migrate(sqlite3* handle) {
  // The copy is made before the transaction that changes the file, outside it: a kill at any
  // moment leaves the file as it was or upgraded, and the copy whole or not there.
  const char* file = sqlite3_db_filename(handle, "main");
  if (file && *file && HoldsEarlierRows(handle))
    engine::KeyValueStore::KeepCopy("v" + std::to_string(ClaimedVersion(handle).value_or(1)));
  int rc = Run(handle, "BEGIN IMMEDIATE", true);
  if (rc != SQLITE_OK) return rc;
  std::vector<std::string> schema = Columns(handle, "progress_schema");
  std::optional<std::int64_t> claimed = ClaimedVersion(handle);
  if (claimed && *claimed > ProgressStore::kSchemaVersion) return KeepNewer(handle, *claimed);
  auto step = [&](const std::string& sql) {
    if (rc == SQLITE_OK) rc = Run(handle, sql);
  };
  if (!schema.empty() && !Has(schema, "version")) step("DROP TABLE progress_schema");
  step("CREATE TABLE IF NOT EXISTS progress_schema(version INTEGER NOT NULL)");
  std::vector<std::string> answers = Columns(handle, "progress_answers");
  std::vector<std::string> sets = Columns(handle, "progress_sets");
  bool older = (!answers.empty() && (!Has(answers, "child") || !Has(answers, "fact"))) ||
               (!sets.empty() && !Has(sets, "child"));
  step(kCreateAnswers);
  step(kCreateSets);
  // Version 1 kept no times; versions before 4 knew one child; versions before 5 kept no
  // question of an answer (their answers have none: nothing is known to practise again).
  for (const auto& [table, columns] :
       {std::pair{"progress_answers", answers}, std::pair{"progress_sets", sets}}) {
    if (columns.empty()) continue;
    if (!Has(columns, "at"))
      step(std::string("ALTER TABLE ") + table + " ADD COLUMN at INTEGER NOT NULL DEFAULT 0");
    if (!Has(columns, "child"))
      step(std::string("ALTER TABLE ") + table + " ADD COLUMN child INTEGER NOT NULL DEFAULT 1");
  }
  if (!answers.empty() && !Has(answers, "fact"))
    step("ALTER TABLE progress_answers ADD COLUMN fact TEXT NOT NULL DEFAULT ''");
  // The figures of a version before children are made again, each child's apart.
  const std::vector<std::string> totals = Columns(handle, "progress_totals");
  if (!totals.empty() && !Has(totals, "child")) step(kDropEarlierIndexesAndTriggers);
  const bool totalsMissing = totals.empty() || !Has(totals, "child");
  if (Columns(handle, "children").empty()) {
    step(kCreateChildren);
    step("INSERT INTO children(id, name) VALUES(" + std::to_string(ProgressStore::kFirstChild) + ", '')");
  }
  step(kIndexes);
  step(kTotals);
  if (totalsMissing) step(kFillTotals);
  step(kAddTriggers);
  step(kRemoveTriggers);
  if (!claimed || *claimed != ProgressStore::kSchemaVersion) {
    step("DELETE FROM progress_schema");
    step("INSERT INTO progress_schema(version) VALUES(" + std::to_string(ProgressStore::kSchemaVersion) +
         ")");
  }
  if (rc == SQLITE_OK) rc = Run(handle, "COMMIT");
  if (rc != SQLITE_OK) {
    RollBackIfOpen(handle);
    return rc;
  }
  if (older)
    engine::Log::Debug("Progress: tables brought up to version " +
                       std::to_string(ProgressStore::kSchemaVersion));
  return SQLITE_OK;
}

// Opens the store's file for the progress tables; SQLITE_OK or why it cannot be used.
int OpenFile(const std::string& file, State& st) {
  int rc = sqlite3_open_v2(file.c_str(), &st.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(st.handle, 2000);
    rc = Run(st.handle, "PRAGMA synchronous=FULL", true);
  }
  if (rc == SQLITE_OK) rc = Migrate(st.handle);
  if (rc != SQLITE_OK) {
    sqlite3_close(st.handle);
    st.handle = nullptr;
  }
  return rc;
}

// The history for a run that cannot write the file: a copy in memory of what the file holds
// (read through a read-only connection), so the page and the CSV show the past, and new
// records last for the run.
void OpenCopy(const std::string& file, State& st, Trouble trouble) {
  sqlite3* source = nullptr;
  sqlite3_open(":memory:", &st.handle);
  std::error_code ec;
  if (st.handle && fs::exists(file, ec) &&
      sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(source, 2000);
    sqlite3_backup* backup = sqlite3_backup_init(st.handle, "main", source, "main");
    bool copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    copied = sqlite3_backup_finish(backup) == SQLITE_OK && copied;
    if (!copied) engine::Log::Warning("Progress: the history in " + file + " could not be read");
  }
  sqlite3_close(source);
  if (st.handle && Migrate(st.handle) != SQLITE_OK) {
    // A copy whose tables cannot be brought up to date: a history of this run alone.
    sqlite3_close(st.handle);
    st.handle = nullptr;
    sqlite3_open(":memory:", &st.handle);
    if (st.handle) Migrate(st.handle);
  }
  st.trouble = trouble == Trouble::None ? Trouble::Unusable : trouble;
  engine::Log::Warning("Progress: the history is kept in memory for this run only");
}

// Calls `each` on every row the query gives on `handle`; false when it cannot be run.
bool EachRow(sqlite3* handle, const char* sql, const std::function<void(sqlite3_stmt*)>& each) {
  sqlite3_stmt* stmt = nullptr;
  bool ok = sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) == SQLITE_OK;
  int rc = SQLITE_ROW;
  while (ok && (rc = sqlite3_step(stmt)) == SQLITE_ROW) each(stmt);
  sqlite3_finalize(stmt);
  return ok && rc == SQLITE_DONE;
}

// The history for a run on tables of a newer version that this version's records cannot go
// into: this version's tables in memory, filled with the file's rows as far as this version
// knows them (read through a read-only connection). The file is left as it is.
void OpenKnownCopy(const std::string& file, State& st) {
  sqlite3_open(":memory:", &st.handle);
  sqlite3* source = nullptr;
  if (st.handle && Migrate(st.handle) == SQLITE_OK &&
      sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(source, 2000);
    auto text = [](sqlite3_stmt* row, int column) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
      return std::string(t ? t : "");
    };
    Run(st.handle, "BEGIN", true);
    // Each row's child where the file has them (the first child's otherwise).
    const bool children =
        Has(Columns(source, "progress_answers"), "child") && Has(Columns(source, "progress_sets"), "child");
    const std::string child = children ? ", child" : ", " + std::to_string(ProgressStore::kFirstChild);
    const bool answers = EachRow(
        source,
        ("SELECT at, activity, level, first_try, seconds" + child + " FROM progress_answers ORDER BY rowid")
            .c_str(),
        [&](sqlite3_stmt* row) {
          Insert(st.handle,
                 Record{ProgressStore::Answer{sqlite3_column_int64(row, 0), text(row, 1),
                                              sqlite3_column_int(row, 2), sqlite3_column_int(row, 3) != 0,
                                              sqlite3_column_double(row, 4), sqlite3_column_int64(row, 5)}});
        });
    const bool sets = EachRow(
        source, ("SELECT at, activity, level" + child + " FROM progress_sets ORDER BY rowid").c_str(),
        [&](sqlite3_stmt* row) {
          Insert(st.handle,
                 Record{ProgressStore::SetWon{sqlite3_column_int64(row, 0), text(row, 1),
                                              sqlite3_column_int(row, 2), sqlite3_column_int64(row, 3)}});
        });
    Run(st.handle, "COMMIT", true);
    if (!answers || !sets)
      engine::Log::Warning("Progress: some of the history in " + file + " could not be read");
  }
  sqlite3_close(source);
  st.trouble = Trouble::Unusable;
  engine::Log::Warning("Progress: the tables in " + file +
                       " are of a newer version; the history is kept in memory for this run only");
}

Trouble TroubleOf(int code) {
  if (code == SQLITE_FULL) return Trouble::DiskFull;
  if (Busy(code)) return Trouble::Busy;
  if (code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM) return Trouble::ReadOnly;
  return Trouble::Unusable;
}

sqlite3* Open() {
  State& st = state();
  if (st.handle) return st.handle;
  // The key-value store opens first: it moves a damaged file aside before the tables are read,
  // and finds out whether the file can be written at all.
  engine::KeyValueStore::HasKey("monsterSelected");
  const std::string file = engine::KeyValueStore::filePath().string();
  Trouble trouble = engine::KeyValueStore::trouble();
  // A file that cannot be written now is the child's store all the same: it is never moved
  // aside, and its history is read into memory for the run.
  for (int attempt = 0; trouble == Trouble::None && attempt < kOpenAttempts; ++attempt) {
    int rc = OpenFile(file, st);
    if (rc == SQLITE_OK) return st.handle;
    if (rc == kNewerTables) {
      OpenKnownCopy(file, st);
      return st.handle;
    }
    if (Damaged(rc)) {
      engine::Log::Error("Progress: " + file + " is damaged (" + sqlite3_errstr(rc) + ")");
      // The key-value store lets the file go before it moves, and opens the fresh one.
      if (engine::KeyValueStore::MoveDamagedFileAside() && !engine::KeyValueStore::ReadOnly() &&
          OpenFile(file, st) == SQLITE_OK)
        return st.handle;
      trouble = Trouble::Unusable;
    } else if (!Busy(rc)) {
      engine::Log::Error("Progress: the tables in " + file + " cannot be used (" + sqlite3_errstr(rc) + ")");
      trouble = TroubleOf(rc);
    } else if (attempt + 1 == kOpenAttempts) {
      engine::Log::Warning("Progress: " + file + " is held by another program");
      trouble = Trouble::Busy;
    }
  }
  OpenCopy(file, st, trouble);
  return st.handle;
}

int Bind(sqlite3* handle, const char* sql, const std::function<void(sqlite3_stmt*)>& bind) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    bind(stmt);
    rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(handle);
  }
  sqlite3_finalize(stmt);
  return rc;
}

int Insert(sqlite3* handle, const Record& r) {
  if (const auto* set = std::get_if<ProgressStore::SetWon>(&r)) {
    const ProgressStore::SetWon& s = *set;
    return Bind(handle, kInsertSet, [&s](sqlite3_stmt* stmt) {
      sqlite3_bind_int64(stmt, 1, s.at);
      sqlite3_bind_text(stmt, 2, s.activity.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(stmt, 3, s.level);
      sqlite3_bind_int64(stmt, 4, s.child);
    });
  }
  const auto& a = std::get<ProgressStore::Answer>(r);
  return Bind(handle, kInsertAnswer, [&a](sqlite3_stmt* stmt) {
    sqlite3_bind_int64(stmt, 1, a.at);
    sqlite3_bind_text(stmt, 2, a.activity.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 3, a.level);
    sqlite3_bind_int(stmt, 4, a.firstTry ? 1 : 0);
    sqlite3_bind_double(stmt, 5, a.seconds);
    sqlite3_bind_int64(stmt, 6, a.child);
    sqlite3_bind_text(stmt, 7, a.fact.c_str(), -1, SQLITE_TRANSIENT);
  });
}

// Writes the records waiting and then `fresh`, all in one transaction: all of them are on
// disk when it returns, or none, and then they wait for the next save.
void Save(std::vector<Record> fresh) {
  State& st = state();
  for (Record& r : fresh) st.pending.push_back(std::move(r));
  if (st.pending.empty()) return;
  sqlite3* handle = Open();
  int rc = handle ? Run(handle, "BEGIN IMMEDIATE", true) : SQLITE_CANTOPEN;
  for (auto it = st.pending.begin(); rc == SQLITE_OK && it != st.pending.end(); ++it)
    rc = Insert(handle, *it);
  if (rc == SQLITE_OK) rc = Run(handle, "COMMIT", true);
  if (rc == SQLITE_OK) {
    if (st.failure != SQLITE_OK)
      engine::Log::Warning("Progress: " + std::to_string(st.pending.size()) + " records saved after all");
    st.pending.clear();
    st.failure = SQLITE_OK;
    return;
  }
  const char* why = handle ? sqlite3_errmsg(handle) : "no store";
  // The reason is logged as SQLite gives it, before the rollback can replace it.
  if (rc != st.failure)
    engine::Log::Error(std::string("Progress: cannot record (") + why + "); " +
                       std::to_string(st.pending.size()) + " records wait for the next save");
  st.failure = rc;
  if (handle) RollBackIfOpen(handle);
  while (st.pending.size() > kMaxPending) {
    st.pending.pop_front();
    if (st.dropped++ == 0) engine::Log::Error("Progress: too many records wait; the oldest are given up");
  }
}

// Calls `each` on every row the query gives, its parameters bound by `bind`.
void ForEachRow(const char* sql, const std::function<void(sqlite3_stmt*)>& each,
                const std::function<void(sqlite3_stmt*)>& bind = {}) {
  sqlite3* handle = Open();
  if (!handle) return;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) == SQLITE_OK) {
    if (bind) bind(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) each(stmt);
  }
  sqlite3_finalize(stmt);
}

// Runs the statements of `steps` in one transaction: all of them, or none.
bool InOneTransaction(const std::vector<std::function<int(sqlite3*)>>& steps) {
  sqlite3* handle = Open();
  if (!handle) return false;
  int rc = Run(handle, "BEGIN IMMEDIATE");
  for (const auto& run : steps)
    if (rc == SQLITE_OK) rc = run(handle);
  if (rc == SQLITE_OK) rc = Run(handle, "COMMIT");
  if (rc == SQLITE_OK) return true;
  engine::Log::Error(std::string("Progress: cannot change the children (") + sqlite3_errmsg(handle) + ")");
  RollBackIfOpen(handle);
  return false;
}

int DeleteRowsOf(sqlite3* handle, std::int64_t child) {
  int rc = SQLITE_OK;
  for (const char* sql :
       {"DELETE FROM progress_answers WHERE child = ?1", "DELETE FROM progress_sets WHERE child = ?1",
        "DELETE FROM progress_totals WHERE child = ?1"})
    if (rc == SQLITE_OK)
      rc = Bind(handle, sql, [child](sqlite3_stmt* stmt) { sqlite3_bind_int64(stmt, 1, child); });
  return rc;
}

std::string Text(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  return text ? text : "";
}

}  // namespace

void ProgressStore::RecordAnswer(const Answer& a) { Save({a}); }

void ProgressStore::RecordSet(const SetWon& s) { Save({s}); }

void ProgressStore::RecordAnswerAndSet(const Answer& a, const SetWon& s) { Save({a, s}); }

void ProgressStore::Flush() { Save({}); }

std::size_t ProgressStore::Unsaved() { return state().pending.size() + state().dropped; }

std::string ProgressStore::Notice() {
  const State& st = state();
  if (st.handle && st.trouble != Trouble::None) {
    switch (st.trouble) {
      case Trouble::DiskFull:
        return Tr("The disk is full: today's play will not be saved.");
      case Trouble::ReadOnly:
        return Tr("The data folder is read-only: today's play will not be saved.");
      case Trouble::Busy:
        return Tr("Another program holds the history file: today's play will not be saved.");
      default:
        return Tr("The history file cannot be used: today's play will not be saved.");
    }
  }
  // A web page's browser may keep nothing of what the store writes, the store none the wiser.
  switch (engine::DeviceStorageState()) {
    case engine::DeviceStorage::Full:
      return Tr(
          "The browser's storage is full: today's play is not saved yet. It is tried again until there is "
          "room.");
    case engine::DeviceStorage::Refused:
      return Tr(
          "The browser keeps nothing for this page (a private window, or storage turned off): today's play "
          "will not be saved.");
    case engine::DeviceStorage::Kept:
      break;
  }
  if (Unsaved() == 0) return "";
  const std::string count = std::to_string(Unsaved());
  return Fill(
      st.failure == SQLITE_FULL
          ? Tr("The disk is full. Answers not saved yet: {count}. They are tried again with the next one.")
          : Tr("The history file cannot be written. Answers not saved yet: {count}. They are tried again "
               "with the next one."),
      "count", count);
}

std::vector<ProgressStore::Answer> ProgressStore::Answers() {
  std::vector<Answer> answers;
  ForEachRow(
      "SELECT at, activity, level, first_try, seconds, child, fact FROM progress_answers ORDER BY rowid",
      [&answers](sqlite3_stmt* row) {
        answers.push_back({sqlite3_column_int64(row, 0), Text(row, 1), sqlite3_column_int(row, 2),
                           sqlite3_column_int(row, 3) != 0, sqlite3_column_double(row, 4),
                           sqlite3_column_int64(row, 5), Text(row, 6)});
      });
  return answers;
}

std::vector<ProgressStore::Answer> ProgressStore::FactAnswers(std::int64_t child) {
  std::vector<Answer> answers;
  ForEachRow(
      "SELECT at, activity, level, first_try, seconds, child, fact FROM progress_answers WHERE child = ?1 "
      "AND "
      "fact != '' ORDER BY rowid",
      [&answers](sqlite3_stmt* row) {
        answers.push_back({sqlite3_column_int64(row, 0), Text(row, 1), sqlite3_column_int(row, 2),
                           sqlite3_column_int(row, 3) != 0, sqlite3_column_double(row, 4),
                           sqlite3_column_int64(row, 5), Text(row, 6)});
      },
      [child](sqlite3_stmt* stmt) { sqlite3_bind_int64(stmt, 1, child); });
  return answers;
}

std::vector<ProgressStore::Summary> ProgressStore::Summaries(std::int64_t child) {
  std::vector<Summary> summaries;
  ForEachRow(
      "SELECT activity, level, sets, answers, first_try, seconds FROM progress_totals WHERE child = ?1 AND "
      "(answers > 0 OR sets > 0) ORDER BY answers DESC, activity, level",
      [&summaries](sqlite3_stmt* row) {
        summaries.push_back({Text(row, 0), sqlite3_column_int(row, 1), sqlite3_column_int(row, 2),
                             sqlite3_column_int(row, 3), sqlite3_column_int(row, 4),
                             sqlite3_column_double(row, 5)});
      },
      [child](sqlite3_stmt* stmt) { sqlite3_bind_int64(stmt, 1, child); });
  return summaries;
}

std::array<int, 7> ProgressStore::LastSevenDays(std::int64_t now, std::int64_t child) {
  std::array<int, 7> days{};
  // Each local day is counted from its midnight to the next one's (which the clock's changes
  // may put 23 or 25 hours apart), through the index on the time.
  std::time_t t = static_cast<std::time_t>(now);
  std::tm today{};
  localtime_r(&t, &today);
  auto midnight = [&today](int daysAgo) {
    std::tm day = today;
    day.tm_mday -= daysAgo;
    day.tm_hour = day.tm_min = day.tm_sec = 0;
    day.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&day));
  };
  for (int i = 0; i < 7; ++i) {
    ForEachRow(
        "SELECT count(*) FROM progress_answers WHERE child = ?1 AND at >= ?2 AND at < ?3",
        [&](sqlite3_stmt* row) { days[static_cast<std::size_t>(i)] = sqlite3_column_int(row, 0); },
        [&](sqlite3_stmt* stmt) {
          sqlite3_bind_int64(stmt, 1, child);
          sqlite3_bind_int64(stmt, 2, midnight(6 - i));
          sqlite3_bind_int64(stmt, 3, midnight(5 - i));
        });
  }
  return days;
}

void ProgressStore::Clear() {
  state().pending.clear();
  state().dropped = 0;
  if (sqlite3* handle = Open()) {
    bool ok = Exec(handle, "BEGIN IMMEDIATE") &&
              Exec(handle,
                   "DROP TRIGGER IF EXISTS progress_answer_removed; DROP TRIGGER IF EXISTS "
                   "progress_set_removed") &&
              Exec(handle, "DELETE FROM progress_answers") && Exec(handle, "DELETE FROM progress_sets") &&
              Exec(handle, "DELETE FROM progress_totals") && Exec(handle, kRemoveTriggers) &&
              Exec(handle, "COMMIT");
    if (!ok) RollBackIfOpen(handle);
  }
}

void ProgressStore::Clear(std::int64_t child) {
  std::erase_if(state().pending, [child](const Record& r) {
    return std::visit([](const auto& x) { return x.child; }, r) == child;
  });
  InOneTransaction({[child](sqlite3* handle) { return DeleteRowsOf(handle, child); }});
}

std::vector<ProgressStore::Child> ProgressStore::Children() {
  std::vector<Child> children;
  ForEachRow("SELECT id, name FROM children ORDER BY id", [&children](sqlite3_stmt* row) {
    children.push_back({sqlite3_column_int64(row, 0), Text(row, 1)});
  });
  if (children.empty()) children.push_back({kFirstChild, ""});
  return children;
}

std::optional<std::int64_t> ProgressStore::AddChild(const std::string& name) {
  std::optional<std::int64_t> id;
  InOneTransaction({[&name, &id](sqlite3* handle) {
    int rc = Bind(handle, "INSERT INTO children(name) VALUES(?1)", [&name](sqlite3_stmt* stmt) {
      sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    });
    if (rc == SQLITE_OK) id = sqlite3_last_insert_rowid(handle);
    return rc;
  }});
  return id;
}

bool ProgressStore::RenameChild(std::int64_t child, const std::string& name) {
  return InOneTransaction({[&](sqlite3* handle) {
    return Bind(handle, "UPDATE children SET name = ?1 WHERE id = ?2", [&](sqlite3_stmt* stmt) {
      sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(stmt, 2, child);
    });
  }});
}

bool ProgressStore::RemoveChild(std::int64_t child) {
  const std::vector<Child> children = Children();
  if (children.size() < 2) return false;
  std::erase_if(state().pending, [child](const Record& r) {
    return std::visit([](const auto& x) { return x.child; }, r) == child;
  });
  return InOneTransaction({[child](sqlite3* handle) { return DeleteRowsOf(handle, child); },
                           [child](sqlite3* handle) {
                             return Bind(handle, "DELETE FROM children WHERE id = ?1",
                                         [child](sqlite3_stmt* stmt) { sqlite3_bind_int64(stmt, 1, child); });
                           }});
}

std::string ProgressStore::ChildLabel(std::int64_t child) {
  const std::vector<Child> children = Children();
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i].id == child) return ChildLabel(children, i);
  return Fill(Tr("Child {number}"), "number", std::to_string(child));
}

std::string ProgressStore::ChildLabel(const std::vector<Child>& children, std::size_t place) {
  if (!children.at(place).name.empty()) return children[place].name;
  return Fill(Tr("Child {number}"), "number", std::to_string(place + 1));
}

void ProgressStore::Close() {
  Flush();
  State& st = state();
  if (!st.pending.empty())
    engine::Log::Error("Progress: " + std::to_string(st.pending.size()) + " records could not be saved");
  st.pending.clear();
  st.dropped = 0;
  st.failure = SQLITE_OK;
  st.Close();
}

namespace {

constexpr const char* kCsvHeader = "answered_at,child,activity,level,first_try,seconds";

// The label of each child, by id, for the lines of the CSV.
std::map<std::int64_t, std::string> ChildLabels() {
  std::map<std::int64_t, std::string> labels;
  const std::vector<ProgressStore::Child> children = ProgressStore::Children();
  for (std::size_t i = 0; i < children.size(); ++i)
    labels[children[i].id] = ProgressStore::ChildLabel(children, i);
  return labels;
}

// A text cell as RFC 4180 writes it, and one that a spreadsheet cannot take for a formula: a
// cell that begins with = + - @, a tab, a carriage return or an apostrophe gets an apostrophe
// in front (which ParseCsv takes off again).
std::string TextCell(const std::string& text) {
  std::string cell = text;
  if (!cell.empty() && std::string("=+-@\t\r'").find(cell[0]) != std::string::npos) cell.insert(0, 1, '\'');
  if (cell.find_first_of(",\"\r\n") == std::string::npos &&
      (cell.empty() || (cell.front() != ' ' && cell.back() != ' ')))
    return cell;
  std::string quoted = "\"";
  for (char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string CsvLine(const ProgressStore::Answer& a, const std::map<std::int64_t, std::string>& labels) {
  char seconds[64];
  std::snprintf(seconds, sizeof seconds, "%.3f", a.seconds);
  auto label = labels.find(a.child);
  return std::to_string(a.at) + ',' +
         TextCell(label != labels.end() ? label->second : ProgressStore::ChildLabel(a.child)) + ',' +
         TextCell(a.activity) + ',' + std::to_string(a.level) + ',' + (a.firstTry ? "1" : "0") + ',' +
         seconds + "\n";
}

std::string Uncell(const std::string& cell) {
  return !cell.empty() && cell[0] == '\'' ? cell.substr(1) : cell;
}

// The records of RFC 4180 text, each a list of its cells; none when a quote is left open.
std::optional<std::vector<std::vector<std::string>>> CsvRecords(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string cell;
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c != '"') {
        cell += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = any = true;
    } else if (c == ',') {
      record.push_back(std::move(cell));
      cell.clear();
      any = true;
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      record.push_back(std::move(cell));
      records.push_back(std::move(record));
      cell.clear();
      record.clear();
      any = false;
    } else {
      cell += c;
      any = true;
    }
  }
  if (quoted) return std::nullopt;
  if (any || !record.empty()) {
    record.push_back(std::move(cell));
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace

std::string ProgressStore::Csv(const std::vector<Answer>& answers) {
  std::string out = std::string(kCsvHeader) + "\n";
  const std::map<std::int64_t, std::string> labels = ChildLabels();
  for (const Answer& a : answers) out += CsvLine(a, labels);
  return out;
}

std::optional<std::vector<ProgressStore::Answer>> ProgressStore::ParseCsv(const std::string& text) {
  auto records = CsvRecords(text);
  if (!records || records->empty()) return std::nullopt;
  const std::vector<std::string> header = {"answered_at", "child",     "activity",
                                           "level",       "first_try", "seconds"};
  std::map<std::string, std::int64_t> ids;
  for (const auto& [id, label] : ChildLabels()) ids.emplace(label, id);
  if ((*records)[0] != header) return std::nullopt;
  std::vector<Answer> answers;
  for (std::size_t r = 1; r < records->size(); ++r) {
    const std::vector<std::string>& cells = (*records)[r];
    if (cells.size() != header.size()) return std::nullopt;
    Answer a;
    auto id = ids.find(Uncell(cells[1]));
    a.child = id != ids.end() ? id->second : 0;
    a.activity = Uncell(cells[2]);
    try {
      std::size_t used = 0;
      a.at = std::stoll(cells[0], &used);
      if (used != cells[0].size()) return std::nullopt;
      a.level = std::stoi(cells[3], &used);
      if (used != cells[3].size()) return std::nullopt;
      if (cells[4] != "0" && cells[4] != "1") return std::nullopt;
      a.firstTry = cells[4] == "1";
      a.seconds = std::stod(cells[5], &used);
      if (used != cells[5].size()) return std::nullopt;
    } catch (const std::exception&) {
      return std::nullopt;
    }
    answers.push_back(a);
  }
  return answers;
}

ProgressStore::CsvExport::CsvExport() {
  file_ = engine::KeyValueStore::filePath().parent_path() / "progress.csv";
  labels_ = ChildLabels();
  total_ = Open() ? Scalar(Open(), "SELECT count(*) FROM progress_answers").value_or(0) : 0;
  // A temporary file of its own beside the export, made anew (never through a link), and
  // renamed over the export at the end: a link there is replaced, not followed, and an export
  // cut short leaves the earlier one whole.
  std::string pattern = file_.string() + ".XXXXXX";
  fd_ = mkstemp(pattern.data());
  if (fd_ < 0) {
    engine::Log::Error("Progress: cannot write beside " + file_.string() + ": " + std::strerror(errno));
    state_ = Failed;
    return;
  }
  partial_ = pattern;
  if (!Write(std::string(kCsvHeader) + "\n")) Fail();
}

ProgressStore::CsvExport::~CsvExport() {
  if (fd_ >= 0) close(fd_);
  std::error_code ec;
  if (state_ != Done && !partial_.empty()) fs::remove(partial_, ec);
}

bool ProgressStore::CsvExport::Write(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t wrote = ::write(fd_, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

void ProgressStore::CsvExport::Fail() {
  engine::Log::Error("Progress: cannot write " + partial_.string() + ": " + std::strerror(errno));
  state_ = Failed;
}

bool ProgressStore::CsvExport::Step(int rows) {
  if (state_ != Writing) return false;
  sqlite3* handle = Open();
  sqlite3_stmt* stmt = nullptr;
  std::string text;
  int read = 0;
  if (handle &&
      sqlite3_prepare_v2(handle,
                         "SELECT rowid, at, activity, level, first_try, seconds, child FROM progress_answers "
                         "WHERE rowid > ?1 ORDER BY rowid LIMIT ?2",
                         -1, &stmt, nullptr) == SQLITE_OK) {
    sqlite3_bind_int64(stmt, 1, lastRow_);
    sqlite3_bind_int(stmt, 2, rows);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      lastRow_ = sqlite3_column_int64(stmt, 0);
      text += CsvLine(
          {sqlite3_column_int64(stmt, 1), Text(stmt, 2), sqlite3_column_int(stmt, 3),
           sqlite3_column_int(stmt, 4) != 0, sqlite3_column_double(stmt, 5), sqlite3_column_int64(stmt, 6)},
          labels_);
      ++read;
    }
  }
  sqlite3_finalize(stmt);
  written_ += read;
  if (!Write(text)) {
    Fail();
    return false;
  }
  if (read == rows) return true;
  // The last slice: on disk, then in place of the earlier export.
  if (fsync(fd_) != 0 || close(fd_) != 0) {
    fd_ = -1;
    Fail();
    return false;
  }
  fd_ = -1;
  std::error_code ec;
  fs::rename(partial_, file_, ec);
  if (ec) {
    engine::Log::Error("Progress: cannot replace " + file_.string() + ": " + ec.message());
    state_ = Failed;
    return false;
  }
  state_ = Done;
  return false;
}

double ProgressStore::CsvExport::share() const {
  if (state_ == Done) return 1.0;
  return total_ > 0 ? std::min(1.0, static_cast<double>(written_) / static_cast<double>(total_)) : 0.0;
}

std::optional<fs::path> ProgressStore::CsvExport::result() const {
  return state_ == Done ? std::optional<fs::path>(file_) : std::nullopt;
}

std::optional<fs::path> ProgressStore::ExportCsv() {
  CsvExport csv;
  while (csv.Step()) {
  }
  return csv.result();
}

}  // namespace wumblers
