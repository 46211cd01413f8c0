#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/key_value_store.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/wumblers-store-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    KeyValueStore::SetDirectory(dir_);
    engine::Log::Clear();
    engine::Log::SetSink({});
  }
  void TearDown() override {
    KeyValueStore::Close();
    engine::Log::SetDefaultSink();
    fs::remove_all(dir_);
  }

  // Runs `work` in a child process that opens the store on its own and reports success
  // through its exit status. The parent's connection is closed first: a SQLite connection
  // must not cross a fork.
  bool RunInChildProcess(const std::function<bool()>& work) {
    KeyValueStore::Close();
    pid_t pid = fork();
    if (pid == 0) {
      KeyValueStore::SetDirectory(dir_);
      bool ok = work();
      KeyValueStore::Close();
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  fs::path dir_;
};

TEST_F(KeyValueStoreTest, MissingKeysGiveTheDefault) {
  EXPECT_EQ(KeyValueStore::GetInt("Bodies"), 0);
  EXPECT_EQ(KeyValueStore::GetInt("Bodies", 7), 7);
  EXPECT_FALSE(KeyValueStore::HasKey("Bodies"));
}

TEST_F(KeyValueStoreTest, SetOverwritesAndDeleteRemoves) {
  KeyValueStore::SetInt("Eyes", 2);
  KeyValueStore::SetInt("Eyes", -5);
  EXPECT_EQ(KeyValueStore::GetInt("Eyes", 9), -5);
  EXPECT_TRUE(KeyValueStore::HasKey("Eyes"));
  KeyValueStore::DeleteKey("Eyes");
  EXPECT_FALSE(KeyValueStore::HasKey("Eyes"));
  EXPECT_EQ(KeyValueStore::GetInt("Eyes", 9), 9);
}

TEST_F(KeyValueStoreTest, KeysAreDataNotSql) {
  const std::string odd = "x'); DROP TABLE kv; --";
  KeyValueStore::SetInt(odd, 3);
  KeyValueStore::SetInt("plain", 4);
  EXPECT_EQ(KeyValueStore::GetInt(odd), 3);
  EXPECT_EQ(KeyValueStore::GetInt("plain"), 4);
}

TEST_F(KeyValueStoreTest, ValuesWrittenByOneProcessAreReadByAnother) {
  ASSERT_TRUE(RunInChildProcess([] {
    KeyValueStore::SetInt("monsterSelected", 1);
    KeyValueStore::SetInt("Gloves", 4);
    return true;
  }));
  EXPECT_EQ(KeyValueStore::GetInt("monsterSelected"), 1);
  EXPECT_EQ(KeyValueStore::GetInt("Gloves"), 4);

  KeyValueStore::SetInt("Gloves", 5);
  EXPECT_TRUE(RunInChildProcess([] { return KeyValueStore::GetInt("Gloves") == 5; }));
}

// The backups of damaged stores in the folder, oldest first.
std::vector<fs::path> Backups(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind("store.sqlite.corrupt-", 0) == 0)
      found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

std::string Content(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST_F(KeyValueStoreTest, CorruptFileIsMovedAsideAndReplacedByAnEmptyStore) {
  KeyValueStore::Close();
  const std::string garbage(4096, '\x5a');
  std::ofstream(dir_ / "store.sqlite", std::ios::binary) << "not a database at all" << garbage;

  EXPECT_EQ(KeyValueStore::GetInt("Bodies", 3), 3);
  EXPECT_TRUE(engine::Log::Contains("store.sqlite", engine::LogLevel::Error));
  std::vector<fs::path> backups = Backups(dir_);
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_TRUE(engine::Log::Contains(backups[0].string(), engine::LogLevel::Error)) << "the log says where";
  EXPECT_EQ(Content(backups[0]).rfind("not a database at all", 0), 0u);

  KeyValueStore::SetInt("Bodies", 2);
  KeyValueStore::Close();
  EXPECT_EQ(KeyValueStore::GetInt("Bodies"), 2);
}

// A second damaged store keeps the first one's backup: each goes under a name of its own,
// and only the oldest beyond the bound are deleted.
TEST_F(KeyValueStoreTest, EveryBackupIsKeptUpToTheBound) {
  const std::size_t damaged = KeyValueStore::kKeptBackups + 2;
  for (std::size_t i = 0; i < damaged; ++i) {
    KeyValueStore::Close();
    std::ofstream(dir_ / "store.sqlite", std::ios::binary | std::ios::trunc)
        << "damaged store " << i << std::string(4096, '\x5a');
    KeyValueStore::SetInt("Bodies", 1);
  }
  std::vector<fs::path> backups = Backups(dir_);
  ASSERT_EQ(backups.size(), KeyValueStore::kKeptBackups);
  for (std::size_t i = 0; i < backups.size(); ++i)
    EXPECT_EQ(Content(backups[i]).rfind("damaged store " + std::to_string(i + damaged - backups.size()), 0),
              0u)
        << backups[i];
}

// A copy kept before the file changes is the whole store as it was, beside it under a name
// of its own kind; the damaged files' backups are another kind, and each kind keeps its
// newest up to the bound.
TEST_F(KeyValueStoreTest, ACopyKeptIsTheWholeStoreAndEachKindKeepsItsNewest) {
  KeyValueStore::Close();
  std::ofstream(dir_ / "store.sqlite", std::ios::binary) << "damaged" << std::string(4096, '\x5a');
  const std::size_t copies = KeyValueStore::kKeptBackups + 2;
  for (std::size_t i = 0; i < copies; ++i) {
    KeyValueStore::SetInt("Bodies", static_cast<int>(i));
    ASSERT_TRUE(KeyValueStore::KeepCopy("v3"));
  }
  KeyValueStore::SetInt("Bodies", 99);
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(dir_))
    if (entry.path().filename().string().rfind("store.sqlite.v3-", 0) == 0) kept.push_back(entry.path());
  std::sort(kept.begin(), kept.end());
  ASSERT_EQ(kept.size(), KeyValueStore::kKeptBackups);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_open_v2(kept[i].c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'Bodies'", -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), static_cast<int>(i + copies - kept.size())) << kept[i];
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
  EXPECT_EQ(Backups(dir_).size(), 1u) << "the damaged file's backup stays";
  EXPECT_EQ(KeyValueStore::GetInt("Bodies"), 99);
}

// A page that fails SQLite's integrity check is damage the log names as such.
TEST_F(KeyValueStoreTest, AFileThatFailsItsCheckIsMovedAsideAndTheLogSaysWhy) {
  for (int i = 0; i < 400; ++i) KeyValueStore::SetInt("key" + std::to_string(i), i);
  KeyValueStore::Close();
  {
    std::fstream file(dir_ / "store.sqlite", std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(4096 + 12);  // the second page, the table's first, past its header
    file << std::string(4096 - 12, '\x7f');
  }
  EXPECT_EQ(KeyValueStore::GetInt("key1", -1), -1);
  EXPECT_EQ(Backups(dir_).size(), 1u);
  EXPECT_TRUE(engine::Log::Contains("damaged", engine::LogLevel::Error));
  EXPECT_FALSE(engine::Log::Contains("not an error", engine::LogLevel::Error));
}

// Another program holding the file, for writing or for everything, makes the store wait and
// then keep this run's values in memory; the file is never moved aside.
TEST_F(KeyValueStoreTest, AFileHeldByAnotherProgramIsNeverMovedAside) {
  for (const char* lock : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
    SCOPED_TRACE(lock);
    KeyValueStore::SetInt("Bodies", 3);
    KeyValueStore::Close();
    engine::Log::Clear();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "store.sqlite").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, lock, nullptr, nullptr, nullptr), SQLITE_OK);
    if (std::string(lock) == "BEGIN EXCLUSIVE") {
      ASSERT_EQ(sqlite3_exec(holder, "INSERT INTO kv VALUES('x', 1)", nullptr, nullptr, nullptr), SQLITE_OK);
    }

    KeyValueStore::SetInt("Eyes", 2);
    EXPECT_EQ(KeyValueStore::GetInt("Eyes"), 2) << "kept for the run";
    EXPECT_EQ(KeyValueStore::trouble(), KeyValueStore::Trouble::Busy);
    EXPECT_TRUE(engine::Log::Contains("another program"));
    EXPECT_TRUE(Backups(dir_).empty());
    KeyValueStore::Close();
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(KeyValueStore::GetInt("Bodies"), 3) << "the file is as it was";
    KeyValueStore::Close();
  }
}

