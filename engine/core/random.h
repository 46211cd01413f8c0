// The one random source of the app. Every draw is an integer from a half-open interval.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  // A draw from [min, max). When max <= min the result is min.
  static int Range(int min, int max);
  // The same draw over 64-bit bounds, for intervals wider than an int.
  static long long Range(long long min, long long max);
  // A float from [min, max].
  static float Range(float min, float max);
  static void Seed(std::uint64_t seed);
};

}  // namespace engine
