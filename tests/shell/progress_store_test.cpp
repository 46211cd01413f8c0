// Progress kept across runs: recording from play, the tables' versions, a damaged file, a
// process killed while it writes, and the CSV history.
#include "src/shell/progress_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>

#include "engine/storage/key_value_store.h"
#include "tests/activities/cookies_fixture.h"
#include "tests/support/small_disk.h"

namespace wumblers {
namespace {

using engine::KeyValueStore;
using testing::FillDisk;
using testing::kNoSmallDisk;
using testing::RunOnSmallDisk;

class ProgressStoreTest : public testing::CookiesFixture {
 protected:
  void SetUp() override {
    CookiesFixture::SetUp();
    ProgressStore::Close();
  }
  void TearDown() override {
    ProgressStore::Close();
    CookiesFixture::TearDown();
  }
  // The files beside the store whose names are the store's followed by `mark`.
  static std::vector<std::filesystem::path> Beside(const std::string& mark) {
    std::vector<std::filesystem::path> found;
    const std::filesystem::path file = KeyValueStore::filePath();
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
      if (entry.path().filename().string().rfind(file.filename().string() + mark, 0) == 0)
        found.push_back(entry.path());
    return found;
  }
  // The backups of damaged stores beside the store.
  static std::vector<std::filesystem::path> Backups() { return Beside(".corrupt"); }
  static void Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(KeyValueStore::filePath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  // The one integer a query of `file` gives (-1: none).
  static std::int64_t Number(const std::string& sql,
                             const std::filesystem::path& file = KeyValueStore::filePath()) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    std::int64_t value = -1;
    // Read-write, so that a transaction a killed writer left half done is rolled back first (a
    // read-only connection cannot, and would read nothing).
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_busy_timeout(db, 5000) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
  }
  // The copies kept before an upgrade of the tables from version 3.
  static std::vector<std::filesystem::path> UpgradeCopies() { return Beside(".v3-"); }
  // A store as the version before children left it (the child's monster in the key-value
  // store, the tables of version 3 made by that version's own SQL) with `rows` answers of
  // Counting at level 3, every third right at the first try, and two sets won.
  static void MakeVersion3Store(int rows) {
    ProgressStore::Close();
    KeyValueStore::Close();
    // With what a killed writer may have left beside it.
    for (const char* end : {"", "-journal", "-wal", "-shm"})
      std::filesystem::remove(KeyValueStore::filePath().string() + end);
    for (const auto& copy : UpgradeCopies()) std::filesystem::remove(copy);
    KeyValueStore::SetInt(MonsterManager::kSelectedKey, 1);
    KeyValueStore::SetInt("Bodies", 4);
    KeyValueStore::SetInt("shownMe.Counting", 1);
    KeyValueStore::Close();
    Sql(std::string(kVersion3Tables) + "INSERT INTO progress_schema VALUES(3);" +
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) +
        ") INSERT INTO progress_answers SELECT 1700000000 + i, 'Counting', 3, i % 3 = 0, 2.5 FROM n;"
        "INSERT INTO progress_sets VALUES(1700000000, 'Counting', 3), (1700000001, 'Counting', 3);");
  }
  static constexpr const char* kVersion3Tables =
      "CREATE TABLE progress_schema(version INTEGER NOT NULL);"
      "CREATE TABLE progress_answers(at INTEGER NOT NULL DEFAULT 0, activity TEXT NOT NULL, level INTEGER "
      "NOT "
      "NULL, first_try INTEGER NOT NULL, seconds REAL NOT NULL);"
      "CREATE TABLE progress_sets(at INTEGER NOT NULL DEFAULT 0, activity TEXT NOT NULL, level INTEGER NOT "
      "NULL);"
      "CREATE INDEX progress_answers_by_level ON progress_answers(activity, level, first_try, seconds);"
      "CREATE INDEX progress_answers_by_time ON progress_answers(at);"
      "CREATE INDEX progress_sets_by_level ON progress_sets(activity, level);"
      "CREATE TABLE progress_totals(activity TEXT NOT NULL, level INTEGER NOT NULL, answers INTEGER NOT NULL "
      "DEFAULT 0, first_try INTEGER NOT NULL DEFAULT 0, seconds REAL NOT NULL DEFAULT 0, sets INTEGER NOT "
      "NULL DEFAULT 0, PRIMARY KEY(activity, level));"
      "CREATE TRIGGER progress_answer_added AFTER INSERT ON progress_answers BEGIN INSERT INTO "
      "progress_totals(activity, level, answers, first_try, seconds) VALUES(new.activity, new.level, 1, "
      "new.first_try, new.seconds) ON CONFLICT(activity, level) DO UPDATE SET answers = answers + 1, "
      "first_try = first_try + excluded.first_try, seconds = seconds + excluded.seconds; END;"
      "CREATE TRIGGER progress_set_added AFTER INSERT ON progress_sets BEGIN INSERT INTO "
      "progress_totals(activity, level, sets) VALUES(new.activity, new.level, 1) ON CONFLICT(activity, "
      "level) DO UPDATE SET sets = sets + 1; END;"
      "CREATE TRIGGER progress_answer_changed AFTER UPDATE ON progress_answers BEGIN UPDATE progress_totals "
      "SET answers = answers - 1, first_try = first_try - old.first_try, seconds = seconds - old.seconds "
      "WHERE activity = old.activity AND level = old.level; INSERT INTO progress_totals(activity, level, "
      "answers, first_try, seconds) VALUES(new.activity, new.level, 1, new.first_try, new.seconds) ON "
      "CONFLICT(activity, level) DO UPDATE SET answers = answers + 1, first_try = first_try + "
      "excluded.first_try, seconds = seconds + excluded.seconds; END;"
      "CREATE TRIGGER progress_answer_removed AFTER DELETE ON progress_answers BEGIN UPDATE progress_totals "
      "SET answers = answers - 1, first_try = first_try - old.first_try, seconds = seconds - old.seconds "
      "WHERE activity = old.activity AND level = old.level; END;"
      "CREATE TRIGGER progress_set_removed AFTER DELETE ON progress_sets BEGIN UPDATE progress_totals SET "
      "sets = sets - 1 WHERE activity = old.activity AND level = old.level; END;";
  // The store upgraded and whole: every row of MakeVersion3Store is the first child's, the
  // figures count them all, and the monster is there.
  static void ExpectUpgradedWhole(int rows) {
    std::vector<ProgressStore::Answer> answers = ProgressStore::Answers();
    ASSERT_EQ(answers.size(), static_cast<std::size_t>(rows));
    for (std::size_t i = 0; i < answers.size(); ++i) {
      const ProgressStore::Answer expected{1700000000 + static_cast<std::int64_t>(i) + 1,
                                           "Counting",
                                           3,
                                           (i + 1) % 3 == 0,
                                           2.5,
                                           ProgressStore::kFirstChild};
      if (answers[i] != expected) {
        ADD_FAILURE() << "row " << i << " changed";
        break;
      }
    }
    std::vector<ProgressStore::Summary> summary = ProgressStore::Summaries(ProgressStore::kFirstChild);
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].activity, "Counting");
    EXPECT_EQ(summary[0].answers, rows);
    EXPECT_EQ(summary[0].firstTry, rows / 3);
    EXPECT_EQ(summary[0].sets, 2);
    EXPECT_DOUBLE_EQ(summary[0].seconds, 2.5 * rows);
    EXPECT_EQ(ProgressStore::Children(),
              (std::vector<ProgressStore::Child>{{ProgressStore::kFirstChild, ""}}));
    EXPECT_EQ(KeyValueStore::GetInt("Bodies"), 4);
    EXPECT_EQ(KeyValueStore::GetInt(MonsterManager::kSelectedKey), 1);
    EXPECT_EQ(KeyValueStore::GetInt("shownMe.Counting"), 1);
  }
};

