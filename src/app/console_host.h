// What the automation console needs of the app around it: whole frames, screenshots, quit.
#pragma once

#include <string>

namespace wumblers {

class ConsoleHost {
 public:
  virtual ~ConsoleHost() = default;
  // Runs `count` whole frames (input, steps, drawing) of `frameSeconds()` each, or in real
  // time in a window.
  virtual void RunFrames(int count) = 0;
  virtual double frameSeconds() const = 0;
  virtual bool SaveScreenshot(const std::string& file) = 0;
  virtual void RequestQuit() = 0;
};

}  // namespace wumblers
