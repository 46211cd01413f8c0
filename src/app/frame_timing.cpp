#include "src/app/frame_timing.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <sstream>

namespace wumblers {

void FrameTiming::Start() {
  frames_.clear();
  wallStart_ = WallSeconds();
  cpuStart_ = CpuSeconds();
}

// Expects ascending input. Of 10 values, p 0.95 gives rank 10, the largest, and p 0.5 gives rank
// 5, the lower of the middle two. Rank 0, from p 0, is raised to 1 so the index cannot wrap.
double FrameTiming::Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0.0;
  auto rank =
      static_cast<std::size_t>(std::ceil(std::clamp(p, 0.0, 1.0) * static_cast<double>(sorted.size())));
  return sorted[std::max<std::size_t>(rank, 1) - 1];
}

double FrameTiming::CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

double FrameTiming::ThreadCpuSeconds() {
  timespec now{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return CpuSeconds();
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

FrameTiming::Switches FrameTiming::ThreadSwitches() {
#ifdef RUSAGE_THREAD
  rusage usage{};
  if (getrusage(RUSAGE_THREAD, &usage) == 0) return {usage.ru_nvcsw, usage.ru_nivcsw};
#endif
  return {};
}

double FrameTiming::WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string FrameTiming::Summary() const {
  return Summary(WallSeconds() - wallStart_, CpuSeconds() - cpuStart_);
}

std::string FrameTiming::Summary(double wallSeconds, double cpuSeconds) const {
  // The first frame builds and rasterises everything: it is told apart from the others.
  std::vector<double> sorted(frames_.begin() + std::min<std::size_t>(1, frames_.size()), frames_.end());
  // Percentile needs this order, and so does back() below, which is read as the longest frame.
  std::sort(sorted.begin(), sorted.end());
  auto ms = [](double s) { return s * 1000.0; };
  std::ostringstream out;
  out << std::fixed << std::setprecision(2) << frames_.size() << " frames in " << wallSeconds
      << " s; first frame " << ms(frames_.empty() ? 0.0 : frames_.front()) << " ms, then median "
      << ms(Percentile(sorted, 0.5)) << " ms, p95 " << ms(Percentile(sorted, 0.95)) << " ms, max "
      << ms(sorted.empty() ? 0.0 : sorted.back()) << " ms; " << std::setprecision(1)
      << (wallSeconds > 0 ? static_cast<double>(frames_.size()) / wallSeconds : 0.0) << " frames/s; CPU "
      << (wallSeconds > 0 ? 100.0 * cpuSeconds / wallSeconds : 0.0) << " % of a core";
  return out.str();
}

}  // namespace wumblers