TEST_F(ProgressStoreTest, ASetPlayedInCookiesIsRecordedQuestionByQuestion) {
  Enter(2, NumberedRows());
  for (int n = 1; n <= CookieSetup::kQuestions; ++n) {
    WaitForTheSecondGroup();
    if (n == 2) DragTile(std::to_string((Worked() + 1) % 10), Slot(1));  // one wrong try first
    h_.StepSeconds(0.2);
    Answer(Worked());
    h_.StepSeconds(CookieSetup::kBeforeNextQuestion + 0.05);
  }
  ASSERT_TRUE(Get("Canvas/WinPanel").activeSelf());
  std::vector<ProgressStore::Answer> answers = ProgressStore::Answers();
  ASSERT_EQ(answers.size(), 5u);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    EXPECT_EQ(answers[i].activity, "Cookies");
    EXPECT_EQ(answers[i].level, 2);
    EXPECT_EQ(answers[i].firstTry, i != 1) << i;
    EXPECT_GT(answers[i].seconds, 1.0);
    EXPECT_GT(answers[i].at, 0);
  }
  std::vector<ProgressStore::Summary> summary = ProgressStore::Summaries();
  ASSERT_EQ(summary.size(), 1u);
  EXPECT_EQ(summary[0].sets, 1);
  EXPECT_EQ(summary[0].answers, 5);
  EXPECT_EQ(summary[0].firstTry, 4);
}

