// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small random-number generator of our own (xoshiro256**, started through
// SplitMix64), so that a Monte Carlo run gives the same draws with every
// compiler and standard library. Internal to the library.

#include <cmath>
#include <cstdint>

namespace vornel::analysis::detail {

class Random {
 public:
  // The generator of one numbered stream (a Monte Carlo trial) of a run
  // started from `random_state`.
  Random(std::uint64_t random_state, std::uint64_t stream) {
    std::uint64_t mix = random_state ^ (stream * 0xD1B54A32D192ED03u);
    for (std::uint64_t& word : s_) word = SplitMix64(mix);
  }

  // 64 random bits.
  [[nodiscard]] std::uint64_t Next() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }

  // Uniform in [0, 1), on a grid of 2^-53.
  [[nodiscard]] double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

  // Uniform in (−1, 1), symmetric about 0.
  [[nodiscard]] double Symmetric() {
    double u;
    do u = 2 * Uniform() - 1;
    while (u == -1.0);
    return u;
  }

  // Standard normal, by Marsaglia's polar method.
  [[nodiscard]] double Normal() {
    double x, y, r;
    do {
      x = Symmetric();
      y = Symmetric();
      r = x * x + y * y;
    } while (r >= 1 || r == 0);
    return x * std::sqrt(-2 * std::log(r) / r);
  }

 private:
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  static std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

  std::uint64_t s_[4];
};

}  // namespace vornel::analysis::detail
