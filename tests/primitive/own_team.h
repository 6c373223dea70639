// A team of threads of our own for the primitive's team forms, so that every
// team size is exact: member t runs body(t), member 0 on the calling thread,
// and a member `held` (when below the team) starts only once the others have
// returned or two seconds have passed.
#ifndef ZEB_TESTS_PRIMITIVE_OWN_TEAM_H
#define ZEB_TESTS_PRIMITIVE_OWN_TEAM_H

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <thread>
#include <vector>

namespace zeb_test {

// Whether the others waited for the held-back member.
template <class Body>
bool run_own_team(int64_t team, int64_t held, const Body& body) {
  std::atomic<int64_t> returned{0};
  bool without_held = true;
  auto member = [&](int64_t t) {
    if (t == held) {
      for (int ms = 0; ms < 2000 && returned.load() < team - 1; ++ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      without_held = returned.load() == team - 1;
    }
    body(t);
    ++returned;
  };
  std::vector<std::thread> threads;
  for (int64_t t = 1; t < team; ++t) threads.emplace_back(member, t);
  member(0);
  for (auto& th : threads) th.join();
  return !without_held;
}

// The orders first:last an environment variable names ("a:b"), else the
// defaults.
struct Orders {
  int first, last;
};
inline Orders orders_from(const char* variable, Orders defaults) {
  Orders o = defaults;
  if (const char* e = std::getenv(variable)) std::sscanf(e, "%d:%d", &o.first, &o.last);
  return o;
}

// A 64-byte aligned block of bytes.
struct Block {
  std::vector<char> bytes;
  explicit Block(int64_t n) : bytes(static_cast<size_t>(n) + 64) {}
  void* at() { return reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(bytes.data()) + 63) & ~uintptr_t{63}); }
};

}  // namespace zeb_test

#endif