TEST_F(ProgressStoreTest, TablesOfTheFirstVersionAreMigratedAndKeepTheirRows) {
  KeyValueStore::Close();
  Sql("CREATE TABLE progress_schema(version INTEGER NOT NULL); INSERT INTO progress_schema VALUES(1);"
      "CREATE TABLE progress_answers(activity TEXT NOT NULL, level INTEGER NOT NULL, first_try INTEGER NOT "
      "NULL, "
      "seconds REAL NOT NULL);"
      "CREATE TABLE progress_sets(activity TEXT NOT NULL, level INTEGER NOT NULL);"
      "INSERT INTO progress_answers VALUES('Counting', 3, 1, 4.5); INSERT INTO progress_sets "
      "VALUES('Counting', 3);");
  ProgressStore::RecordAnswer({1700000000, "Cookies", 1, false, 2.0});
  std::vector<ProgressStore::Answer> answers = ProgressStore::Answers();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], (ProgressStore::Answer{0, "Counting", 3, true, 4.5})) << "an old row has no time";
  EXPECT_EQ(answers[1].at, 1700000000);
  ProgressStore::Close();
  sqlite3* db = nullptr;
  sqlite3_open(KeyValueStore::filePath().c_str(), &db);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT version FROM progress_schema", -1, &stmt, nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), ProgressStore::kSchemaVersion);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

// A store of version 3 (one child on the device) becomes the first child's: every row, the
// figures and the monster are kept, a copy of the file as it was is kept beside it first,
// and the next child's rows stand apart.
TEST_F(ProgressStoreTest, AStoreOfVersionThreeIsTheFirstChildsWithEveryRowAndACopyKept) {
  MakeVersion3Store(7);
  ExpectUpgradedWhole(7);
  EXPECT_EQ(Number("SELECT max(version) FROM progress_schema"), ProgressStore::kSchemaVersion);
  std::vector<std::filesystem::path> copies = UpgradeCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(Number("SELECT max(version) FROM progress_schema", copies[0]), 3);
  EXPECT_EQ(Number("SELECT count(*) FROM progress_answers", copies[0]), 7);
  EXPECT_EQ(Number("SELECT value FROM kv WHERE key = 'Bodies'", copies[0]), 4);

  const std::optional<std::int64_t> second = ProgressStore::AddChild("Ada");
  ASSERT_TRUE(second);
  EXPECT_NE(*second, ProgressStore::kFirstChild);
  ProgressStore::RecordAnswerAndSet({1800000000, "Cookies", 1, true, 3.0, *second},
                                    {1800000000, "Cookies", 1, *second});
  ProgressStore::Close();
  KeyValueStore::Close();
  EXPECT_EQ(ProgressStore::Summaries(*second).size(), 1u);
  EXPECT_EQ(ProgressStore::Summaries(*second)[0].activity, "Cookies");
  EXPECT_EQ(ProgressStore::Summaries(ProgressStore::kFirstChild)[0].answers, 7) << "the first child's alone";
  EXPECT_EQ(UpgradeCopies().size(), 1u) << "an upgraded store is not copied again";
}

// A kill at any moment of the upgrade leaves the file either as version 3 left it or
// upgraded, whole either way, and the next start upgrades what is left.
TEST_F(ProgressStoreTest, AKillDuringTheUpgradeLeavesTheOldStoreOrTheNewWhole) {
  constexpr int kRows = 30000;
  std::mt19937 random(17);
  double upgrade = 0.0;  // microseconds an upgrade takes here, from the first round
  int oldOnes = 0, newOnes = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    MakeVersion3Store(kRows);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
      close(pipeFds[0]);
      ProgressStore::Children();  // opens the tables, and so upgrades them
      char done = 1;
      if (write(pipeFds[1], &done, 1) != 1) _exit(1);
      for (;;) pause();
    }
    close(pipeFds[1]);
    if (round == 0) {
      char done = 0;
      ASSERT_EQ(read(pipeFds[0], &done, 1), 1);
      upgrade = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    } else {
      usleep(std::uniform_int_distribution<int>(0, static_cast<int>(upgrade * 1.2))(random));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipeFds[0]);
    const std::int64_t version = Number("SELECT max(version) FROM progress_schema");
    ASSERT_TRUE(version == 3 || version == ProgressStore::kSchemaVersion) << version;
    (version == 3 ? oldOnes : newOnes) += 1;
    EXPECT_EQ(Number("SELECT count(*) FROM progress_answers"), kRows);
    EXPECT_EQ(Number("SELECT sum(answers) FROM progress_totals"), kRows) << "the figures whole";
    EXPECT_EQ(Number("SELECT count(*) FROM children"), version == 3 ? -1 : 1);
    ExpectUpgradedWhole(kRows);
  }
  EXPECT_GT(newOnes, 0);
  std::cout << "an upgrade of " << kRows << " rows takes " << upgrade / 1000.0
            << " ms; killed before its commit: " << oldOnes << ", after: " << newOnes << "\n";
}

