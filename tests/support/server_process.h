// The classroom server program as a child process: its standard input fed `input`, its
// standard output read line by line (the "listening on" line of `serve` names the port).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace wumblers::testsupport {

class ServerProcess {
 public:
  explicit ServerProcess(const std::vector<std::string>& args, const std::string& input = "") {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      std::vector<char*> argv{const_cast<char*>(WUMBLERS_CLASSROOM_BINARY)};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0) throw std::runtime_error("write");
    close(in[1]);
    output_ = fdopen(out[0], "r");
  }
  ~ServerProcess() {
    Kill();
    if (output_) fclose(output_);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  std::string Line() {
    char line[512];
    return fgets(line, sizeof line, output_) ? line : "";
  }
  // The port of the "listening on" line, 0 when the first line is another.
  int Port() {
    std::string line = Line();
    auto colon = line.rfind(':');
    return line.rfind("listening on", 0) == 0 && colon != std::string::npos
               ? std::stoi(line.substr(colon + 1))
               : 0;
  }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
};

}  // namespace wumblers::testsupport
