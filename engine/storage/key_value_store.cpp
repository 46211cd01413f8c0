// The store keeps one SQLite connection open for the life of the process (or until Close).
// Every write is its own autocommitted statement with synchronous=FULL, so a value is on
// disk, whole, when SetInt returns. Only bound parameters reach SQL: keys come from code,
// but nothing about them is trusted.
#include "engine/storage/key_value_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <system_error>
#include <vector>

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
  KeyValueStore::Trouble trouble = KeyValueStore::Trouble::None;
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

// Reads the schema, which is where a file that is no database, or one whose first page is
// damaged, shows it. The code of the failure, or SQLITE_OK.
int ReadsSchema(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt) == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(db);
  sqlite3_finalize(stmt);
  return rc;
}

// PRAGMA quick_check reads every page of the file, so it runs at most once a day (the day of
// the last check is kept in the store itself): the first line it gives, "ok" for a sound file,
// or SQLite's error when it cannot run.
constexpr const char* kCheckedKey = "store.checkedDay";

std::string QuickCheck(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  std::string result;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    result = text ? text : "";
  } else {
    result = sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  return result;
}

std::int64_t Today() { return static_cast<std::int64_t>(std::time(nullptr)) / 86400; }

bool CheckedToday(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  bool checked = false;
  if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, kCheckedKey, -1, SQLITE_STATIC);
    checked = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int64(stmt, 0) == Today();
  }
  sqlite3_finalize(stmt);
  return checked;
}

void NoteChecked(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db,
                         "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         -1, &stmt, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, kCheckedKey, -1, SQLITE_STATIC);
    sqlite3_bind_int64(stmt, 2, Today());
    sqlite3_step(stmt);
  }
  sqlite3_finalize(stmt);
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
// refuse every change, as when its folder is read-only and no journal can be made beside it,
// or the disk is full. The change is rolled back, so the file stays as it was. SQLITE_OK, or
// the code of the refusal.
int AcceptsChanges(sqlite3* db) {
  if (sqlite3_db_readonly(db, "main") == 1) return SQLITE_READONLY;
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return sqlite3_errcode(db);
  int rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER)", nullptr,
                        nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db, "INSERT INTO kv(key, value) VALUES('write probe', 0) ON CONFLICT(key) DO NOTHING",
                      nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) rc = sqlite3_errcode(db);
  if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
  return rc;
}

bool Damaged(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }
bool Busy(int code) { return code == SQLITE_BUSY || code == SQLITE_LOCKED; }

KeyValueStore::Trouble TroubleOf(int code) {
  if (code == SQLITE_FULL) return KeyValueStore::Trouble::DiskFull;
  if (Busy(code)) return KeyValueStore::Trouble::Busy;
  return KeyValueStore::Trouble::ReadOnly;
}

enum class Opened { Failed, Writable, InMemory };

struct Outcome {
  Opened opened = Opened::Failed;
  int code = SQLITE_OK;  // why it failed, or why the file is held in memory
  std::string why;
};

// Opens `file` (":memory:" for a store that lives only in this run). Failed, with the
// connection closed, when the file is not a usable store; InMemory when it is one that this
// process cannot change now (read-only, a full disk, another process holding it), read into
// memory.
Outcome TryOpen(const std::string& file, Connection& c) {
  Outcome out;
  int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(c.db, 2000);
    rc = ReadsSchema(c.db);
  }
  if (rc == SQLITE_OK) {
    int refused = AcceptsChanges(c.db);
    if (Damaged(refused)) {
      rc = refused;  // a change met the damage: the file is not to be read as it is
    } else if (refused != SQLITE_OK) {
      out.code = refused;
      out.why = ErrorText(c.db);
      if (!CopyIntoMemory(c)) rc = SQLITE_NOMEM;
    }
  }
  if (rc == SQLITE_OK && !PrepareStore(c)) rc = c.db ? sqlite3_errcode(c.db) : SQLITE_NOMEM;
  if (rc == SQLITE_OK && out.code == SQLITE_OK && !CheckedToday(c.db)) {
    std::string check = QuickCheck(c.db);
    if (check != "ok") {
      rc = SQLITE_CORRUPT;
      out.why = "its integrity check says \"" + check + "\"";
    } else {
      NoteChecked(c.db);
    }
  }
  if (rc != SQLITE_OK) {
    out.opened = Opened::Failed;
    out.code = rc;
    if (out.why.empty()) out.why = c.db ? ErrorText(c.db) : sqlite3_errstr(rc);
    CloseConnection(c);
    return out;
  }
  out.opened = out.code == SQLITE_OK ? Opened::Writable : Opened::InMemory;
  return out;
}

// The copies of `kind` ("corrupt": damaged files moved aside) made so far, oldest first.
std::vector<fs::path> Backups(const fs::path& file, const std::string& kind) {
  std::vector<fs::path> found;
  std::error_code ec;
  const std::string prefix = file.filename().string() + "." + kind;
  for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && name.find("-journal") == std::string::npos &&
        name.find("-wal") == std::string::npos)
      found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// A name for the next copy of `kind` that no earlier one has. Names sort by age: a second one
// within the same second takes a number above the others'.
fs::path BackupName(const fs::path& file, const std::string& kind) {
  const std::string stamped = file.string() + "." + kind + "-" + Stamp();
  int last = 0;
  for (const fs::path& backup : Backups(file, kind)) {
    const std::string name = backup.string();
    if (name == stamped) last = std::max(last, 1);
    if (name.rfind(stamped + "-", 0) == 0)
      last = std::max(last, std::atoi(name.c_str() + stamped.size() + 1));
  }
  char number[16];
  std::snprintf(number, sizeof number, "-%02d", last + 1);
  return last == 0 ? fs::path(stamped) : fs::path(stamped + number);
}