// Tables of a newer version are read as they are: nothing in them is changed, and no copy
// is made.
TEST_F(ProgressStoreTest, TablesOfANewerVersionAreNeverRewritten) {
  ProgressStore::Close();
  KeyValueStore::Close();
  Sql("CREATE TABLE progress_schema(version INTEGER NOT NULL); INSERT INTO progress_schema VALUES(9);"
      "CREATE TABLE progress_answers(at INTEGER, activity TEXT, level INTEGER, first_try INTEGER, seconds "
      "REAL, "
      "child INTEGER, hand TEXT); INSERT INTO progress_answers VALUES(5, 'Counting', 3, 1, 4.5, 1, 'left');");
  const std::int64_t schema = Number("SELECT sum(length(sql)) FROM sqlite_master WHERE name NOT LIKE 'kv%'");
  EXPECT_EQ(ProgressStore::Answers().size(), 1u);
  ProgressStore::Children();
  ProgressStore::Close();
  EXPECT_EQ(Number("SELECT sum(length(sql)) FROM sqlite_master WHERE name NOT LIKE 'kv%'"), schema);
  EXPECT_EQ(Number("SELECT max(version) FROM progress_schema"), 9);
  EXPECT_TRUE(UpgradeCopies().empty());
}

TEST_F(ProgressStoreTest, ADamagedFileIsMovedAsideAndProgressStartsEmpty) {
  ProgressStore::RecordAnswer({1, "Cookies", 1, true, 1.0});
  ProgressStore::Close();
  KeyValueStore::Close();
  std::ofstream(KeyValueStore::filePath(), std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
  EXPECT_TRUE(ProgressStore::Answers().empty());
  EXPECT_EQ(Backups().size(), 1u);
  EXPECT_FALSE(Errors().empty()) << "the log says so";
  ProgressStore::RecordAnswer({2, "Cookies", 1, true, 1.0});
  EXPECT_EQ(ProgressStore::Answers().size(), 1u);
}

// Damage that only the progress tables meet (the store's own check has run today) moves the
// file aside with the key-value store's connection closed first: the monster saved afterwards
// goes into the fresh file, not into the one moved away.
TEST_F(ProgressStoreTest, DamageInTheProgressTablesMovesTheFileWithNoConnectionLeftOnIt) {
  ProgressStore::RecordAnswer({1, "Cookies", 1, true, 1.0});
  ProgressStore::Close();
  KeyValueStore::Close();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(KeyValueStore::filePath().c_str(), &db), SQLITE_OK);
  std::optional<int> page;
  sqlite3_exec(
      db, "SELECT rootpage FROM sqlite_master WHERE name = 'progress_schema'",
      [](void* out, int, char** values, char**) {
        *static_cast<std::optional<int>*>(out) = std::atoi(values[0]);
        return 0;
      },
      &page, nullptr);
  sqlite3_close(db);
  ASSERT_TRUE(page);
  {
    std::fstream file(KeyValueStore::filePath(), std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(*page - 1) * 4096);
    file << std::string(4096, '\x7f');
  }
  EXPECT_TRUE(ProgressStore::Answers().empty());
  EXPECT_EQ(Backups().size(), 1u);
  KeyValueStore::SetInt(MonsterManager::kSelectedKey, 2);
  ProgressStore::RecordAnswer({2, "Cookies", 1, true, 1.0});
  ProgressStore::Close();
  KeyValueStore::Close();
  EXPECT_EQ(KeyValueStore::GetInt(MonsterManager::kSelectedKey), 2);
  EXPECT_EQ(ProgressStore::Answers().size(), 1u);
}

