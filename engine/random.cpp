/*
 * Produces a repeatable stream of random numbers from a 64-bit seed. Seed fills the four state
 * words, NextU64 steps them, and the other draws are built on NextU64. The same seed with the same
 * order of calls therefore gives the same results.
 */
#include "engine/random.h"

#include <utility>

namespace eng {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
  // SplitMix moves `seed` on at each call, so the four words differ and cannot all be zero, a
  // state the generator would never leave.
  for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**
std::uint64_t Random::NextU64() {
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

double Random::Next01() {
  // Keeps 53 bits, all that a double holds exactly, so the largest result is 1 - 2^-53 and never
  // 1.
  return static_cast<double>(NextU64() >> 11) * 0x1.0p-53;
}

std::int64_t Random::IntRange(std::int64_t a, std::int64_t b) {
  if (a > b) std::swap(a, b);
  std::uint64_t span = static_cast<std::uint64_t>(b - a) + 1;
  if (span == 0) return static_cast<std::int64_t>(NextU64());
  // Rejection keeps the draw uniform.
  std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // The limit is a multiple of span. For 1 to 6 the span is 6 and the limit UINT64_MAX - 3; the
  // four values from there up are drawn again, as they would favour low results.
  std::uint64_t r;
  do {
    r = NextU64();
  } while (r >= limit);
  return a + static_cast<std::int64_t>(r % span);
}

std::size_t Random::Index(std::size_t n) {
  if (n == 0) return 0;
  return static_cast<std::size_t>(IntRange(0, static_cast<std::int64_t>(n) - 1));
}

}  // namespace eng
