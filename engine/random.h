// Seedable random generator with results that are the same on every platform
// (the standard distributions are not).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);

  std::uint64_t NextU64();
  // Uniform in [0, 1).
  double Next01();
  // Uniform real in [0, n).
  double Real(double n) { return Next01() * n; }
  // Uniform real in [a, b).
  double Range(double a, double b) { return a + Next01() * (b - a); }
  // Uniform integer in [a, b], both included (the bounds in either order).
  std::int64_t IntRange(std::int64_t a, std::int64_t b);
  // Uniform index below n (0 for n == 0).
  std::size_t Index(std::size_t n);
  template <class T>
  const T& Choose(const std::vector<T>& items) {
    return items[Index(items.size())];
  }

 private:
  std::uint64_t s_[4];
};

}  // namespace eng