// A store of a newer version is read as it is. This version writes to it only where its own
// records go in as they are; where they cannot (a table it expects is gone, a column it does
// not fill is required), the file is left exactly as it is, the run's answers join the history
// in memory, and the page says why they are not kept.
TEST_F(ProgressStoreTest, AStoreOfANewerVersionIsNeverWrittenInAWayThatFails) {
  const std::string newer =
      "UPDATE progress_schema SET version = " + std::to_string(ProgressStore::kSchemaVersion + 1) + ";";
  struct Case {
    const char* name;
    std::string sql;
    bool written;  // whether this run's answers go into the file
  } cases[] = {
      {"without the table of totals, this version's triggers left in it",
       "DROP TABLE progress_totals;" + newer, false},
      {"with a column this version does not fill",
       "DROP TABLE progress_answers; CREATE TABLE progress_answers(at INTEGER NOT NULL DEFAULT 0, hand "
       "INTEGER NOT NULL, activity TEXT NOT NULL, level INTEGER NOT NULL, first_try INTEGER NOT NULL, "
       "seconds REAL NOT NULL, child INTEGER NOT NULL DEFAULT 1); INSERT INTO progress_answers "
       "VALUES(1, 7, 'Counting', 2, 1, 3.0, 1);" +
           newer,
       false},
      {"with a column of its own that has a default",
       "ALTER TABLE progress_answers ADD COLUMN hand INTEGER NOT NULL DEFAULT 0;" + newer, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressStore::Close();
    KeyValueStore::Close();
    std::filesystem::remove(KeyValueStore::filePath());
    KeyValueStore::SetInt(MonsterManager::kSelectedKey, 1);
    ProgressStore::RecordAnswer({1, "Counting", 2, true, 3.0});
    ProgressStore::Close();
    KeyValueStore::Close();
    Sql(c.sql);
    engine::Log::Clear();

    ProgressStore::RecordAnswer({2, "Cookies", 1, false, 2.0});
    ProgressStore::RecordSet({3, "Cookies", 1});
    std::vector<ProgressStore::Answer> answers = ProgressStore::Answers();
    ASSERT_EQ(answers.size(), 2u) << "the history and this run's answer";
    EXPECT_EQ(answers[0].activity, "Counting");
    EXPECT_EQ(answers[1].activity, "Cookies");
    std::vector<ProgressStore::Summary> summary = ProgressStore::Summaries();
    ASSERT_EQ(summary.size(), 2u) << "the page's figures";
    EXPECT_EQ(ProgressStore::Unsaved(), 0u);
    EXPECT_EQ(ProgressStore::Notice().empty(), c.written) << ProgressStore::Notice();
    EXPECT_TRUE(Errors().empty()) << Errors().front();

    ProgressStore::Close();
    KeyValueStore::Close();
    EXPECT_EQ(ProgressStore::Answers().size(), c.written ? 2u : 1u) << "the file";
    EXPECT_TRUE(Backups().empty());
    EXPECT_EQ(KeyValueStore::GetInt(MonsterManager::kSelectedKey), 1);
    ProgressStore::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(KeyValueStore::filePath().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT max(version) FROM progress_schema", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), ProgressStore::kSchemaVersion + 1) << "the version is kept";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
}

// Tables whose version record is empty or has lost its column are brought up to date from
// what they hold; nothing is moved aside, and the child's monster stays.
TEST_F(ProgressStoreTest, AVersionTableItDoesNotKnowIsMadeAgainAndTheHistoryKept) {
  const char* const kCurrentTables =
      "CREATE TABLE progress_answers(at INTEGER NOT NULL DEFAULT 0, activity TEXT NOT NULL, level INTEGER "
      "NOT "
      "NULL, first_try INTEGER NOT NULL, seconds REAL NOT NULL);"
      "CREATE TABLE progress_sets(at INTEGER NOT NULL DEFAULT 0, activity TEXT NOT NULL, level INTEGER NOT "
      "NULL);"
      "INSERT INTO progress_answers VALUES(5, 'Counting', 3, 1, 4.5);";
  const char* const kFirstTables =
      "CREATE TABLE progress_answers(activity TEXT NOT NULL, level INTEGER NOT NULL, first_try INTEGER NOT "
      "NULL, seconds REAL NOT NULL);"
      "CREATE TABLE progress_sets(activity TEXT NOT NULL, level INTEGER NOT NULL);"
      "INSERT INTO progress_answers VALUES('Counting', 3, 1, 4.5);";
  struct Case {
    const char* name;
    std::string sql;
  } cases[] = {
      {"a version table without its column",
       std::string("CREATE TABLE progress_schema(v INTEGER);") + kCurrentTables},
      {"an empty version table, tables of the first version",
       std::string("CREATE TABLE progress_schema(version INTEGER NOT NULL);") + kFirstTables},
      {"an empty version table, current tables",
       std::string("CREATE TABLE progress_schema(version INTEGER NOT NULL);") + kCurrentTables},
      {"no version table, tables of the first version", kFirstTables},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressStore::Close();
    KeyValueStore::Close();
    std::filesystem::remove(KeyValueStore::filePath());
    KeyValueStore::SetInt(MonsterManager::kSelectedKey, 1);
    KeyValueStore::Close();
    Sql(c.sql);
    engine::Log::Clear();
    ProgressStore::RecordAnswer({1700000000, "Cookies", 1, false, 2.0});
    std::vector<ProgressStore::Answer> answers = ProgressStore::Answers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].activity, "Counting");
    EXPECT_EQ(answers[1].at, 1700000000);
    std::vector<ProgressStore::Summary> summary = ProgressStore::Summaries();
    ASSERT_EQ(summary.size(), 2u) << "the page's figures count the old rows too";
    EXPECT_EQ(summary[1].activity, "Counting");
    EXPECT_EQ(summary[1].answers, 1);
    EXPECT_EQ(summary[1].seconds, 4.5);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    EXPECT_TRUE(Backups().empty());
    EXPECT_EQ(KeyValueStore::GetInt(MonsterManager::kSelectedKey), 1);
  }
}

// Another program holding the file (a write lock, for longer than the store waits) leaves
// the file where it is: the history is read, this run's answers are kept in memory, and the
// page is told.
TEST_F(ProgressStoreTest, AStoreHeldByAnotherProgramIsReadAndKept) {
  ProgressStore::RecordAnswer({1, "Cookies", 1, true, 1.0});
  KeyValueStore::SetInt(MonsterManager::kSelectedKey, 1);
  ProgressStore::Close();
  KeyValueStore::Close();
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(KeyValueStore::filePath().c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  ProgressStore::RecordAnswer({2, "Cookies", 1, true, 1.0});
  EXPECT_EQ(ProgressStore::Answers().size(), 2u);
  EXPECT_NE(ProgressStore::Notice().find("Another program"), std::string::npos) << ProgressStore::Notice();
  EXPECT_EQ(KeyValueStore::GetInt(MonsterManager::kSelectedKey), 1);
  EXPECT_TRUE(Backups().empty());
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  ProgressStore::Close();
  KeyValueStore::Close();
  EXPECT_EQ(ProgressStore::Answers().size(), 1u) << "the file as it was";
  EXPECT_EQ(ProgressStore::Notice(), "");
}

// A disk that fills during play: the records that cannot be written wait and go with the
// next save once there is room; meanwhile the page says so, and the log tells the truth.
TEST_F(ProgressStoreTest, RecordsThatMeetAFullDiskWaitAndGoWithTheNextSave) {
  const std::filesystem::path dir = KeyValueStore::filePath().parent_path();
  ProgressStore::Close();
  KeyValueStore::Close();
  int status = RunOnSmallDisk(dir, 512 * 1024, [&] {
    auto fail = [](const std::string& what) {
      std::fprintf(stderr, "%s\n", what.c_str());
      return false;
    };
    engine::Log::Clear();
    ProgressStore::RecordAnswerAndSet({1, "Cookies", 1, true, 1.0}, {1, "Cookies", 1});
    if (ProgressStore::Unsaved() != 0) return fail("the first set was not saved");
    std::filesystem::path filler = FillDisk(dir);
    for (int i = 0; i < 40; ++i) ProgressStore::RecordAnswer({2, "Cookies", 1, true, 1.0});
    ProgressStore::RecordAnswerAndSet({3, "Cookies", 1, true, 1.0}, {3, "Cookies", 1});
    if (ProgressStore::Unsaved() == 0) return fail("the disk never filled");
    if (ProgressStore::Notice().find("disk is full") == std::string::npos)
      return fail("notice: " + ProgressStore::Notice());
    if (engine::Log::Contains("cannot rollback")) return fail("a rollback with no transaction");
    std::filesystem::remove(filler);
    ProgressStore::RecordAnswer({4, "Cookies", 1, true, 1.0});
    if (ProgressStore::Unsaved() != 0 || ProgressStore::Notice() != "") return fail("still waiting");
    ProgressStore::Close();
    KeyValueStore::Close();
    std::vector<ProgressStore::Summary> summary = ProgressStore::Summaries();
    if (summary.size() != 1 || summary[0].sets != 2 || summary[0].answers != 43)
      return fail("the file lost records");
    ProgressStore::Close();
    KeyValueStore::Close();
    return true;
  });
  if (status == kNoSmallDisk) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(status, 0);
}

// A disk already full at the start: the store is read, its history shown, and the warning
// says the disk is full rather than that the file is read-only.
TEST_F(ProgressStoreTest, AFullDiskAtTheStartIsToldApartFromAReadOnlyStore) {
  const std::filesystem::path dir = KeyValueStore::filePath().parent_path();
  ProgressStore::Close();
  KeyValueStore::Close();
  int status = RunOnSmallDisk(dir, 512 * 1024, [&] {
    ProgressStore::RecordAnswer({1, "Cookies", 1, true, 1.0});
    KeyValueStore::SetInt(MonsterManager::kSelectedKey, 1);
    ProgressStore::Close();
    KeyValueStore::Close();
    FillDisk(dir);
    engine::Log::Clear();
    ProgressStore::RecordAnswer({2, "Cookies", 1, true, 1.0});
    bool ok = ProgressStore::Answers().size() == 2 &&
              KeyValueStore::GetInt(MonsterManager::kSelectedKey) == 1 &&
              KeyValueStore::trouble() == KeyValueStore::Trouble::DiskFull &&
              ProgressStore::Notice().find("disk is full") != std::string::npos &&
              engine::Log::Contains("disk is full", engine::LogLevel::Warning) &&
              !engine::Log::Contains("read-only");
    ProgressStore::Close();
    KeyValueStore::Close();
    return ok;
  });
  if (status == kNoSmallDisk) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(status, 0);
}

// The app killed just after the answer that wins a set, before the win panel opens: the set
// is there with its answers.
TEST_F(ProgressStoreTest, AKillJustAfterASetsLastAnswerKeepsTheSet) {
  for (double afterLastAnswer : {0.0, 0.5, 1.5}) {
    SCOPED_TRACE(afterLastAnswer);
    ProgressStore::Clear();
    ProgressStore::Close();
    KeyValueStore::Close();
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(pipeFds[0]);
      Enter(2, NumberedRows());
      for (int n = 1; n <= CookieSetup::kQuestions; ++n) {
        WaitForTheSecondGroup();
        h_.StepSeconds(0.2);
        Answer(Worked());
        if (n < CookieSetup::kQuestions) h_.StepSeconds(CookieSetup::kBeforeNextQuestion + 0.05);
      }
      h_.StepSeconds(afterLastAnswer);
      char done = 1;
      if (write(pipeFds[1], &done, 1) != 1) _exit(1);
      for (;;) pause();
    }
    close(pipeFds[1]);
    char done = 0;
    ASSERT_EQ(read(pipeFds[0], &done, 1), 1);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipeFds[0]);
    std::vector<ProgressStore::Summary> summary = ProgressStore::Summaries();
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].answers, CookieSetup::kQuestions);
    EXPECT_EQ(summary[0].sets, 1);
  }
}

