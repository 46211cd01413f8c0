// The real app as a child process: `wumblers --headless --control`, one command written per
// line and one JSON answer read back per line.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace wumblers::testsupport {

class ConsoleProcess {
 public:
  using Json = nlohmann::json;
  // A hung child fails the test instead of stalling the run.
  static constexpr int kAnswerWaitMs = 60000;

  // `extra`: more options for the app (such as a screen size). An app `online` may reach the
  // network (the test points it at 127.0.0.1).
  ConsoleProcess(const std::string& executable, const std::string& dataDir, const std::string& seed,
                 const std::vector<std::string>& extra = {}, bool online = false) {
    std::vector<std::string> args = {executable, "--headless", "--control", "--seed",
                                     seed,       "--data-dir", dataDir};
    if (!online) args.push_back("--no-network");
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], STDIN_FILENO);
      dup2(fromChild[1], STDOUT_FILENO);
      close(toChild[1]);
      close(fromChild[0]);
      execv(executable.c_str(), argv.data());
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
  }
  ConsoleProcess(const ConsoleProcess&) = delete;
  ConsoleProcess& operator=(const ConsoleProcess&) = delete;
  ~ConsoleProcess() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // The answer to `command`; null when the child sent nothing readable.
  Json Ask(const std::string& command) {
    std::string line = command + "\n";
    if (write(in_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return Json();
    return Json::parse(ReadLine(), nullptr, false);
  }

  // The text of the first object at `path` in the console's tree; empty where there is none.
  std::string Text(const std::string& path) {
    Json tree = Ask("tree " + path);
    return tree["objects"].empty() ? "" : tree["objects"][0].value("text", "");
  }

  // Whether the first object at `path` in the console's tree is active in its scene.
  bool Shown(const std::string& path) {
    Json tree = Ask("tree " + path);
    return tree.value("ok", false) && !tree["objects"].empty() &&
           tree["objects"][0].value("activeInHierarchy", false);
  }

  // Answers the questions rightly (the console's `answer`) until the win panel shows; false
  // when it does not within a hundred seconds of play.
  bool AnswerToTheWinPanel() {
    for (int i = 0; i < 400 && !Shown("Canvas/WinPanel"); ++i) {
      Ask("answer");
      Ask("step 0.25");
    }
    return Shown("Canvas/WinPanel");
  }

  // The exit status once the child ends after its input closes (-1 if it does not end in time).
  int Wait() {
    close(in_);
    in_ = -1;
    for (int i = 0; i < kAnswerWaitMs / 10; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(10000);
    }
    return -1;
  }

 private:
  std::string ReadLine() {
    while (true) {
      auto nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, kAnswerWaitMs) <= 0) return "";
      char chunk[65536];
      ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return "";
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool exited_ = false;
  std::string buffer_;
};

}  // namespace wumblers::testsupport