// A store file that may not be written, because of its own mode or its folder's, keeps its
// saved values readable, warns once at open and holds new values for the run. Root may write
// anything, so the child that opens it runs as an ordinary user.
TEST_F(KeyValueStoreTest, StoreThatCannotBeWrittenWarnsOnceAndKeepsValuesForTheRun) {
  using fs::perms;
  const perms readable = perms::owner_read | perms::group_read | perms::others_read;
  const perms folder = perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                       perms::others_exec;  // others may not add a journal
  struct Case {
    const char* name;
    perms file;
  } cases[] = {
      {"read-only file", readable},
      {"writable file in a read-only folder", readable | perms::group_write | perms::others_write},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::permissions(dir_, perms::owner_all);
    fs::remove(dir_ / "store.sqlite");
    KeyValueStore::SetInt("Bodies", 3);
    KeyValueStore::Close();
    fs::permissions(dir_, folder);
    fs::permissions(dir_ / "store.sqlite", c.file);

    EXPECT_TRUE(RunInChildProcess([] {
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return false;
      engine::Log::Clear();
      bool ok = KeyValueStore::GetInt("Bodies") == 3;
      for (int i = 0; i < 100; ++i) KeyValueStore::SetInt("Eyes", i);
      ok = ok && KeyValueStore::GetInt("Eyes") == 99 && KeyValueStore::GetInt("Bodies") == 3;
      int warnings = 0, errors = 0;
      for (const engine::LogLine& line : engine::Log::Lines()) {
        warnings +=
            line.level == engine::LogLevel::Warning && line.text.find("read-only") != std::string::npos;
        errors += line.level == engine::LogLevel::Error;
      }
      return ok && warnings == 1 && errors == 0;
    }));
    // The file itself is left as it was.
    EXPECT_EQ(KeyValueStore::GetInt("Bodies"), 3);
    EXPECT_FALSE(KeyValueStore::HasKey("Eyes"));
    EXPECT_FALSE(KeyValueStore::HasKey("write probe"));
    KeyValueStore::Close();
  }
}