// Every child's answers, each line with the child's name, or "Child N" for a child who has
// none.
TEST_F(ProgressStoreTest, TheCsvHistoryReadsBackTheSameWithEachChildNamed) {
  const std::optional<std::int64_t> mia = ProgressStore::AddChild("Mia, \"7\"");
  const std::optional<std::int64_t> third = ProgressStore::AddChild("");
  ASSERT_TRUE(mia && third);
  for (int i = 0; i < 6; ++i)
    ProgressStore::RecordAnswer({1700000000 + i, "QuickAdd", i + 1, i % 2 == 0, 3.25 * i,
                                 i < 2   ? ProgressStore::kFirstChild
                                 : i < 4 ? *mia
                                         : *third});
  std::optional<std::filesystem::path> file = ProgressStore::ExportCsv();
  ASSERT_TRUE(file);
  EXPECT_EQ(file->parent_path(), KeyValueStore::filePath().parent_path()) << "in the data folder";
  std::ifstream in(*file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.substr(0, text.find('\n')), "answered_at,child,activity,level,first_try,seconds");
  EXPECT_NE(text.find("\n1700000000,Child 1,QuickAdd,1,1,0.000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n1700000002,\"Mia, \"\"7\"\"\",QuickAdd,3,1,6.500\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n1700000005,Child 3,QuickAdd,6,0,16.250\n"), std::string::npos) << text;
  EXPECT_EQ(ProgressStore::ParseCsv(text), ProgressStore::Answers());
  EXPECT_EQ(ProgressStore::ParseCsv("not,a,history\n1,2"), std::nullopt);
}