// Deletes the oldest copies of `kind` beyond kKeptBackups.
void KeepTheNewest(const fs::path& file, const std::string& kind) {
  std::error_code ec;
  std::vector<fs::path> backups = Backups(file, kind);
  for (std::size_t i = 0; i + KeyValueStore::kKeptBackups < backups.size(); ++i) {
    for (const char* suffix : {"", "-journal", "-wal"}) fs::remove(backups[i].string() + suffix, ec);
    Log::Warning("Key-value store: the oldest backup " + backups[i].string() + " was deleted");
  }
}

// Moves a damaged store (and a journal that belongs to it) aside under a name of its own, so
// that a fresh one can start and every earlier backup is kept, up to kKeptBackups.
bool MoveAside(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return true;
  const fs::path target = BackupName(file, "corrupt");
  fs::rename(file, target, ec);
  if (ec) {
    Log::Error("Key-value store: cannot move " + file.string() + " aside: " + ec.message());
    return false;
  }
  Log::Error("Key-value store: the damaged " + file.filename().string() + " was moved to " + target.string());
  for (const char* suffix : {"-journal", "-wal"}) {
    fs::path companion(file.string() + suffix);
    if (fs::exists(companion, ec)) fs::rename(companion, fs::path(target.string() + suffix), ec);
  }
  KeepTheNewest(file, "corrupt");
  return true;
}

// Copies `file` through SQLite, so that the copy is one consistent state of the store even
// while another connection writes, to a temporary name renamed into place once it is whole.
bool CopyStore(const fs::path& file, const fs::path& target) {
  const fs::path partial = target.string() + ".partial";
  sqlite3* source = nullptr;
  sqlite3* copy = nullptr;
  bool ok = sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_open(partial.c_str(), &copy) == SQLITE_OK;
  if (ok) {
    sqlite3_busy_timeout(source, 2000);
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
  }
  sqlite3_close(source);
  ok = sqlite3_close(copy) == SQLITE_OK && ok;
  std::error_code ec;
  if (ok) fs::rename(partial, target, ec);
  if (!ok || ec) {
    fs::remove(partial, ec);
    return false;
  }
  return true;
}

bool OpenStore() {
  State& s = state();
  if (s.open) return true;
  fs::path file = KeyValueStore::filePath();
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) Log::Error("Key-value store: cannot create " + file.parent_path().string() + ": " + ec.message());

  Outcome out = TryOpen(file.string(), s.conn);
  // Another process holding the file is waited for once more before giving up on it.
  if (Busy(out.code)) {
    CloseConnection(s.conn);
    out = TryOpen(file.string(), s.conn);
  }
  if (out.opened != Opened::Failed) {
    s.readOnly = out.opened == Opened::InMemory;
    s.trouble = s.readOnly ? TroubleOf(out.code) : KeyValueStore::Trouble::None;
    if (s.trouble == KeyValueStore::Trouble::DiskFull)
      Log::Warning("Key-value store: " + file.string() +
                   " cannot be written (the disk is full); changes are kept for this run only");
    else if (s.trouble == KeyValueStore::Trouble::Busy)
      Log::Warning("Key-value store: " + file.string() +
                   " is held by another program; changes are kept for this run only");
    else if (s.readOnly)
      Log::Warning("Key-value store: " + file.string() +
                   " cannot be written (it or its folder is read-only); changes are kept for this run only");
    return s.open = true;
  }
  if (Damaged(out.code)) {
    Log::Error("Key-value store: " + file.string() + " is damaged (" + out.why +
               "); starting an empty store");
    if (MoveAside(file)) {
      out = TryOpen(file.string(), s.conn);
      if (out.opened == Opened::Writable) return s.open = true;
      CloseConnection(s.conn);
    }
  } else if (Busy(out.code)) {
    Log::Warning("Key-value store: " + file.string() + " is held by another program (" + out.why + ")");
  } else {
    Log::Error("Key-value store: " + file.string() + " cannot be opened (" + out.why + ")");
  }

  // Nothing usable on disk: keep the app going with a store that lasts for this run.
  if (Busy(out.code))
    Log::Warning("Key-value store: values are kept for this run only");
  else
    Log::Error("Key-value store: values are kept for this run only");
  s.readOnly = true;
  s.trouble = Busy(out.code)            ? KeyValueStore::Trouble::Busy
              : out.code == SQLITE_FULL ? KeyValueStore::Trouble::DiskFull
                                        : KeyValueStore::Trouble::Unusable;
  if (TryOpen(":memory:", s.conn).opened != Opened::Failed) return s.open = true;
  Log::Error("Key-value store: no store available");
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
  s.trouble = Trouble::None;
}

KeyValueStore::Trouble KeyValueStore::trouble() { return OpenStore() ? state().trouble : Trouble::Unusable; }

bool KeyValueStore::MoveDamagedFileAside() {
  Close();
  return MoveAside(filePath());
}

bool KeyValueStore::KeepCopy(const std::string& kind) {
  const fs::path file = filePath();
  const fs::path target = BackupName(file, kind);
  if (!CopyStore(file, target)) {
    Log::Error("Key-value store: cannot keep a copy of " + file.string() + " as " + target.string());
    return false;
  }
  Log::Debug("Key-value store: a copy of " + file.filename().string() + " was kept as " + target.string());
  KeepTheNewest(file, kind);
  return true;
}

bool KeyValueStore::ReadOnly() { return OpenStore() && state().readOnly; }

}  // namespace engine
