#include "classroom/rate_limiter.h"

#include <algorithm>

namespace wumblers::classroom {

namespace {
constexpr std::size_t kMostKeys = 100000;  // beyond it the full buckets are forgotten
}

bool RateLimiter::Allow(const std::string& key) {
  auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  auto refill = [&](Bucket& b) {
    double seconds = std::chrono::duration<double>(now - b.last).count();
    b.tokens = std::min(burst_, b.tokens + seconds * perSecond_);
    b.last = now;
  };
  if (buckets_.size() > kMostKeys) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
      refill(it->second);
      it = it->second.tokens >= burst_ ? buckets_.erase(it) : std::next(it);
    }
  }
  auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, now});
  if (!added) refill(it->second);
  if (it->second.tokens < 1) return false;
  it->second.tokens -= 1;
  return true;
}

}  // namespace wumblers::classroom
