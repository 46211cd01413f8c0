// The app's side of a class against a real classroom server: answers queued in the app's
// store while the server is away, sent once it is back, each stored once.
#include "src/classroom_link/classroom_link.h"

#include <set>

#include "engine/storage/key_value_store.h"
#include "tests/classroom/classroom_fixture.h"

namespace wumblers::classroom {
namespace {

class ClassroomLinkTest : public ClassroomTest {
 protected:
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

  ClassroomLink::Join("http://127.0.0.1:" + std::to_string(port) + "/", code, "Ana");
  ClassroomLink::Start();
  for (int q = 1; q <= 60; ++q)
    ClassroomLink::Record(q % 4 == 0 ? "wrong" : "answer", "Cookies", 2, q, q % 3 == 0, 900);
  ClassroomLink::Record("set", "Cookies", 2, 0, false, 0);
  EXPECT_TRUE(Eventually([] { return !ClassroomLink::status().trouble.empty(); }));
  auto away = ClassroomLink::status();
  EXPECT_FALSE(away.joined);
  EXPECT_EQ(away.waiting, 61u);

  // The app closes and opens again while the server is still away: the queue is in its store.
  ClassroomLink::Stop();
  ClassroomLink::Close();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ClassroomLink::Start();
  EXPECT_EQ(ClassroomLink::status().waiting, 61u);

  StartServer(kLimits, port);
  ASSERT_TRUE(Eventually([] { return ClassroomLink::status().waiting == 0; }))
      << ClassroomLink::status().trouble;
  auto back = ClassroomLink::status();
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
  EXPECT_TRUE(Eventually([] { return !ClassroomLink::Assignment().empty(); }));
  EXPECT_EQ(ClassroomLink::Assignment(), (std::vector<ClassroomLink::Item>{{"Cookies", 2}}));
}

TEST_P(ClassroomLinkTest, ADeviceThatNeverJoinedQueuesNothing) {
  ClassroomLink::Record("answer", "Cookies", 1, 1, true, 500);
  EXPECT_FALSE(ClassroomLink::status().joined);
  EXPECT_EQ(ClassroomLink::status().waiting, 0u);
  EXPECT_FALSE(std::filesystem::exists(engine::KeyValueStore::filePath().parent_path() / "classroom.sqlite"));
}

INSTANTIATE_TEST_SUITE_P(Stores, ClassroomLinkTest, ::testing::Values("sqlite", "postgres"), StoreName);

}  // namespace
}  // namespace wumblers::classroom
