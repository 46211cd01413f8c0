// Lines of standard input, read on a thread of their own so that a window keeps drawing
// while nobody types. The main loop takes the lines with Poll().
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace wumblers {

class StdinLineReader {
 public:
  StdinLineReader();
  // The next complete line, if one has arrived.
  std::optional<std::string> Poll();
  // Standard input has ended and every line was taken.
  bool finished() const;

 private:
  struct Shared;
  // Shared with the reading thread, which is detached: a read that blocks must not hold up
  // the app's exit.
  std::shared_ptr<Shared> shared_;
};

}  // namespace wumblers
