/*
 * A detached thread moves lines from standard input into a queue guarded by a mutex, and Poll()
 * takes them out in arrival order. The thread holds its own reference to the queue, which
 * therefore outlives the reader if need be.
 */
#include "src/app/stdin_line_reader.h"

#include <deque>
#include <iostream>
#include <mutex>
#include <thread>

namespace wumblers {

struct StdinLineReader::Shared {
  std::mutex mutex;
  std::deque<std::string> lines;
  bool ended = false;
};

StdinLineReader::StdinLineReader() : shared_(std::make_shared<Shared>()) {
  std::thread([shared = shared_] {
    std::string line;
    while (std::getline(std::cin, line)) {
      // Locked only once getline has returned, so a read that blocks does not keep Poll() waiting.
      std::lock_guard lock(shared->mutex);
      shared->lines.push_back(std::move(line));
    }
    std::lock_guard lock(shared->mutex);
    shared->ended = true;
  }).detach();
}

std::optional<std::string> StdinLineReader::Poll() {
  std::lock_guard lock(shared_->mutex);
  if (shared_->lines.empty()) return std::nullopt;
  std::string line = std::move(shared_->lines.front());
  shared_->lines.pop_front();
  return line;
}

bool StdinLineReader::finished() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->ended && shared_->lines.empty();
}

}  // namespace wumblers
