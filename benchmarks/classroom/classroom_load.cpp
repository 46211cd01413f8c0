// A school's worth of tablets against one classroom server, all on 127.0.0.1:
//   classroom_load (--data DIR | --database postgresql://...) [--tablets 300] [--batches 50]
//                  [--events 10] [--threads 256]
// The server runs in this process over the store given, with the limits of `serve` save the
// per-token rate (which would hold a burst this dense back); every tablet joins one of the
// classes of 25 and sends its batches one after another, each waiting for its answer. Prints
// the events stored per second and the latency of a batch (p50, p99, max), and checks that
// every event was stored once.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "classroom/class_store.h"
#include "classroom/classroom_api.h"
#include "classroom/secrets.h"

namespace {

using nlohmann::json;
using wumblers::classroom::ClassroomApi;
using wumblers::classroom::ClassStore;
using Clock = std::chrono::steady_clock;

std::string Uuid(std::mt19937_64& random) {
  std::string id = "xxxxxxxx-xxxx-4xxx-8xxx-xxxxxxxxxxxx";
  for (char& c : id) {
    if (c == 'x') c = "0123456789abcdef"[random() % 16];
  }
  return id;
}

int Run(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
  auto number = [&](const char* key, int otherwise) {
    return options.count(key) ? std::stoi(options[key]) : otherwise;
  };
  const int tablets = number("--tablets", 300), batches = number("--batches", 50),
            events = number("--events", 10);
  const int threads = number("--threads", 256);
  std::unique_ptr<wumblers::classroom::Database> database;
  if (options.count("--data")) {
    database = wumblers::classroom::OpenSqliteDatabase(options["--data"]);
  } else if (options.count("--database")) {
    database = wumblers::classroom::OpenPostgresDatabase(options["--database"], number("--connections", 32));
  } else {
    std::cerr
        << "usage: classroom_load (--data DIR | --database postgresql://...) [--tablets N] [--batches N] "
           "[--events N] [--threads N]\n";
    return 2;
  }
  ClassStore store(std::move(database));
  ClassroomApi::Limits limits;
  limits.requestsPerSecond = 1e9;
  limits.burst = 1e9;
  ClassroomApi api(store, limits);
  httplib::Server server;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  server.set_keep_alive_timeout(2);
  api.Register(server);
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // The school: a teacher and a class for every 25 tablets, each tablet a child who joined.
  const std::string teacherName = "load teacher " + wumblers::classroom::NewToken().substr(0, 8);
  store.SetTeacher(teacherName, wumblers::classroom::HashPassword("load test password"));
  auto teacherId = store.FindTeacher(teacherName)->id;
  std::vector<std::string> codes;
  for (int c = 0; c < (tablets + 24) / 25; ++c) {
    std::string code = wumblers::classroom::NewClassCode();
    while (!store.AddClass(code, "class " + std::to_string(c), teacherId))
      code = wumblers::classroom::NewClassCode();
    codes.push_back(code);
  }
  std::vector<std::string> tokens(static_cast<std::size_t>(tablets));
  for (int t = 0; t < tablets; ++t) {
    httplib::Client client("127.0.0.1", port);
    json join = {{"code", codes[static_cast<std::size_t>(t / 25)]},
                 {"child",
                  {{"id", "load-" + wumblers::classroom::NewToken().substr(0, 16)},
                   {"name", "child " + std::to_string(t)}}}};
    auto reply = client.Post("/api/join", join.dump(), "application/json");
    if (!reply || reply->status != 200) {
      std::cerr << "join failed\n";
      return 1;
    }
    tokens[static_cast<std::size_t>(t)] = json::parse(reply->body)["device_token"];
  }

  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(tablets));
  std::atomic<int> failures{0}, retries{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> devices;
  for (int t = 0; t < tablets; ++t) {
    devices.emplace_back([&, t] {
      std::mt19937_64 random(static_cast<std::uint64_t>(t) * 7919 + 1);
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_read_timeout(60, 0);
      httplib::Headers headers = {{"Authorization", "Bearer " + tokens[static_cast<std::size_t>(t)]}};
      while (!go) std::this_thread::yield();
      for (int b = 0; b < batches; ++b) {
        json list = json::array();
        for (int e = 0; e < events; ++e) {
          list.push_back({{"id", Uuid(random)},
                          {"kind", e % 4 == 3 ? "wrong" : "answer"},
                          {"activity", "Cookies"},
                          {"level", 2},
                          {"question", e + 1},
                          {"first_try", e % 3 != 0},
                          {"millis", 2500},
                          {"time", 1767225600 + b}});
        }
        // As a tablet does, a batch whose answer did not come is sent again (a keep-alive
        // connection the server closed as the request went out); the latency is the whole.
        auto start = Clock::now();
        for (int attempt = 0;; ++attempt) {
          auto reply = client.Post("/api/events", headers, json{{"events", list}}.dump(), "application/json");
          if (reply && reply->status == 200) break;
          if (attempt == 5) {
            ++failures;
            break;
          }
          ++retries;
        }
        latencies[static_cast<std::size_t>(t)].push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      }
    });
  }
  auto start = Clock::now();
  go = true;
  for (auto& d : devices) d.join();
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  server.stop();
  serving.join();

  std::vector<double> all;
  for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  auto at = [&](double q) { return all.empty() ? 0.0 : all[static_cast<std::size_t>(q * (all.size() - 1))]; };
  std::size_t stored = 0;
  for (const auto& code : codes) {
    auto id = store.FindClass(code)->id;
    for (std::int64_t cursor = 0;;) {
      auto page = store.Answers(id, cursor, 100000);
      if (page.empty()) break;
      stored += page.size();
      cursor = page.back().seq;
    }
  }
  const double sent = static_cast<double>(all.size() - static_cast<std::size_t>(failures.load())) * events;
  std::cout << (options.count("--data") ? "SQLite" : "PostgreSQL") << ": " << tablets << " tablets x "
            << batches << " batches x " << events << " events in " << seconds
            << " s: " << static_cast<long>(sent / seconds) << " events/s; batch latency p50 " << at(0.5)
            << " ms, p99 " << at(0.99) << " ms, max " << at(1.0) << " ms; " << retries
            << " batches sent again, " << failures << " failed; " << stored << " events stored (" << sent
            << " acknowledged)\n";
  return failures == 0 && stored == static_cast<std::size_t>(sent) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "classroom_load: " << e.what() << "\n";
    return 1;
  }
}