TEST_F(KeyValueStoreTest, MissingDirectoryIsCreated) {
  const fs::path nested = dir_ / "a" / "b";
  KeyValueStore::SetDirectory(nested);
  KeyValueStore::SetInt("Headparts", 1);
  EXPECT_TRUE(fs::exists(nested / "store.sqlite"));
}

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(KeyValueStoreTest, LocationFollowsSettingThenEnvironment) {
  struct Case {
    const char* dataDir;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/tmp/d", "/tmp/x", "/tmp/h", "/tmp/d/store.sqlite"},
      {nullptr, "/tmp/x", "/tmp/h", "/tmp/x/wumblers/store.sqlite"},
      {"", "", "/tmp/h", "/tmp/h/.local/share/wumblers/store.sqlite"},
  };
  KeyValueStore::SetDirectory({});  // back to the default
  for (const Case& c : cases) {
    ScopedEnv dataDir("WUMBLERS_DATA_DIR", c.dataDir);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(KeyValueStore::filePath(), fs::path(c.expected));
  }
  KeyValueStore::SetDirectory("/tmp/s");
  ScopedEnv dataDir("WUMBLERS_DATA_DIR", "/tmp/d");
  EXPECT_EQ(KeyValueStore::filePath(), fs::path("/tmp/s/store.sqlite"));
}

}  // namespace
