// The generator's one source of randomness: a seeded splitmix64 stream, so a
// run is repeated exactly by its seed.
#ifndef ZEB_TESTS_FUZZ_RNG_H
#define ZEB_TESTS_FUZZ_RNG_H

#include <cstddef>
#include <cstdint>

namespace zeb_fuzz {

struct Rng {
  uint64_t state;
  explicit Rng(uint64_t seed) : state(seed) {}
  uint64_t next() {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n); n > 0.
  uint64_t below(uint64_t n) { return next() % n; }
  // Uniform in [lo, hi].
  int64_t range(int64_t lo, int64_t hi) { return lo + (int64_t)below((uint64_t)(hi - lo) + 1); }
  bool chance(double p) { return (double)(next() >> 11) * 0x1.0p-53 < p; }
  double unit() { return (double)(next() >> 11) * 0x1.0p-52 - 1.0; }  // [-1, 1)
  template <class T, size_t n>
  const T& pick(const T (&items)[n]) {
    return items[below(n)];
  }
};

}  // namespace zeb_fuzz

#endif
