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
  while (std::getline(in, line))
    if (line.starts_with(prefix)) return std::stod(line.substr(prefix.size())) / 1024.0;
  return 0.0;
}

}  // namespace

double SceneEntryTiming::ResidentMegabytes() { return StatusMegabytes("VmRSS"); }
double SceneEntryTiming::PeakResidentMegabytes() { return StatusMegabytes("VmHWM"); }

std::optional<std::string> SceneEntryTiming::Frame(const std::string& scene, std::size_t loads, double clock,
                                                   double frameSeconds) {
  if (loads != loads_) {
    loads_ = loads;
    scene_ = scene;
    open_ = true;
    start_ = clock;  // the frame that built the scene is its first
    longest_ = first_ = frameSeconds;
    before_ = 0.0;
    frames_ = 0;
    slow_ = 0;
    for (const Recent& r : recent_) {
      if (r.clock < clock - kLeadInSeconds) continue;
      before_ = std::max(before_, r.seconds);
      ++frames_;
      slow_ += r.seconds > kSlowFrameSeconds ? 1 : 0;
    }
    longest_ = std::max(longest_, before_);
    recent_.clear();
  } else {
    recent_.push_back({clock, frameSeconds});
    while (recent_.front().clock < clock - kLeadInSeconds) recent_.pop_front();
    if (!open_) return std::nullopt;
  }
  longest_ = std::max(longest_, frameSeconds);
  ++frames_;
  slow_ += frameSeconds > kSlowFrameSeconds ? 1 : 0;
  if (clock - start_ < kWindowSeconds) return std::nullopt;
  open_ = false;
  std::ostringstream out;
  out << std::fixed << std::setprecision(1) << "entered " << scene_ << ": longest frame " << longest_ * 1000.0
      << " ms (first " << first_ * 1000.0 << " ms, before " << before_ * 1000.0 << " ms), " << slow_ << " of "
      << frames_ << " frames over " << kSlowFrameSeconds * 1000.0 << " ms from " << kLeadInSeconds
      << " s before to " << kWindowSeconds << " s after; RSS " << ResidentMegabytes() << " MB, peak "
      << PeakResidentMegabytes() << " MB";
  return out.str();
}

}  // namespace wumblers
