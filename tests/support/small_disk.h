// A disk that fills up, for tests of what the app does when there is no room left: `work`
// runs in a child process with a fresh tmpfs of `bytes` mounted at `dir` (in a mount
// namespace of its own, so nothing outside the child sees it). The result is the child's
// exit status: 0 when `work` returned true, 77 when this system lets the child make no mount
// namespace (the test should skip), another value otherwise.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace wumblers::testing {

constexpr int kNoSmallDisk = 77;

inline bool WriteProcFile(const char* path, const std::string& text) {
  int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

inline int RunOnSmallDisk(const std::filesystem::path& dir, std::size_t bytes,
                          const std::function<bool()>& work) {
  const pid_t child = fork();
  if (child == 0) {
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (uid == 0) {
      if (unshare(CLONE_NEWNS) != 0) _exit(kNoSmallDisk);
    } else if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !WriteProcFile("/proc/self/setgroups", "deny") ||
               !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
               !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
      _exit(kNoSmallDisk);
    }
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(kNoSmallDisk);
    const std::string options = "size=" + std::to_string(bytes);
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) _exit(kNoSmallDisk);
    _exit(work() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Fills the disk that holds `dir` with a file of its own; removing the file makes room again.
inline std::filesystem::path FillDisk(const std::filesystem::path& dir) {
  std::filesystem::path filler = dir / "filler";
  int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const std::vector<char> block(4096, 'f');
  while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
  }
  // What is left is smaller than a block.
  while (fd >= 0 && write(fd, block.data(), 1) > 0) {
  }
  if (fd >= 0) close(fd);
  return filler;
}

}  // namespace wumblers::testing
