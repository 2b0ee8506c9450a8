// The one seeded random source. Its own generator (xoshiro256**) and its own
// range mapping, so the same seed gives the same round on every compiler and OS.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }

  void reseed(uint64_t seed);
  uint64_t seed() const { return seed_; }

  /// Next raw 64-bit value.
  uint64_t next();
  /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  /// Uniform integer in [minInclusive, maxInclusive].
  int rangeInclusive(int minInclusive, int maxInclusive) { return range(minInclusive, maxInclusive + 1); }
  /// Uniform float in [0, 1).
  float value01();
  /// Uniform float in [minInclusive, maxInclusive].
  float range(float minInclusive, float maxInclusive);

 private:
  uint64_t seed_ = 1;
  uint64_t s_[4] = {};
};

}  // namespace engine
