// The classroom server's HTTP API (JSON; errors as {"error": "..."}) and the teacher's page,
// on a cpp-httplib server. Teachers log in for a token; devices join a class for one. Every
// request shows its token as `Authorization: Bearer ...`; a teacher reaches only their own
// classes, a device only its own child's answers and its class's assignment.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "classroom/class_store.h"
#include "classroom/rate_limiter.h"

namespace wumblers::classroom {

class ClassroomApi {
 public:
  struct Limits {
    double requestsPerSecond = 10;  // per token
    double burst = 40;
    double loginsPerMinute = 10;  // per teacher's name and per address
    int liveStreams = 64;         // open at once
    std::chrono::milliseconds livePoll{500};
  };
  static constexpr std::size_t kMaxBody = 1 << 20;
  static constexpr std::size_t kMaxBatch = 1000;

  ClassroomApi(ClassStore& store, Limits limits);
  // The routes, the body limit and the error pages, on `server`.
  void Register(httplib::Server& server);

 private:
  struct Failure {
    int status;
    std::string message;
  };
  struct Caller {
    std::optional<std::int64_t> teacher;
    std::optional<ClassStore::Device> device;
  };

  using Handler = void (ClassroomApi::*)(const httplib::Request&, httplib::Response&);
  httplib::Server::Handler Guarded(Handler handler);

  Caller Authorise(const httplib::Request& request);
  std::int64_t Teacher(const httplib::Request& request);
  ClassStore::Device Device(const httplib::Request& request);
  ClassStore::ClassInfo TeachersClass(const httplib::Request& request);

  void Login(const httplib::Request& request, httplib::Response& response);
  void ListClasses(const httplib::Request& request, httplib::Response& response);
  void AddClass(const httplib::Request& request, httplib::Response& response);
  void Children(const httplib::Request& request, httplib::Response& response);
  void RemoveChild(const httplib::Request& request, httplib::Response& response);
  void Answers(const httplib::Request& request, httplib::Response& response);
  void Live(const httplib::Request& request, httplib::Response& response);
  void PutAssignment(const httplib::Request& request, httplib::Response& response);
  void ClassAssignment(const httplib::Request& request, httplib::Response& response);
  void Join(const httplib::Request& request, httplib::Response& response);
  void Events(const httplib::Request& request, httplib::Response& response);
  void DeviceAssignment(const httplib::Request& request, httplib::Response& response);
  void Page(const httplib::Request& request, httplib::Response& response);

  ClassStore& store_;
  Limits limits_;
  RateLimiter perToken_;
  RateLimiter perLogin_;
  std::atomic<int> liveStreams_{0};
};

// The JSON of an answer as the API sends it.
nlohmann::json AnswerJson(const ClassStore::Answer& answer);

}  // namespace wumblers::classroom
