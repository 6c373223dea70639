// Allocation behaviour of plan objects: a failed allocation at any point of a
// create answers -9 and leaves nothing behind; a caller buffer of the work
// size makes a transform allocate nothing and is not written past its end;
// a transform that cannot get its own buffer answers -9 before touching the
// output.
#include <gtest/gtest.h>

#include <vector>

#include "tests/primitive/prim_api.h"
#include "tests/service/alloc_spy.h"

using namespace zeb_test;

namespace {

const int32_t kLengths[] = {17, 64, 96, 97, 298, 1024, 2187, 4093, 18496};

TEST(PrimMemory, FailingAnyAllocationOfACreateLeaksNothing) {
  prim_api api = this_build();
  for (bool split : {false, true})
    for (int32_t n : kLengths) {
      auto create = split ? api.split_create : api.create;
      auto release = split ? api.split_free : api.free;
      int needed;
      {
        AllocSpy spy;
        zeb_dft_prim_spec* p = nullptr;
        ASSERT_EQ(create(&p, n, ZEB_SCALE_FWD, 0), 0) << n;
        needed = spy.mallocs();
        EXPECT_EQ(release(p), 0);
        EXPECT_EQ(spy.frees(), needed) << "N=" << n;
      }
      for (int k = 1; k <= needed; ++k) {
        AllocSpy spy;
        spy.fail_malloc(k);
        zeb_dft_prim_spec* p = nullptr;
        EXPECT_EQ(create(&p, n, ZEB_SCALE_FWD, 0), -9) << "N=" << n << " failing allocation " << k;
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(spy.frees(), spy.mallocs() - 1) << "N=" << n << " failing allocation " << k;
      }
    }
}

TEST(PrimMemory, WorkBufferOfTheWorkSizeAvoidsEveryAllocation) {
  prim_api api = this_build();
  for (int32_t n : kLengths) {
    zeb_dft_prim_spec* p = nullptr;
    ASSERT_EQ(api.create(&p, n, ZEB_SCALE_SQRT, 0), 0);
    std::vector<cd> x = random_complex(n, 1), y(n);
    // a buffer of exactly work_bytes that starts 8 bytes past a 32-byte
    // boundary, followed by guard bytes that the transforms leave alone
    std::vector<char> raw(p->work_bytes + 64, 0x5a);
    char* w = raw.data() + ((32 - (uintptr_t)raw.data() % 32) % 32) + 8;
    AllocSpy spy;
    EXPECT_EQ(api.fwd(x.data(), y.data(), p, p->work_bytes ? w : nullptr), 0);
    EXPECT_EQ(api.bwd(y.data(), y.data(), p, p->work_bytes ? w : nullptr), 0);
    EXPECT_EQ(spy.mallocs(), 0) << "N=" << n;
    for (const char* g = w + p->work_bytes; g < raw.data() + raw.size(); ++g)
      ASSERT_EQ(*g, 0x5a) << "N=" << n << ": byte " << g - w - p->work_bytes << " past the work area written";
    api.free(p);
  }
}

TEST(PrimMemory, TransformWithoutItsBufferAnswers9) {
  prim_api api = this_build();
  for (int32_t n : {96, 97, 4096}) {
    zeb_dft_prim_spec* p = nullptr;
    ASSERT_EQ(api.create(&p, n, ZEB_SCALE_NONE, 0), 0);
    std::vector<cd> x = random_complex(n, 1), y(n, cd(7, 7));
    AllocSpy spy;
    spy.fail_all();
    EXPECT_EQ(api.fwd(x.data(), y.data(), p, nullptr), -9) << n;
    for (const cd& v : y) ASSERT_EQ(v, cd(7, 7));
    api.free(p);
  }
}

}  // namespace
