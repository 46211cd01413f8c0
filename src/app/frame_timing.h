// The frame-time report of --timing: how long the frames took to compute and draw (the
// first, then the median, 95th percentile and longest of the others), how many came per
// second, and the processor time the app used per second of running, as a share of one core.
#pragma once

#include <string>
#include <vector>

namespace wumblers {

class FrameTiming {
 public:
  // Starts the clocks (wall and processor time).
  void Start();
  // One frame's work took `seconds` (waiting for the next frame not included).
  void Add(double seconds) { frames_.push_back(seconds); }
  // One line; `wallSeconds` and `cpuSeconds` since Start (Summary() measures them itself).
  std::string Summary(double wallSeconds, double cpuSeconds) const;
  std::string Summary() const;

  // The value below which a share `p` (0..1) of the sorted values lies (nearest rank).
  static double Percentile(const std::vector<double>& sorted, double p);
  static double CpuSeconds();
  // The processor time of the calling thread alone.
  static double ThreadCpuSeconds();
  // How often the calling thread has given up the processor to wait (for a lock, the disk, the
  // display) and how often the system took it away for other work; zeros where it does not say.
  struct Switches {
    long waits = 0;
    long preempted = 0;
  };
  static Switches ThreadSwitches();
  static double WallSeconds();

 private:
  std::vector<double> frames_;
  double wallStart_ = 0.0;
  double cpuStart_ = 0.0;
};

}  // namespace wumblers
