// A class played end to end: a real classroom server on 127.0.0.1, three tablets (the app
// headless, driven through its console) that join the class from the command line, find
// today's work on the menu and play it. The server is killed (kill -9) in the middle and
// started again on the same port; afterwards the class's answers on the server are the
// answers kept in the three tablets' own stores, each once.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/support/console_process.h"
#include "tests/support/server_process.h"

namespace wumblers::e2e {
namespace {

using testsupport::ConsoleProcess;
using Json = ConsoleProcess::Json;
using Server = testsupport::ServerProcess;

class ClassroomEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("wumblers-class-e2e-" + std::to_string(getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  Json Call(const std::string& method, const std::string& path, const std::string& token = "",
            const Json& body = nullptr) const {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(10, 0);
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    httplib::Result r = method == "GET"   ? client.Get(path, headers)
                        : method == "PUT" ? client.Put(path, headers, body.dump(), "application/json")
                                          : client.Post(path, headers, body.dump(), "application/json");
    return r ? Json::parse(r->body, nullptr, false) : Json();
  }
  // Every answer of the class, page after page of the cursor.
  Json Answers(const std::string& token, const std::string& code) const {
    Json all = Json::array();
    for (std::int64_t since = 0;;) {
      Json page = Call("GET", "/api/classes/" + code + "/answers?since=" + std::to_string(since), token);
      if (!page.is_object()) return Json::array();
      for (const auto& a : page["answers"]) all.push_back(a);
      if (!page.value("more", false)) return all;
      since = page.value("next", since);
    }
  }

  std::filesystem::path root_;
  int port_ = 0;
};

// A right answer as the device's store keeps it and as the class sees it.
using Answer = std::tuple<std::string, int, bool>;  // activity, level, right at the first try

std::multiset<Answer> StoredAnswers(const std::filesystem::path& dataDir) {
  std::multiset<Answer> answers;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((dataDir / "store.sqlite").string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT activity, level, first_try FROM progress_answers", -1, &q, nullptr);
    while (q && sqlite3_step(q) == SQLITE_ROW)
      answers.emplace(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), sqlite3_column_int(q, 1),
                      sqlite3_column_int(q, 2) != 0);
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  return answers;
}

// Plays the set on screen to its win panel and goes back to the menu.
void PlayToTheWin(ConsoleProcess& app) {
  ASSERT_TRUE(app.AnswerToTheWinPanel());
  app.Ask("tap Canvas/WinPanel/Card/Home");
  app.Ask("step 0.5");
}

TEST_F(ClassroomEndToEnd, ThreeTabletsPlayThroughAServerKilledMidwayAndEachAnswerArrivesOnce) {
  const std::string data = (root_ / "server").string();
  ASSERT_EQ(Server({"add-teacher", "Ms Hill", "--data", data}, "a long secret\n").Wait(), 0);
  auto server = std::make_unique<Server>(
      std::vector<std::string>{"serve", "--port", "0", "--host", "127.0.0.1", "--data", data});
  port_ = server->Port();
  ASSERT_GT(port_, 0);
  const std::string teacher =
      Call("POST", "/api/login", "", {{"name", "Ms Hill"}, {"password", "a long secret"}}).value("token", "");
  ASSERT_FALSE(teacher.empty());
  const std::string code = Call("POST", "/api/classes", teacher, {{"name", "Class 1A"}}).value("code", "");
  ASSERT_FALSE(code.empty());
  Call("PUT", "/api/classes/" + code + "/assignment", teacher,
       {{"items", {{{"activity", "Cookies"}, {"level", 2}}, {{"activity", "Clock"}, {"level", 3}}}}});

  const std::string url = "http://127.0.0.1:" + std::to_string(port_);
  const std::vector<std::string> names = {"Ana", "Ben", "Cleo"};
  std::vector<std::unique_ptr<ConsoleProcess>> tablets;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::filesystem::create_directories(root_ / names[i]);
    tablets.push_back(std::make_unique<ConsoleProcess>(
        WUMBLERS_EXECUTABLE, (root_ / names[i]).string(), std::to_string(i + 3),
        std::vector<std::string>{"--classroom", url, "--class-code", code, "--child-name", names[i],
                                 "--check-url", url + "/"},
        true));
  }
  // Each tablet's menu shows today's work once the class has been joined.
  for (auto& app : tablets) {
    app->Ask("step 2.7");
    app->Ask("tap Canvas/MonstersPanel/Card/Done");
    bool listed = false;
    for (int i = 0; i < 100 && !listed; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      app->Ask("step 0.2");
      listed = app->Text("Canvas/Today/Items/Item0/Name") == "Cookies";
    }
    ASSERT_TRUE(listed) << "no list for today on the menu";
    EXPECT_EQ(app->Text("Canvas/Today/Items/Item0/Level/Number"), "2");
    EXPECT_FALSE(app->Ask("tree Canvas/Levels")["objects"][0].value("activeSelf", true));
  }

  // Ana and Ben play today's Cookies; the server dies; Cleo plays, Ana plays again while it
  // is away; it comes back on the same port and Ben and Cleo play once more.
  auto play = [&](std::size_t t) {
    ConsoleProcess& app = *tablets[t];
    app.Ask("tap Canvas/Today/Items/Item0");
    app.Ask("step 2");
    ASSERT_EQ(app.Ask("scene").value("scene", ""), "Cookies");
    PlayToTheWin(app);
  };
  play(0);
  play(1);
  server->Kill();
  play(2);
  play(0);
  server = std::make_unique<Server>(std::vector<std::string>{"serve", "--port", std::to_string(port_),
                                                             "--host", "127.0.0.1", "--data", data});
  ASSERT_EQ(server->Port(), port_);
  play(1);
  play(2);

  std::map<std::string, std::multiset<Answer>> stored;
  std::size_t total = 0;
  for (std::size_t t = 0; t < names.size(); ++t) {
    stored[names[t]] = StoredAnswers(root_ / names[t]);
    total += stored[names[t]].size();
  }
  // The tablets' senders retry after their pauses: wait for the last answer.
  auto rightAnswers = [&] {
    std::size_t right = 0;
    for (const auto& a : Answers(teacher, code)) right += a.value("kind", "") == "answer" ? 1 : 0;
    return right;
  };
  for (int i = 0; i < 600 && rightAnswers() < total; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (auto& app : tablets) app->Ask("step 0.1");
  }
  const Json answers = Answers(teacher, code);
  std::map<std::string, std::multiset<Answer>> sent;
  std::set<std::string> ids;
  for (const auto& a : answers) {
    EXPECT_TRUE(ids.insert(a.value("id", "")).second) << "an answer stored twice: " << a.dump();
    if (a.value("kind", "") == "answer")
      sent[a.value("child", "")].emplace(a.value("activity", ""), a.value("level", 0),
                                         a.value("right_first_try", false));
  }
  for (const std::string& name : names) {
    EXPECT_FALSE(stored[name].empty());
    EXPECT_EQ(sent[name], stored[name]) << name;
  }
  // The rest of the menu is behind the grown-ups' question.
  ConsoleProcess& grownUp = *tablets[0];
  grownUp.Ask("tap Canvas/Today/All");
  grownUp.Ask("step 0.2");
  std::smatch factors;
  const std::string question = grownUp.Text("Canvas/GatePanel/Card/Question");
  ASSERT_TRUE(std::regex_search(question, factors, std::regex("(\\d+) \\S+ (\\d+)"))) << question;
  const std::string product = std::to_string(std::stoi(factors[1]) * std::stoi(factors[2]));
  for (int i = 0; i < 4; ++i) {
    const std::string choice = "Canvas/GatePanel/Card/Choice" + std::to_string(i);
    if (grownUp.Text(choice + "/Value") == product) grownUp.Ask("tap " + choice);
  }
  grownUp.Ask("step 0.2");
  EXPECT_EQ(grownUp.Ask("scene").value("scene", ""), "Menu");
  EXPECT_TRUE(grownUp.Ask("tree Canvas/Levels")["objects"][0].value("activeSelf", false));
  EXPECT_TRUE(grownUp.Ask("tree Canvas/Activities/Clock")["objects"][0].value("activeSelf", false));
  EXPECT_FALSE(grownUp.Ask("tree Canvas/Today")["objects"][0].value("activeSelf", true));

  for (auto& app : tablets) {
    app->Ask("quit");
    EXPECT_EQ(app->Wait(), 0);
  }
}

}  // namespace
}  // namespace wumblers::e2e
