// The server program itself: its commands, TLS, and a kill -9 in the middle of a class's
// batches.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <set>

#include "tests/classroom/classroom_fixture.h"
#include "tests/support/server_process.h"

namespace wumblers::classroom {
namespace {

using testsupport::ServerProcess;

class ClassroomServerTest : public ClassroomTest {
 protected:
  void SetUp() override {
    ClassroomTest::SetUp();
    StopServer();  // these tests run the program instead
  }
  std::vector<std::string> Options(std::vector<std::string> args) const {
    for (const auto& o : database_->ServerOptions()) args.push_back(o);
    return args;
  }
  void AddTeacher(const std::string& name, const std::string& password) {
    ServerProcess add(Options({"add-teacher", name}), password + "\n");
    EXPECT_NE(add.Line().find("can log in"), std::string::npos);
    EXPECT_EQ(add.Wait(), 0);
  }
};

TEST_P(ClassroomServerTest, AddTeacherTakesThePasswordFromStandardInput) {
  AddTeacher("Ms Hill", "a long secret");
  ServerProcess shortPassword(Options({"add-teacher", "Mr Roe"}), "short\n");
  EXPECT_NE(shortPassword.Wait(), 0);

  ServerProcess server(Options({"serve", "--host", "127.0.0.1", "--port", "0"}));
  port_ = server.Port();
  ASSERT_GT(port_, 0);
  EXPECT_EQ(Call("POST", "/api/login", "", json{{"name", "Ms Hill"}, {"password", "a long secret"}}).status,
            200);
  EXPECT_EQ(Call("POST", "/api/login", "", json{{"name", "Mr Roe"}, {"password", "short"}}).status, 401);
  auto page = Client().Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->get_header_value("Content-Type").find("text/html"), std::string::npos);
}

TEST_P(ClassroomServerTest, ServesOverTlsWithACertificate) {
  auto folder = std::filesystem::temp_directory_path() / ("wumblers-tls-" + NewUuid());
  std::filesystem::create_directories(folder);
  std::string cert = (folder / "cert.pem").string(), key = (folder / "key.pem").string();
  std::string make =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
      "subjectAltName=IP:127.0.0.1 -keyout " +
      key + " -out " + cert + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);
  ServerProcess server(
      Options({"serve", "--host", "127.0.0.1", "--port", "0", "--cert", cert, "--key", key}));
  int port = server.Port();
  ASSERT_GT(port, 0);
  httplib::SSLClient client("127.0.0.1", port);
  client.set_ca_cert_path(cert.c_str());
  client.enable_server_certificate_verification(true);
  auto reply = client.Post("/api/login", R"({"name":"Nobody","password":"x"})", "application/json");
  ASSERT_TRUE(reply) << httplib::to_string(reply.error());
  EXPECT_EQ(reply->status, 401);
  httplib::Client plain("127.0.0.1", port);
  EXPECT_FALSE(plain.Get("/"));  // no plain HTTP beside it
  std::filesystem::remove_all(folder);
}

// A device sends batches while the server is killed; after the restart every batch that
// was answered is there, and the device's retry of the rest stores each event once.
TEST_P(ClassroomServerTest, AKilledServerLosesNothingItAcknowledged) {
  AddTeacher("Ms Hill", "a long secret");
  std::vector<std::string> serve = Options({"serve", "--host", "127.0.0.1", "--port", "0"});
  auto server = std::make_unique<ServerProcess>(serve);
  port_ = server->Port();
  ASSERT_GT(port_, 0);
  std::string teacher =
      Call("POST", "/api/login", "", json{{"name", "Ms Hill"}, {"password", "a long secret"}}).body["token"];
  std::string code = Call("POST", "/api/classes", teacher, json{{"name", "2B"}}).body["code"];
  auto ana = Join(code, "Ana");

  std::vector<std::string> acknowledged, unacknowledged;
  std::atomic<int> batches{0};
  std::thread device([&] {
    auto client = Client();
    client.set_connection_timeout(1, 0);
    for (;;) {
      json batch = json::array();
      for (int i = 0; i < 10; ++i) batch.push_back(Event(NewUuid(), "answer", i));
      auto reply =
          client.Post("/api/events", Bearer(ana.token), json{{"events", batch}}.dump(), "application/json");
      for (const auto& e : batch)
        (reply && reply->status == 200 ? acknowledged : unacknowledged).push_back(e["id"]);
      if (!reply) return;
      ++batches;
    }
  });
  while (batches < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  server->Kill();
  device.join();
  ASSERT_FALSE(unacknowledged.empty());

  server = std::make_unique<ServerProcess>(serve);
  port_ = server->Port();
  ASSERT_GT(port_, 0);
  json retry = json::array();
  for (const auto& id : unacknowledged) retry.push_back(Event(id));
  for (std::size_t i = acknowledged.size() - 10; i < acknowledged.size(); ++i)
    retry.push_back(Event(acknowledged[i]));
  EXPECT_EQ(Send(ana.token, retry).status, 200);

  std::multiset<std::string> stored;
  for (std::int64_t cursor = 0;;) {
    auto page = Answers(teacher, code, cursor);
    for (const auto& a : page["answers"]) stored.insert(a["id"].get<std::string>());
    if (!page["more"].get<bool>()) break;
    cursor = page["next"];
  }
  for (const auto& id : acknowledged) EXPECT_EQ(stored.count(id), 1u) << id;
  for (const auto& id : unacknowledged) EXPECT_EQ(stored.count(id), 1u) << id;
  EXPECT_EQ(stored.size(), acknowledged.size() + unacknowledged.size());
}

INSTANTIATE_TEST_SUITE_P(Stores, ClassroomServerTest, ::testing::Values("sqlite", "postgres"), StoreName);

}  // namespace
}  // namespace wumblers::classroom
