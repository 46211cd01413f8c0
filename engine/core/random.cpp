/*
 * Draws every number from one Mersenne Twister shared by the three Range overloads, so a Seed call
 * fixes the sequence they take from.
 */
#include "engine/core/random.h"

#include <random>

namespace engine {
namespace {

std::mt19937_64& Generator() {
  static std::mt19937_64 generator{std::random_device{}()};
  return generator;
}

}  // namespace

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The distribution includes its upper bound, so the top is max - 1: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<long long> dist(min, static_cast<long long>(max) - 1);
  return static_cast<int>(dist(Generator()));
}

long long Random::Range(long long min, long long max) {
  if (max <= min) return min;
  std::uniform_int_distribution<long long> dist(min, max - 1);
  return dist(Generator());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> dist(min, max);
  return dist(Generator());
}

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

}  // namespace engine
