// The store keeps one SQLite connection open for the life of the process (or until Close).
// Every write is its own autocommitted statement with synchronous=FULL, so a value is on
// disk, whole, when SetInt returns. Only bound parameters reach SQL: keys come from code,
// but nothing about them is trusted.
#include "engine/storage/key_value_store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "store.sqlite";

struct Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* del = nullptr;
};

struct State {
  std::optional<fs::path> directory;  // from SetDirectory
  Connection conn;
  bool open = false;
  bool readOnly = false;  // the file could not be written: conn holds a copy in memory
};

State& state() {
  static State s;
  return s;
}

std::string ErrorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

void CloseConnection(Connection& c) {
  sqlite3_finalize(c.get);
  sqlite3_finalize(c.set);
  sqlite3_finalize(c.del);
  sqlite3_close(c.db);
  c = Connection{};
}

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// "ok" from quick_check; a garbage file already fails at the first read of its header.
bool PassesQuickCheck(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  bool ok = false;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    ok = text && std::string(text) == "ok";
  }
  sqlite3_finalize(stmt);
  return ok;
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** stmt) {
  return sqlite3_prepare_v2(db, sql, -1, stmt, nullptr) == SQLITE_OK;
}

// The table and the statements on an open connection.
bool PrepareStore(Connection& c) {
  return Exec(c.db, "PRAGMA synchronous=FULL") &&
         Exec(c.db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER)") &&
         Prepare(c.db, "SELECT value FROM kv WHERE key = ?1", &c.get) &&
         Prepare(c.db,
                 "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 &c.set) &&
         Prepare(c.db, "DELETE FROM kv WHERE key = ?1", &c.del);
}

// Replaces the connection to a file that cannot be written by an in-memory copy of it: the
// values saved so far read back, and changes last for this run.
bool CopyIntoMemory(Connection& c) {
  sqlite3* memory = nullptr;
  bool ok = sqlite3_open(":memory:", &memory) == SQLITE_OK;
  if (ok) {
    sqlite3_backup* backup = sqlite3_backup_init(memory, "main", c.db, "main");
    ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
  }
  sqlite3_close(c.db);
  c.db = memory;
  return ok;
}

// Whether a change to the file would go through: a file may open for writing and still
// refuse every change, as when its folder is read-only and no journal can be made beside it.
// The change is rolled back, so the file stays as it was.
bool AcceptsChanges(sqlite3* db) {
  if (sqlite3_db_readonly(db, "main") == 1 || !Exec(db, "BEGIN")) return false;
  bool ok = Exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER)") &&
            Exec(db, "INSERT INTO kv(key, value) VALUES('write probe', 0) ON CONFLICT(key) DO NOTHING");
  Exec(db, "ROLLBACK");
  return ok;
}

enum class Opened { Failed, Writable, ReadOnly };

// Opens `file` (":memory:" for a store that lives only in this run). Failed, with the
// connection closed, when the file is not a usable store; ReadOnly when it is one that the
// system will not let this process write, now held in memory.
Opened TryOpen(const std::string& file, Connection& c, std::string& why) {
  int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  bool ok = rc == SQLITE_OK && PassesQuickCheck(c.db);
  bool readOnly = ok && !AcceptsChanges(c.db);
  if (readOnly) ok = CopyIntoMemory(c);
  ok = ok && PrepareStore(c);
  if (!ok) {
    why = ErrorText(c.db);
    CloseConnection(c);
    return Opened::Failed;
  }
  return readOnly ? Opened::ReadOnly : Opened::Writable;
}

// Moves a bad store (and a journal that belongs to it) aside so a fresh one can start.
bool MoveAside(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return true;
  fs::rename(file, fs::path(file.string() + ".corrupt"), ec);
  if (ec) {
    Log::Error("Key-value store: cannot move " + file.string() + " aside: " + ec.message());
    return false;
  }
  fs::path journal(file.string() + "-journal");
  fs::rename(journal, fs::path(journal.string() + ".corrupt"), ec);  // usually absent
  return true;
}

bool OpenStore() {
  State& s = state();
  if (s.open) return true;
  fs::path file = KeyValueStore::filePath();
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) Log::Error("Key-value store: cannot create " + file.parent_path().string() + ": " + ec.message());

  std::string why;
  Opened opened = TryOpen(file.string(), s.conn, why);
  s.readOnly = opened == Opened::ReadOnly;
  if (s.readOnly) {
    Log::Warning("Key-value store: " + file.string() +
                 " cannot be written (it or its folder is read-only); changes are kept for this run only");
  }
  if (opened != Opened::Failed) return s.open = true;
  Log::Error("Key-value store: " + file.string() + " is unreadable (" + why + "); starting an empty store");
  if (MoveAside(file) && TryOpen(file.string(), s.conn, why) != Opened::Failed) return s.open = true;

  // Nothing usable on disk: keep the app going with a store that lasts for this run.
  Log::Error("Key-value store: cannot create " + file.string() + " (" + why + "); values will not be kept");
  if (TryOpen(":memory:", s.conn, why) != Opened::Failed) return s.open = true;
  Log::Error("Key-value store: no store available (" + why + ")");
  return false;
}

// Binds the key, runs the statement once and leaves it ready for the next use.
int StepWithKey(sqlite3_stmt* stmt, const std::string& key, std::optional<sqlite3_int64>& column) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) column = sqlite3_column_int64(stmt, 0);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc;
}

std::optional<sqlite3_int64> Lookup(const std::string& key) {
  std::optional<sqlite3_int64> value;
  if (!OpenStore()) return value;
  int rc = StepWithKey(state().conn.get, key, value);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    Log::Error("Key-value store: reading \"" + key + "\" failed: " + ErrorText(state().conn.db));
  return value;
}

fs::path DataHome() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg);
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share";
  return fs::current_path();
}

}  // namespace

void KeyValueStore::SetDirectory(const std::filesystem::path& dir) {
  Close();
  if (dir.empty())
    state().directory.reset();
  else
    state().directory = dir;
}

std::filesystem::path KeyValueStore::filePath() {
  const State& s = state();
  if (s.directory) return *s.directory / kFileName;
  if (const char* dir = std::getenv("WUMBLERS_DATA_DIR"); dir && *dir) return fs::path(dir) / kFileName;
  return DataHome() / "wumblers" / kFileName;
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) {
  auto value = Lookup(key);
  return value ? static_cast<int>(*value) : defaultValue;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
  if (!OpenStore()) return;
  sqlite3_stmt* stmt = state().conn.set;
  sqlite3_bind_int64(stmt, 2, value);
  std::optional<sqlite3_int64> unused;
  if (StepWithKey(stmt, key, unused) != SQLITE_DONE)
    Log::Error("Key-value store: writing \"" + key + "\" failed: " + ErrorText(state().conn.db));
}

bool KeyValueStore::HasKey(const std::string& key) { return Lookup(key).has_value(); }

void KeyValueStore::DeleteKey(const std::string& key) {
  if (!OpenStore()) return;
  std::optional<sqlite3_int64> unused;
  if (StepWithKey(state().conn.del, key, unused) != SQLITE_DONE)
    Log::Error("Key-value store: deleting \"" + key + "\" failed: " + ErrorText(state().conn.db));
}

void KeyValueStore::Save() {
  // Every write is committed as it is made; nothing waits here.
}

void KeyValueStore::Close() {
  State& s = state();
  if (!s.open) return;
  CloseConnection(s.conn);
  s.open = false;
  s.readOnly = false;
}

bool KeyValueStore::ReadOnly() { return OpenStore() && state().readOnly; }

}  // namespace engine
