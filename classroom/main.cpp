// wumblers-classroom: the classroom server.
//   wumblers-classroom serve --port P (--data DIR | --database URL) [--cert FILE --key FILE]
//   wumblers-classroom add-teacher NAME (--data DIR | --database URL)   (password on stdin)
#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "classroom/class_store.h"
#include "classroom/classroom_api.h"
#include "classroom/secrets.h"

namespace {

using wumblers::classroom::ClassroomApi;
using wumblers::classroom::ClassStore;

constexpr const char* kUsage =
    "usage:\n"
    "  wumblers-classroom serve --port P (--data DIR | --database postgresql://...)\n"
    "                           [--host ADDRESS] [--cert FILE --key FILE] [--threads N]\n"
    "                           [--requests-per-second R] [--connections N (PostgreSQL)]\n"
    "  wumblers-classroom add-teacher NAME (--data DIR | --database postgresql://...)\n"
    "      reads the teacher's password from standard input\n";

int Fail(const std::string& message) {
  std::cerr << "wumblers-classroom: " << message << "\n" << kUsage;
  return 2;
}

std::unique_ptr<ClassStore> OpenStore(const std::map<std::string, std::string>& options, int connections) {
  auto data = options.find("--data");
  auto url = options.find("--database");
  if ((data == options.end()) == (url == options.end())) {
    throw std::invalid_argument("give either --data DIR or --database URL");
  }
  if (data != options.end())
    return std::make_unique<ClassStore>(wumblers::classroom::OpenSqliteDatabase(data->second));
  if (url->second.rfind("postgresql://", 0) != 0 && url->second.rfind("postgres://", 0) != 0) {
    throw std::invalid_argument("--database takes a postgresql:// URL");
  }
  return std::make_unique<ClassStore>(wumblers::classroom::OpenPostgresDatabase(url->second, connections));
}

int AddTeacher(const std::string& name, const std::map<std::string, std::string>& options) {
  std::string password;
  std::getline(std::cin, password);
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (password.size() < 8) return Fail("the password (on standard input) must have at least 8 characters");
  auto store = OpenStore(options, 1);
  store->SetTeacher(name, wumblers::classroom::HashPassword(password));
  std::cout << "teacher " << name << " can log in\n";
  return 0;
}

int Serve(const std::map<std::string, std::string>& options) {
  auto option = [&](const char* key) -> std::optional<std::string> {
    auto found = options.find(key);
    return found == options.end() ? std::nullopt : std::optional(found->second);
  };
  if (!option("--port")) return Fail("serve needs --port");
  if (option("--cert").has_value() != option("--key").has_value())
    return Fail("--cert and --key go together");
  int port = std::stoi(*option("--port"));
  // A thread serves one connection at a time, kept open a little while for the tablet's next
  // request: a school's tablets want a few hundred.
  int threads = std::stoi(option("--threads").value_or("256"));
  std::string host = option("--host").value_or("0.0.0.0");

  // The signals that end the server are taken by one thread of their own.
  sigset_t stopping;
  sigemptyset(&stopping);
  sigaddset(&stopping, SIGINT);
  sigaddset(&stopping, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
  signal(SIGPIPE, SIG_IGN);

  // PostgreSQL's connections: a server's default allows 100 in all, shared by the processes.
  auto store = OpenStore(options, std::stoi(option("--connections").value_or("32")));
  ClassroomApi::Limits limits;
  if (auto rate = option("--requests-per-second")) {
    limits.requestsPerSecond = std::stod(*rate);
    limits.burst = std::max(limits.burst, limits.requestsPerSecond * 4);
  }
  ClassroomApi api(*store, limits);
  std::unique_ptr<httplib::Server> server;
  if (auto cert = option("--cert")) {
    server = std::make_unique<httplib::SSLServer>(cert->c_str(), option("--key")->c_str());
    if (!server->is_valid()) return Fail("the certificate or key could not be read");
  } else {
    server = std::make_unique<httplib::Server>();
  }
  server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  server->set_keep_alive_timeout(2);
  api.Register(*server);
  int bound = port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
  if (bound < 0) return Fail("cannot listen on " + host + ":" + std::to_string(port));
  std::cout << "listening on " << (option("--cert") ? "https" : "http") << "://" << host << ":" << bound
            << "/" << std::endl;

  std::thread stopper([&] {
    int signalNumber = 0;
    sigwait(&stopping, &signalNumber);
    server->stop();
  });
  server->listen_after_bind();
  kill(getpid(), SIGTERM);  // ended some other way: the waiting thread takes the signal and ends
  stopper.join();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("no command");
  std::string command = argv[1];
  std::vector<std::string> words;
  std::map<std::string, std::string> options;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--", 0) == 0) {
      if (i + 1 >= argc) return Fail(arg + " needs a value");
      options[arg] = argv[++i];
    } else {
      words.push_back(arg);
    }
  }
  try {
    if (command == "serve" && words.empty()) return Serve(options);
    if (command == "add-teacher" && words.size() == 1) return AddTeacher(words[0], options);
    return Fail("unknown command");
  } catch (const std::exception& e) {
    std::cerr << "wumblers-classroom: " << e.what() << "\n";
    return 1;
  }
}
