// A plan arena for the engine tests: over a vector, its first object on a
// 16-byte boundary as the plan block's is.
#ifndef ZEB_TESTS_ENGINE_TEST_ARENA_H
#define ZEB_TESTS_ENGINE_TEST_ARENA_H

#include <cstdint>
#include <vector>

#include "dft/support/arena.h"

struct Arena {
  explicit Arena(size_t bytes) : block(bytes / 8 + 32) {
    zeb_dft_arena_init(&arena, block.data() + 32 - (reinterpret_cast<uintptr_t>(block.data()) & 15) / 8, bytes);
  }
  uint64_t cursor() const { return arena.cursor; }
  std::vector<uint64_t> block;
  zeb_dft_arena arena;
};

#endif