// Cells with commas, quotes, line breaks or a formula's first character go out quoted and
// harmless, and read back as they were; seconds keep their milliseconds.
TEST_F(ProgressStoreTest, TheCsvQuotesItsCellsAndRunsNoFormula) {
  struct Case {
    std::string activity;
    std::string cell;  // as it stands in the file
  } cases[] = {
      {"Cookies", "Cookies"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+1", "'+1"},
      {"-1", "'-1"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"'quoted", "''quoted"},
  };
  std::vector<ProgressStore::Answer> answers;
  for (const Case& c : cases) answers.push_back({1700000000, c.activity, 2, true, 12345.678});
  const std::string text = ProgressStore::Csv(answers);
  std::size_t from = text.find('\n') + 1;
  for (const Case& c : cases) {
    const std::string line = "1700000000,Child 1," + c.cell + ",2,1,12345.678\n";
    EXPECT_EQ(text.compare(from, line.size(), line), 0) << c.activity << " in\n" << text.substr(from);
    from += line.size();
  }
  EXPECT_EQ(ProgressStore::ParseCsv(text), answers);
  EXPECT_EQ(ProgressStore::ParseCsv(text.substr(0, text.size() - 30) + "\"open"), std::nullopt);
}

// The export replaces whatever stands at its name, a link included, and never writes through
// the link.
TEST_F(ProgressStoreTest, TheExportReplacesALinkInsteadOfFollowingIt) {
  const std::filesystem::path dir = KeyValueStore::filePath().parent_path();
  const std::filesystem::path target = dir / "precious.txt";
  std::ofstream(target) << "keep me";
  std::filesystem::create_symlink(target, dir / "progress.csv");
  ProgressStore::RecordAnswer({1, "Cookies", 1, true, 1.5});
  std::optional<std::filesystem::path> file = ProgressStore::ExportCsv();
  ASSERT_TRUE(file);
  EXPECT_FALSE(std::filesystem::is_symlink(*file));
  std::ifstream kept(target);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), "keep me");
  std::ifstream in(*file);
  EXPECT_EQ(ProgressStore::ParseCsv(std::string((std::istreambuf_iterator<char>(in)), {}))->size(), 1u);
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find("progress.csv."), std::string::npos) << "no leftover";
}

