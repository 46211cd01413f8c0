#include "src/app/scene_entry_timing.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace wumblers {

namespace {

// A "Name:   1234 kB" line of /proc/self/status, in MB.
double StatusMegabytes(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  // For "VmRSS:   204800 kB" stod skips the blanks and stops before kB, giving 204800 / 1024 =
  // 200.
  while (std::getline(in, line))
    if (line.starts_with(prefix)) return std::stod(line.substr(prefix.size())) / 1024.0;
  return 0.0;
}

}  // namespace

double SceneEntryTiming::ResidentMegabytes() { return StatusMegabytes("VmRSS"); }
double SceneEntryTiming::PeakResidentMegabytes() { return StatusMegabytes("VmHWM"); }

void SceneEntryTiming::Count(const Work& work) {
  if (work.wall > longest_.wall) longest_ = work;
  if (work.cpu > busiest_.cpu) busiest_ = work;
  ++frames_;
  slow_ += work.wall > kSlowFrameSeconds ? 1 : 0;
  slowCpu_ += work.cpu > kSlowFrameSeconds ? 1 : 0;
}

std::optional<std::string> SceneEntryTiming::Frame(const std::string& scene, std::size_t loads, double clock,
                                                   Work work) {
  if (loads != loads_) {
    loads_ = loads;
    scene_ = scene;
    open_ = true;
    start_ = clock;  // the frame that built the scene is its first
    first_ = work.wall;
    longest_ = busiest_ = Work{};
    before_ = 0.0;
    frames_ = slow_ = slowCpu_ = 0;
    for (const Recent& r : recent_) {
      if (r.clock < clock - kLeadInSeconds) continue;
      before_ = std::max(before_, r.work.wall);
      Count(r.work);
    }
    recent_.clear();
  } else {
    recent_.push_back({clock, work});
    while (recent_.front().clock < clock - kLeadInSeconds) recent_.pop_front();
    if (!open_) return std::nullopt;
  }
  Count(work);
  if (clock - start_ < kWindowSeconds) return std::nullopt;
  open_ = false;
  auto ms = [](double s) { return s * 1000.0; };
  std::ostringstream out;
  out << std::fixed << std::setprecision(1) << "entered " << scene_ << ": longest frame " << ms(longest_.wall)
      << " ms (first " << ms(first_) << " ms, before " << ms(before_) << " ms; CPU " << ms(longest_.cpu)
      << " ms, drawing " << ms(longest_.drawing) << " ms in " << ms(longest_.drawingWall) << " ms, "
      << longest_.waits << " waits, " << longest_.preempted << " preempted), " << slow_ << " of " << frames_
      << " frames over " << ms(kSlowFrameSeconds) << " ms from " << kLeadInSeconds << " s before to "
      << kWindowSeconds << " s after; main thread CPU: longest " << ms(busiest_.cpu) << " ms (drawing "
      << ms(busiest_.drawing) << " ms), " << slowCpu_ << " frames over " << ms(kSlowFrameSeconds)
      << " ms; RSS " << ResidentMegabytes() << " MB, peak " << PeakResidentMegabytes() << " MB";
  return out.str();
}

}  // namespace wumblers
