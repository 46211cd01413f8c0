// The app's side of a class against a real classroom server: answers queued in the app's
// store while the server is away, sent once it is back, each stored once.
#include "src/classroom_link/classroom_link.h"

#include <sqlite3.h>

#include <set>

#include "engine/storage/key_value_store.h"
#include "tests/classroom/classroom_fixture.h"

namespace wumblers::classroom {
namespace {

class ClassroomLinkTest : public ClassroomTest {
 protected:
  static constexpr std::int64_t kAna = 1, kBen = 2;  // two children of the device
  void SetUp() override {
    ClassroomTest::SetUp();
    if (IsSkipped()) return;
    folder_ = std::filesystem::temp_directory_path() / ("wumblers-link-" + NewUuid());
    engine::KeyValueStore::SetDirectory(folder_);
    ClassroomLink::SetLongestPause(std::chrono::milliseconds(200));
  }
  void TearDown() override {
    ClassroomLink::Stop();
    ClassroomLink::Close();
    engine::KeyValueStore::Close();
    engine::KeyValueStore::SetDirectory({});
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
    ClassroomTest::TearDown();
  }
  template <typename Condition>
  static bool Eventually(Condition condition) {
    for (int i = 0; i < 500 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return condition();
  }
  std::filesystem::path folder_;
};

TEST_P(ClassroomLinkTest, AnswersWaitInTheAppsStoreWhileTheServerIsAwayAndArriveOnce) {
  std::string teacher = Teacher("Ms Hill");
  std::string code = MakeClass(teacher);
  json items = {{{"activity", "Cookies"}, {"level", 2}}};
  Call("PUT", "/api/classes/" + code + "/assignment", teacher, json{{"items", items}});
  int port = port_;
  StopServer();

  ClassroomLink::Join("http://127.0.0.1:" + std::to_string(port) + "/", code);
  ClassroomLink::Present(kAna, "Ana");
  ClassroomLink::Start();
  for (int q = 1; q <= 60; ++q)
    ClassroomLink::Record(kAna, q % 4 == 0 ? "wrong" : "answer", "Cookies", 2, q, q % 3 == 0, 900);
  ClassroomLink::Record(kAna, "set", "Cookies", 2, 0, false, 0);
  EXPECT_TRUE(Eventually([] { return !ClassroomLink::status(kAna).trouble.empty(); }));
  auto away = ClassroomLink::status(kAna);
  EXPECT_FALSE(away.joined);
  EXPECT_EQ(away.waiting, 61u);

  // The app closes and opens again while the server is still away: the queue is in its store.
  ClassroomLink::Stop();
  ClassroomLink::Close();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ClassroomLink::Start();
  EXPECT_EQ(ClassroomLink::status(kAna).waiting, 61u);

  StartServer(kLimits, port);
  ASSERT_TRUE(Eventually([] { return ClassroomLink::status(kAna).waiting == 0; }))
      << ClassroomLink::status(kAna).trouble;
  auto back = ClassroomLink::status(kAna);
  EXPECT_TRUE(back.joined);
  EXPECT_GT(back.lastSent, 0);
  EXPECT_TRUE(back.trouble.empty());

  auto answers = Answers(teacher, code)["answers"];
  ASSERT_EQ(answers.size(), 61u);
  std::set<std::string> ids;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    ids.insert(answers[i]["id"].get<std::string>());
    EXPECT_EQ(answers[i]["child"], "Ana");
    if (i < 60) {
      EXPECT_EQ(answers[i]["question"], i + 1);  // oldest first
    }
  }
  EXPECT_EQ(ids.size(), 61u);
  EXPECT_EQ(answers[60]["kind"], "set");
  EXPECT_TRUE(Eventually([] { return !ClassroomLink::Assignment(kAna).empty(); }));
  EXPECT_EQ(ClassroomLink::Assignment(kAna), (std::vector<ClassroomLink::Item>{{"Cookies", 2}}));
}

// Children of one device in the device's class each appear as themselves; a child who joins
// a class of their own sends there alone, and back in the device's class after leaving it.
TEST_P(ClassroomLinkTest, EachChildOfTheDeviceJoinsAsThemselvesInTheirClass) {
  std::string teacher = Teacher("Ms Hill");
  std::string school = MakeClass(teacher, "Class 2B");
  std::string club = MakeClass(teacher, "Maths club");
  const std::string server = "http://127.0.0.1:" + std::to_string(port_);
  ClassroomLink::Join(server, school);
  ClassroomLink::JoinChild(kBen, server, club);
  ClassroomLink::Present(kAna, "Ana");
  ClassroomLink::Present(kBen, "Ben");
  ClassroomLink::Start();
  ClassroomLink::Record(kAna, "answer", "Cookies", 1, 1, true, 500);
  ClassroomLink::Record(kBen, "answer", "Clock", 3, 1, false, 700);
  ClassroomLink::Record(kAna, "answer", "Cookies", 1, 2, true, 600);
  ASSERT_TRUE(Eventually([] {
    return ClassroomLink::status(kAna).waiting + ClassroomLink::status(kBen).waiting == 0 &&
           ClassroomLink::status(kBen).joined;
  }));
  EXPECT_EQ(ClassroomLink::status(kAna).className, "Class 2B");
  EXPECT_FALSE(ClassroomLink::status(kAna).own);
  EXPECT_EQ(ClassroomLink::status(kBen).className, "Maths club");
  EXPECT_TRUE(ClassroomLink::status(kBen).own);
  auto children = [&](const std::string& code) {
    std::multiset<std::string> who;
    const json answers = Answers(teacher, code)["answers"];
    for (const auto& a : answers) who.insert(a["child"].get<std::string>());
    return who;
  };
  EXPECT_EQ(children(school), (std::multiset<std::string>{"Ana", "Ana"}));
  EXPECT_EQ(children(club), (std::multiset<std::string>{"Ben"}));

  ClassroomLink::LeaveChild(kBen);
  ClassroomLink::Record(kBen, "answer", "Clock", 3, 2, true, 700);
  ASSERT_TRUE(Eventually([&] { return children(school).count("Ben") == 1; }));
  EXPECT_EQ(children(club).size(), 1u);

  // Leaving the device's class leaves them without one: nothing more is queued.
  ClassroomLink::Leave();
  ClassroomLink::Record(kAna, "answer", "Cookies", 1, 3, true, 600);
  EXPECT_TRUE(ClassroomLink::status(kAna).server.empty());
  EXPECT_EQ(ClassroomLink::status(kAna).waiting, 0u);
}

TEST_P(ClassroomLinkTest, ACodeTheServerDoesNotKnowIsToldAndAnswersWait) {
  ClassroomLink::Join("http://127.0.0.1:" + std::to_string(port_), "ZZZZZZZZ");
  ClassroomLink::Present(kAna, "Ana");
  ClassroomLink::Start();
  ClassroomLink::Record(kAna, "answer", "Cookies", 1, 1, true, 500);
  ASSERT_TRUE(Eventually([] { return ClassroomLink::status(kAna).refused != 0; }));
  EXPECT_EQ(ClassroomLink::status(kAna).refused, 404);
  EXPECT_FALSE(ClassroomLink::status(kAna).joined);
  EXPECT_EQ(ClassroomLink::status(kAna).waiting, 1u);

  // The right code, typed again: the answer that waited arrives.
  std::string teacher = Teacher("Ms Hill");
  std::string code = MakeClass(teacher);
  ClassroomLink::Join("http://127.0.0.1:" + std::to_string(port_), code);
  ASSERT_TRUE(Eventually([] { return ClassroomLink::status(kAna).waiting == 0; }));
  EXPECT_EQ(ClassroomLink::status(kAna).refused, 0);
  EXPECT_EQ(Answers(teacher, code)["answers"].size(), 1u);
}

// The file of the link's first version: the device joined as one child, whose token and
// answers waiting were kept without a child. They still arrive, under the same child.
TEST_P(ClassroomLinkTest, AQueueOfTheFirstVersionIsSentAfterTheUpgrade) {
  std::string teacher = Teacher("Ms Hill");
  std::string code = MakeClass(teacher);
  const std::string device = "0123456789abcdef0123456789abcdef";
  Joined joined = Join(code, "Ana", device);
  std::filesystem::create_directories(folder_);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder_ / "classroom.sqlite").string().c_str(), &db), SQLITE_OK);
  const std::string old =
      "CREATE TABLE classroom_settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
      "CREATE TABLE classroom_outbox(seq INTEGER PRIMARY KEY AUTOINCREMENT, event TEXT NOT NULL);"
      "INSERT INTO classroom_settings VALUES('server', 'http://127.0.0.1:" +
      std::to_string(port_) + "'), ('code', '" + code + "'), ('child_name', 'Ana'), ('device_child', '" +
      device + "'), ('token', '" + joined.token +
      "'), ('class_name', 'Class 2B'), ('last_sent', '1767225600');"
      "INSERT INTO classroom_outbox(event) VALUES('" +
      Event(NewUuid(), "answer", 1).dump() + "'), ('" + Event(NewUuid(), "answer", 2).dump() + "');";
  ASSERT_EQ(sqlite3_exec(db, old.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  ClassroomLink::Start();
  ASSERT_TRUE(Eventually([&] { return Answers(teacher, code)["answers"].size() == 2; }));
  const json answers = Answers(teacher, code)["answers"];
  for (const auto& a : answers) EXPECT_EQ(a["child"], "Ana");
  EXPECT_EQ(Call("GET", "/api/classes/" + code + "/children", teacher).body["children"].size(), 1u)
      << "no second child for the same device";
  // A child of the app who plays now joins as themselves.
  ClassroomLink::Present(kAna, "Ana B");
  ClassroomLink::Record(kAna, "answer", "Cookies", 1, 3, true, 500);
  ASSERT_TRUE(Eventually([&] { return Answers(teacher, code)["answers"].size() == 3; }));
}

TEST_P(ClassroomLinkTest, ADeviceThatNeverJoinedQueuesNothing) {
  ClassroomLink::Record(kAna, "answer", "Cookies", 1, 1, true, 500);
  ClassroomLink::Present(kAna, "Ana");
  EXPECT_FALSE(ClassroomLink::status(kAna).joined);
  EXPECT_EQ(ClassroomLink::status(kAna).waiting, 0u);
  EXPECT_FALSE(std::filesystem::exists(engine::KeyValueStore::filePath().parent_path() / "classroom.sqlite"));
}

INSTANTIATE_TEST_SUITE_P(Stores, ClassroomLinkTest, ::testing::Values("sqlite", "postgres"), StoreName);

}  // namespace
}  // namespace wumblers::classroom
