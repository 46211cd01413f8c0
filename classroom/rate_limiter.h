// Token buckets by key (a token's hash, an address, a teacher's name): `burst` requests at
// once, refilled at `perSecond`. Kept in memory only: each server process limits what reaches
// it, and a restart forgets.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace wumblers::classroom {

class RateLimiter {
 public:
  RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}
  bool Allow(const std::string& key);

 private:
  struct Bucket {
    double tokens = 0;
    std::chrono::steady_clock::time_point last;
  };
  double perSecond_;
  double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace wumblers::classroom