TEST_F(ProgressStoreTest, TheLastSevenDaysCountTheAnswersOfEachDay) {
  const std::int64_t now = 1767225600 + 12 * 3600;  // a noon
  for (int daysAgo : {0, 0, 1, 6, 7})
    ProgressStore::RecordAnswer({now - daysAgo * 86400, "Cookies", 1, true, 1.0});
  EXPECT_EQ(ProgressStore::LastSevenDays(now), (std::array<int, 7>{1, 0, 0, 0, 0, 1, 2}));
}

// A child process records answers as fast as it can and reports each one that returned; it
// is killed at a random moment. Every reported answer must be in the file afterwards.
TEST_F(ProgressStoreTest, AKilledWriterLosesNoAnswerWhoseRecordReturned) {
  std::mt19937 random(11);
  int total = 0;
  for (int round = 0; round < 8; ++round) {
    ProgressStore::Close();
    KeyValueStore::Close();
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    if (child == 0) {
      close(pipeFds[0]);
      for (int i = 0;; ++i) {
        ProgressStore::RecordAnswer({round * 100000 + i, "Cookies", 1, true, 1.0});
        if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(1);
      }
    }
    close(pipeFds[1]);
    usleep(std::uniform_int_distribution<int>(60000, 250000)(random));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    int last = -1, reported = 0;
    while (read(pipeFds[0], &reported, sizeof reported) == sizeof reported) last = reported;
    close(pipeFds[0]);
    std::vector<ProgressStore::Answer> answers = ProgressStore::Answers();
    int kept = 0;
    for (const auto& a : answers) kept += a.at / 100000 == round ? 1 : 0;
    EXPECT_GE(kept, last + 1) << "round " << round;
    total += last + 1;
  }
  EXPECT_GT(total, 8) << "the writers got some answers in";
}

// A store file that cannot be written is never moved aside for the progress tables: the
// child's monster stays, and progress lasts for the run. Root may write anything, so the
// child process that opens it runs as an ordinary user.
TEST_F(ProgressStoreTest, AStoreThatCannotBeWrittenIsKeptAndProgressLastsForTheRun) {
  const std::filesystem::path file = KeyValueStore::filePath();
  ProgressStore::RecordAnswer(
      {.at = 1, .activity = "Counting", .level = 2, .firstTry = true, .seconds = 3.0});
  KeyValueStore::Close();
  ProgressStore::Close();
  using std::filesystem::perms;
  std::filesystem::permissions(file.parent_path(), perms::all);
  std::filesystem::permissions(file, perms::owner_read | perms::group_read | perms::others_read);

  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    engine::Log::Clear();
    ProgressStore::RecordAnswer(
        {.at = 1, .activity = "Cookies", .level = 1, .firstTry = true, .seconds = 2.0});
    // The history so far is read, and this run's answer joins it.
    bool ok = ProgressStore::Answers().size() == 2 &&
              KeyValueStore::GetInt(MonsterManager::kSelectedKey) == 1 &&
              ProgressStore::Summaries().size() == 2 && !ProgressStore::Notice().empty();
    for (const engine::LogLine& line : engine::Log::Lines()) ok = ok && line.level != engine::LogLevel::Error;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(Backups().empty());
  EXPECT_EQ(KeyValueStore::GetInt(MonsterManager::kSelectedKey), 1);
}

}  // namespace
}  // namespace wumblers
