// A classroom server on 127.0.0.1 over a fresh store of each kind: a SQLite folder, or a
// database of its own on the PostgreSQL server that WUMBLERS_TEST_POSTGRES names.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>
#include <random>
#include <string>
#include <thread>

#include "classroom/class_store.h"
#include "classroom/classroom_api.h"
#include "classroom/secrets.h"

namespace wumblers::classroom {

using nlohmann::json;

// A store's place: a folder, or a database made for the test and dropped after it.
class TestDatabase {
 public:
  explicit TestDatabase(const std::string& kind) : kind_(kind) {
    std::random_device random;
    std::string name = "wumblers_test_" + std::to_string(random()) + std::to_string(random());
    if (kind == "sqlite") {
      folder_ = std::filesystem::temp_directory_path() / name;
      return;
    }
    const char* base = std::getenv("WUMBLERS_TEST_POSTGRES");
    if (!base || !*base) return;
    base_ = base;
    pqxx::connection admin(base_);
    pqxx::nontransaction(admin).exec("CREATE DATABASE " + name);
    // postgresql://user@host/DB?options: the database's name stands between the third '/' and '?'.
    auto path = base_.find('/', base_.find("://") + 3);
    auto end = base_.find('?', path);
    url_ = base_.substr(0, path + 1) + name + (end == std::string::npos ? "" : base_.substr(end));
    name_ = name;
  }
  ~TestDatabase() {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
    if (!name_.empty()) {
      try {
        pqxx::connection admin(base_);
        pqxx::nontransaction(admin).exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
      } catch (const std::exception&) {
      }
    }
  }
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  bool Available() const { return kind_ == "sqlite" || !url_.empty(); }
  std::unique_ptr<Database> Open() const {
    return kind_ == "sqlite" ? OpenSqliteDatabase(folder_.string()) : OpenPostgresDatabase(url_, 4);
  }
  // The options of the server program that reach this store.
  std::vector<std::string> ServerOptions() const {
    if (kind_ == "sqlite") return {"--data", folder_.string()};
    return {"--database", url_};
  }

 private:
  std::string kind_;
  std::filesystem::path folder_;
  std::string base_, url_, name_;
};

inline std::string NewUuid() {
  static std::mt19937_64 random{std::random_device{}()};
  static const char* hex = "0123456789abcdef";
  std::string id = "xxxxxxxx-xxxx-4xxx-8xxx-xxxxxxxxxxxx";
  for (char& c : id) {
    if (c == 'x') c = hex[random() % 16];
  }
  return id;
}

inline json Event(const std::string& id, const std::string& kind = "answer", int question = 1) {
  return {{"id", id},
          {"kind", kind},
          {"activity", "Cookies"},
          {"level", 2},
          {"question", question},
          {"first_try", kind == "answer"},
          {"millis", 1500},
          {"time", 1767225600 + question}};
}

class ClassroomTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    database_ = std::make_unique<TestDatabase>(GetParam());
    if (!database_->Available()) {
      if (std::getenv("WUMBLERS_REQUIRE_POSTGRES")) FAIL() << "WUMBLERS_TEST_POSTGRES is not set";
      GTEST_SKIP() << "no PostgreSQL server: set WUMBLERS_TEST_POSTGRES to a postgresql:// URL "
                      "(eval \"$(bash tools/test_postgres.sh start)\" starts one)";
    }
    StartServer(kLimits);
  }
  static constexpr ClassroomApi::Limits kLimits{50, 100, 10, 8, std::chrono::milliseconds(50)};
  void TearDown() override { StopServer(); }

  // On `port`, or on any free port when it is 0.
  void StartServer(ClassroomApi::Limits limits, int port = 0) {
    StopServer();
    store_ = std::make_unique<ClassStore>(database_->Open());
    api_ = std::make_unique<ClassroomApi>(*store_, limits);
    server_ = std::make_unique<httplib::Server>();
    api_->Register(*server_);
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                      : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void StopServer() {
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
    api_.reset();
    store_.reset();
  }

  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(10, 0);
    return client;
  }
  static httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

  struct Reply {
    int status = 0;
    json body;
  };
  Reply Call(const std::string& method, const std::string& path, const std::string& token = "",
             const std::optional<json>& body = std::nullopt) const {
    auto client = Client();
    httplib::Headers headers = token.empty() ? httplib::Headers{} : Bearer(token);
    std::string text = body ? body->dump() : "";
    httplib::Result result = method == "GET"      ? client.Get(path, headers)
                             : method == "DELETE" ? client.Delete(path, headers)
                             : method == "PUT"    ? client.Put(path, headers, text, "application/json")
                                                  : client.Post(path, headers, text, "application/json");
    if (!result) return {};
    return {result->status, json::parse(result->body, nullptr, false)};
  }

  // A teacher who can log in, and their token.
  std::string Teacher(const std::string& name) {
    store_->SetTeacher(name, HashPassword("password of " + name));
    auto reply = Call("POST", "/api/login", "", json{{"name", name}, {"password", "password of " + name}});
    EXPECT_EQ(reply.status, 200);
    return reply.body.value("token", "");
  }
  std::string MakeClass(const std::string& teacherToken, const std::string& name = "Class 2B") {
    auto reply = Call("POST", "/api/classes", teacherToken, json{{"name", name}});
    EXPECT_EQ(reply.status, 201);
    return reply.body.value("code", "");
  }
  struct Joined {
    std::string token;
    std::int64_t childId = 0;
  };
  Joined Join(const std::string& code, const std::string& name, const std::string& deviceChild = "") {
    auto reply =
        Call("POST", "/api/join", "",
             json{{"code", code},
                  {"child", {{"id", deviceChild.empty() ? NewUuid() : deviceChild}, {"name", name}}}});
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
    return {reply.body.value("device_token", ""), reply.body.value("child_id", std::int64_t{0})};
  }
  Reply Send(const std::string& deviceToken, const json& events) const {
    return Call("POST", "/api/events", deviceToken, json{{"events", events}});
  }
  json Answers(const std::string& teacherToken, const std::string& code, std::int64_t since = 0) const {
    auto reply =
        Call("GET", "/api/classes/" + code + "/answers?since=" + std::to_string(since), teacherToken);
    EXPECT_EQ(reply.status, 200);
    return reply.body;
  }

  std::unique_ptr<TestDatabase> database_;
  std::unique_ptr<ClassStore> store_;
  std::unique_ptr<ClassroomApi> api_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

inline std::string StoreName(const ::testing::TestParamInfo<std::string>& info) {
  return info.param == "sqlite" ? "Sqlite" : "Postgres";
}

}  // namespace wumblers::classroom
