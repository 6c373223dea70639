/*
 * Checks the library's memory calls by watching, through AllocSpy, what reaches the underlying
 * allocator. The size requested there tells the paths apart: a cached thread buffer takes its size
 * plus the alignment, and a header block takes 16 bytes more. Tests of the thread cache run on a
 * new thread, which starts with no buffers in use, so entries filled by one test do not disturb
 * the next. A spy's counts are compared with what happened since it was made, so where it stands
 * among the calls matters. The later tests follow buffers across threads, past the end of their
 * owner, and into a forked child.
 */
#include "service/service.h"
#include "service/lent_slice.h"
#include "service/memory_thread_cache.h"
#include "alloc_spy.h"
#include "tests/service/child.h"
#include "tests/support/lent_misses.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <thread>

using zeb_test::AllocSpy;
using zeb_test::on_new_thread;

namespace {

// The header is the two 64-bit words just below the user's pointer: word 0, at p - 16, holds the
// raw address to free, and word 1, at p - 8, holds the total size.
uint64_t header_word(void* p, int i) { return ((uint64_t*)p)[i - 2]; }

struct AlignCase { int32_t asked; uint64_t effective; };
// An alignment below 64, negative or not a power of two falls back to 64, as 63, -128 and 100 do
// here; powers of two from 64 up are kept.
const AlignCase kAlignCases[] = {
    {0, 64}, {16, 64}, {32, 64}, {63, 64}, {100, 64}, {-128, 64},
    {64, 64}, {128, 128}, {4096, 4096}, {1 << 20, 1 << 20}};

TEST(Memory, HeaderBlockAlignmentAndHeaderWords) {
  for (const AlignCase& c : kAlignCases) {
    for (uint64_t size : {1u, 1000u, 4097u}) {
      SCOPED_TRACE(testing::Message() << "alignment " << c.asked << " size " << size);
      AllocSpy spy;
      char* p = (char*)zeb_serv_malloc(size, c.asked);
      ASSERT_NE(p, nullptr);
      char* raw = (char*)spy.last_raw();
      // Room for the worst alignment gap and the header: 1000 bytes at alignment 128 take 1000 +
      // 128 + 16 = 1144.
      const uint64_t total = size + c.effective + 16;
      EXPECT_EQ((uintptr_t)p % c.effective, 0u);
      EXPECT_EQ(spy.last_size(), total);
      EXPECT_EQ(header_word(p, 0), (uint64_t)(uintptr_t)raw);
      EXPECT_EQ(header_word(p, 1), total);
      // The gap below p must hold the header's 16 bytes, and the next check keeps the user's last
      // byte inside the raw block.
      EXPECT_GE(p - raw, 16);
      EXPECT_LE(p + size, raw + total);
      zeb_serv_free(p);
      ASSERT_EQ(spy.freed().size(), 1u);
      EXPECT_EQ(spy.freed()[0], raw);
    }
  }
}

TEST(Memory, ThreadBufferAlignment) {
  on_new_thread([] {
    for (const AlignCase& c : kAlignCases) {
      SCOPED_TRACE(testing::Message() << "alignment " << c.asked);
      // The buffer goes back at the end of each round, so a later request can meet an entry left
      // by a smaller alignment and must still get an address that fits its own.
      void* p = zeb_serv_thread_buffer_alloc(3000, c.asked);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ((uintptr_t)p % c.effective, 0u);
      zeb_serv_thread_buffer_free(p);
    }
  });
}

TEST(Memory, CallocClearsAndRefusesOverflow) {
  AllocSpy spy;
  // Filling fresh memory with a nonzero byte makes sure that the zeros found below were written by
  // the library.
  spy.fill_with(0xA5);
  unsigned char* p = (unsigned char*)zeb_serv_calloc(37, 11, 64);
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 37 * 11; ++i) ASSERT_EQ(p[i], 0) << i;
  zeb_serv_free(p);
  // The product 2^33 * 2^31 is 2^64, which wraps to 0 in 64 bits. The request has to be refused
  // before the allocator is called, so the malloc count stays at the one from the first block.
  EXPECT_EQ(zeb_serv_calloc(uint64_t(1) << 33, uint64_t(1) << 31, 64), nullptr);
  EXPECT_EQ(spy.mallocs(), 1);
}

TEST(Memory, EmptyOrImpossibleRequestsGiveNull) {
  AllocSpy spy;
  EXPECT_EQ(zeb_serv_malloc(0, 64), nullptr);
  EXPECT_EQ(zeb_serv_calloc(0, 8, 64), nullptr);
  EXPECT_EQ(zeb_serv_calloc(8, 0, 64), nullptr);
  EXPECT_EQ(zeb_serv_thread_buffer_alloc(0, 64), nullptr);
  EXPECT_EQ(zeb_serv_malloc32(0), nullptr);
  EXPECT_EQ(zeb_serv_malloc32(-5), nullptr);
  // Sizes whose header and alignment gap would wrap around.
  EXPECT_EQ(zeb_serv_malloc(UINT64_MAX - 8, 64), nullptr);
  // Adding 4096 + 16 to this size wraps to 15, so without a check a tiny block would be handed out
  // as a huge one.
  EXPECT_EQ(zeb_serv_malloc(UINT64_MAX - 4096, 4096), nullptr);
  EXPECT_EQ(spy.mallocs(), 0);
}

TEST(Memory, FailingAllocatorGivesNull) {
  AllocSpy spy;
  spy.fail_all();
  EXPECT_EQ(zeb_serv_malloc(100, 64), nullptr);
  EXPECT_EQ(zeb_serv_calloc(10, 10, 64), nullptr);
  EXPECT_EQ(zeb_serv_malloc32(100), nullptr);
  // A thread whose record cannot be made gets no buffer either.
  on_new_thread([] { EXPECT_EQ(zeb_serv_thread_buffer_alloc(100, 64), nullptr); });
}

TEST(Memory, FreeOfNullOrEmptyHeaderCallsNothing) {
  AllocSpy spy;
  zeb_serv_free(nullptr);
  zeb_serv_free32(nullptr);
  zeb_serv_thread_buffer_free(nullptr);
  // The two leading zeros stand as the header of a block at fake[2]. Its raw address reads as
  // null, so the free must stop there and not pass the address of a stack array to the allocator.
  alignas(64) uint64_t fake[4] = {0, 0, 0, 0};
  zeb_serv_free(&fake[2]);
  EXPECT_EQ(spy.frees(), 0);
}

TEST(Memory, Blocks32) {
  for (int32_t size : {1, 31, 32, 1000}) {
    AllocSpy spy;
    char* p = (char*)zeb_serv_malloc32(size);
    ASSERT_NE(p, nullptr);
    char* raw = (char*)spy.last_raw();
    // The 40 extra bytes are 32 for alignment and 8 for the raw pointer, which is kept in the word
    // just below p.
    EXPECT_EQ(spy.last_size(), (size_t)size + 40);
    EXPECT_EQ((uintptr_t)p % 32, 0u);
    EXPECT_EQ(((void**)p)[-1], raw);
    EXPECT_LE(p + size, raw + size + 40);
    zeb_serv_free32(p);
    ASSERT_EQ(spy.freed().size(), 1u);
    EXPECT_EQ(spy.freed()[0], raw);
  }
}

TEST(ThreadBuffers, ReuseCallsNoAllocatorAndTakesNoLock) {
  on_new_thread([] {
    AllocSpy spy;
    void* first = zeb_serv_thread_buffer_alloc(1000, 64);
    ASSERT_NE(first, nullptr);
    zeb_serv_thread_buffer_free(first);
    const int mallocs = spy.mallocs();
    // Another thread holds the service lock while the owner asks again; a
    // request that waited for the lock would let the holder time out.
    std::promise<void> locked, done;
    bool timed_out = false;
    // If the request below needed the service lock, it would block until the holder's five seconds
    // ran out, so the test fails with timed_out set instead of hanging.
    std::thread holder([&] {
      zeb_serv_lock();
      locked.set_value();
      timed_out = done.get_future().wait_for(std::chrono::seconds(5)) == std::future_status::timeout;
      zeb_serv_unlock();
    });
    // Without this wait the request could run before the holder has the lock, and the test would
    // pass without proving anything.
    locked.get_future().wait();
    void* second = zeb_serv_thread_buffer_alloc(1000, 64);
    done.set_value();
    // The join comes before timed_out is read, because the holder writes that plain bool.
    holder.join();
    EXPECT_FALSE(timed_out);
    EXPECT_EQ(second, first);
    EXPECT_EQ(spy.mallocs(), mallocs);
    zeb_serv_thread_buffer_free(second);
  });
}

TEST(ThreadBuffers, LentSliceServesItsThreadAsAStack) {
  on_new_thread([] {
    // The slice is aligned to 4096 so that offsets in it follow from the requests alone: a takes
    // bytes 0 to 99, and b, aligned to 256, starts at 256.
    alignas(4096) static char slice[8192];
    auto outside = [](const void* p) { return p < slice || p >= slice + sizeof slice; };
    AllocSpy spy;
    zeb_serv_thread_buffer_lend(slice, sizeof slice);
    char* a = static_cast<char*>(zeb_serv_thread_buffer_alloc(100, 64));
    char* b = static_cast<char*>(zeb_serv_thread_buffer_alloc(1000, 256));
    EXPECT_EQ(a, slice);
    EXPECT_EQ(b, slice + 256);
    // Given back out of order: b still holds its bytes.
    zeb_serv_thread_buffer_free(a);
    char* c = static_cast<char*>(zeb_serv_thread_buffer_alloc(64, 64));
    EXPECT_GE(c, b + 1000);
    // A lend inside the lend keeps the outer slice, whose buffers stay valid.
    alignas(4096) static char inner[4096];
    zeb_serv_thread_buffer_lend(inner, sizeof inner);
    char* e = static_cast<char*>(zeb_serv_thread_buffer_alloc(64, 64));
    EXPECT_GE(e, c + 64);
    EXPECT_FALSE(outside(e));
    zeb_serv_thread_buffer_free(e);
    // This ends the inner lend only. The outer one stays in force until the last unlend of the
    // test, so lends and unlends pair up.
    zeb_serv_thread_buffer_unlend();
    zeb_serv_thread_buffer_free(c);
    zeb_serv_thread_buffer_free(b);
    // With every buffer returned the stack is empty again, and one request can take all 8192 bytes
    // from the start.
    EXPECT_EQ(zeb_serv_thread_buffer_alloc(sizeof slice, 64), slice);
    zeb_serv_thread_buffer_free(slice);
    EXPECT_EQ(spy.mallocs(), 0);
    // What the slice cannot hold comes from the allocator, and is counted;
    // what another thread asks for comes from the allocator too, uncounted.
    zeb_test::allow_lent_misses();
    const uint64_t misses = zeb_serv_lent_misses();
    // One byte more than the slice can hold, even when it is empty.
    void* big = zeb_serv_thread_buffer_alloc(sizeof slice + 1, 64);
    EXPECT_TRUE(outside(big));
    EXPECT_GT(spy.mallocs(), 0);
    EXPECT_EQ(zeb_serv_lent_misses(), misses + 1);
    zeb_serv_thread_buffer_free(big);
    // A lend belongs to the thread that made it, so this thread's request neither uses the slice
    // nor moves the miss count.
    on_new_thread([&] {
      void* other = zeb_serv_thread_buffer_alloc(64, 64);
      EXPECT_TRUE(outside(other));
      zeb_serv_thread_buffer_free(other);
    });
    EXPECT_EQ(zeb_serv_lent_misses(), misses + 1);
    zeb_serv_thread_buffer_unlend();
  });
}

TEST(ThreadBuffers, LentSliceCountsTheNinthBuffer) {
  on_new_thread([] {
    alignas(4096) static char slice[4096];
    zeb_test::allow_lent_misses();
    const uint64_t misses = zeb_serv_lent_misses();
    zeb_serv_thread_buffer_lend(slice, sizeof slice);
    void* held[9];
    for (void*& p : held) p = zeb_serv_thread_buffer_alloc(64, 64);
    // Nine buffers of 64 bytes need just 576 of the 4096, so the ninth is turned away by the limit
    // of eight buffers and not for lack of room.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(held[i], slice + 64 * i);
    EXPECT_TRUE(held[8] < static_cast<void*>(slice) || held[8] >= static_cast<void*>(slice + sizeof slice));
    EXPECT_EQ(zeb_serv_lent_misses(), misses + 1);
    for (int i = 8; i >= 0; --i) zeb_serv_thread_buffer_free(held[i]);
    zeb_serv_thread_buffer_unlend();
    // With no slice lent nothing is counted.
    zeb_serv_thread_buffer_free(zeb_serv_thread_buffer_alloc(sizeof slice + 1, 64));
    EXPECT_EQ(zeb_serv_lent_misses(), misses + 1);
  });
}

// A lend of no slice holds nothing: while it is in force every request
// goes to the allocator and is counted, as a full slice's are.
TEST(ThreadBuffers, LendOfNoSliceCountsEveryRequest) {
  on_new_thread([] {
    zeb_test::allow_lent_misses();
    const uint64_t misses = zeb_serv_lent_misses();
    // The null slice decides, not the length of 4096 given with it.
    zeb_serv_thread_buffer_lend(nullptr, 4096);
    void* p = zeb_serv_thread_buffer_alloc(64, 64);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(zeb_serv_lent_misses(), misses + 1);
    zeb_serv_thread_buffer_free(p);
    zeb_serv_thread_buffer_unlend();
    zeb_serv_thread_buffer_free(zeb_serv_thread_buffer_alloc(64, 64));
    EXPECT_EQ(zeb_serv_lent_misses(), misses + 1);
  });
}

TEST(ThreadBuffers, SixthBufferIsAHeaderBlock) {
  on_new_thread([] {
    void* held[5];
    // Five buffers held at once fill the thread's cache, with sizes rising from 100 to 500.
    for (int i = 0; i < 5; ++i) held[i] = zeb_serv_thread_buffer_alloc(100 * (i + 1), 64);
    // Made after the five allocations, so the spy sees the sixth request alone.
    AllocSpy spy;
    char* sixth = (char*)zeb_serv_thread_buffer_alloc(100, 64);
    ASSERT_NE(sixth, nullptr);
    EXPECT_EQ(spy.last_size(), 100u + 64 + 16);
    EXPECT_EQ(header_word(sixth, 0), (uint64_t)(uintptr_t)spy.last_raw());
    zeb_serv_thread_buffer_free(sixth);
    // A header block returns to the allocator at once, whereas a cached buffer would stay in its
    // entry.
    ASSERT_EQ(spy.freed().size(), 1u);
    EXPECT_EQ(spy.freed()[0], spy.last_raw());
    for (void* p : held) zeb_serv_thread_buffer_free(p);
    // The five entries are free again and serve without the allocator.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(zeb_serv_thread_buffer_alloc(100 * (i + 1), 64), held[i]);
    // Asked for again in rising order, each size finds its old entry, so the sixth block's malloc
    // remains the only one.
    EXPECT_EQ(spy.mallocs(), 1);
    for (void* p : held) zeb_serv_thread_buffer_free(p);
  });
}

TEST(ThreadBuffers, SmallerEntryIsReplacedLargerOneReused) {
  on_new_thread([] {
    AllocSpy spy;
    void* small[5];
    for (void*& p : small) p = zeb_serv_thread_buffer_alloc(100, 64);
    // Entries 0..4, after the record where the thread made one.
    const std::vector<void*> raws = spy.raws();
    for (void* p : small) zeb_serv_thread_buffer_free(p);
    ASSERT_GE(raws.size(), 5u);
    // Counting from the end skips a record allocated ahead of the areas, so areas[0] is the first
    // entry either way.
    const std::vector<void*> areas(raws.end() - 5, raws.end());
    // None of the free 100-byte entries can hold 1000 bytes. The first gives up its area and gets
    // a new one of 1000 + 64, while the other four stay as they are.
    void* big = zeb_serv_thread_buffer_alloc(1000, 64);
    ASSERT_NE(big, nullptr);
    ASSERT_EQ(spy.freed().size(), 1u);
    EXPECT_EQ(spy.freed()[0], areas[0]);
    EXPECT_EQ(spy.last_size(), 1000u + 64);
    zeb_serv_thread_buffer_free(big);
    // A request that fits the replaced entry takes it as it is.
    const int mallocs = spy.mallocs();
    EXPECT_EQ(zeb_serv_thread_buffer_alloc(500, 64), big);
    EXPECT_EQ(spy.mallocs(), mallocs);
    EXPECT_EQ(spy.freed().size(), 1u);
    zeb_serv_thread_buffer_free(big);
  });
}

TEST(ThreadBuffers, LargestCachedRequest) {
  on_new_thread([] {
    AllocSpy spy;
    // 0x8000000 bytes, 128 MiB, is the largest request the cache takes. One byte more gets a
    // header block, seen by the extra 16 bytes in its size.
    void* at_limit = zeb_serv_thread_buffer_alloc(0x8000000, 64);
    ASSERT_NE(at_limit, nullptr);
    EXPECT_EQ(spy.last_size(), 0x8000000u + 64);
    void* above = zeb_serv_thread_buffer_alloc(0x8000001, 64);
    ASSERT_NE(above, nullptr);
    EXPECT_EQ(spy.last_size(), 0x8000001u + 64 + 16);
    zeb_serv_thread_buffer_free(above);
    zeb_serv_thread_buffer_free(at_limit);
    // Only the larger buffer reached the allocator; the one at the limit stays cached after it is
    // given back.
    ASSERT_EQ(spy.freed().size(), 1u);
    EXPECT_EQ(spy.freed()[0], spy.last_raw());
  });
}

TEST(ThreadBuffers, FailedNewEntryIsNotKept) {
  on_new_thread([] {
    AllocSpy spy;
    void* first = zeb_serv_thread_buffer_alloc(100, 64);
    // The failure hits the area of a second entry. If that entry still counted as taken, the last
    // of the four requests below would find the cache full and ask for 300 + 64 + 16 bytes.
    spy.fail_malloc(1);
    EXPECT_EQ(zeb_serv_thread_buffer_alloc(200, 64), nullptr);
    // Four more entries still fit in the record: none is a header block.
    void* more[4];
    for (void*& p : more) {
      p = zeb_serv_thread_buffer_alloc(300, 64);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(spy.last_size(), 300u + 64);
    }
    for (void* p : more) zeb_serv_thread_buffer_free(p);
    zeb_serv_thread_buffer_free(first);
    EXPECT_EQ(spy.frees(), 0);
  });
}

TEST(ThreadBuffers, AnotherThreadGivesBack) {
  on_new_thread([] {
    AllocSpy spy;
    void* buf = zeb_serv_thread_buffer_alloc(4096, 256);
    // Together with buf these fill the five entries, so the sixth buffer is a header block and
    // both kinds are given back by another thread.
    void* held[4];
    for (void*& p : held) p = zeb_serv_thread_buffer_alloc(64, 64);
    char* sixth = (char*)zeb_serv_thread_buffer_alloc(64, 64);
    on_new_thread([&] {
      ((char*)buf)[0] = 7;
      zeb_serv_thread_buffer_free(buf);
      zeb_serv_thread_buffer_free(sixth);
    });
    ASSERT_EQ(spy.freed().size(), 1u);  // the header block, not the cached buffer
    const int mallocs = spy.mallocs();
    // The buffer went back to its owner's entry, not to the thread that freed it, so the owner
    // gets the same area without a malloc. Its contents survive too, since reuse does not clear
    // them.
    EXPECT_EQ(zeb_serv_thread_buffer_alloc(4096, 256), buf);
    EXPECT_EQ(((char*)buf)[0], 7);
    EXPECT_EQ(spy.mallocs(), mallocs);
  });
}

// A thread that ends gives its free areas to the allocator; one that another
// thread still uses goes when that thread gives it back; and the next thread
// that asks takes the record over instead of making one.
TEST(ThreadBuffers, AnEndedThreadsAreasAndRecordGoBack) {
  int64_t records;
  uint64_t bytes;
  // The totals are process-wide and may include what other threads left, so the test compares
  // against this starting point and not against zero.
  zeb_serv_thread_buffers_held(&records, &bytes);
  AllocSpy spy;
  void* free_area = nullptr;
  void* lent = nullptr;
  on_new_thread([&] {
    void* p = zeb_serv_thread_buffer_alloc(1000, 64);
    // Read straight after the allocation, because the next request changes what last_raw answers.
    free_area = spy.last_raw();
    lent = zeb_serv_thread_buffer_alloc(2000, 64);
    zeb_serv_thread_buffer_free(p);
  });
  // The free of p left its area in the cache, so this single free came from the thread's end. The
  // other area is still lent and must not go yet.
  ASSERT_EQ(spy.freed().size(), 1u);
  EXPECT_EQ(spy.freed()[0], free_area);
  int64_t records_now;
  uint64_t bytes_now;
  zeb_serv_thread_buffers_held(&records_now, &bytes_now);
  EXPECT_EQ(records_now, records);
  // The count covers the whole area, alignment included: 2000 + 64 bytes are still held for the
  // lent buffer.
  EXPECT_EQ(bytes_now, bytes + 2000 + 64);
  // The owner is gone, so there is no cache to return to and the area goes straight to the
  // allocator.
  zeb_serv_thread_buffer_free(lent);
  EXPECT_EQ(spy.freed().size(), 2u);
  zeb_serv_thread_buffers_held(&records_now, &bytes_now);
  EXPECT_EQ(bytes_now, bytes);
  on_new_thread([&] {
    const int mallocs = spy.mallocs();
    zeb_serv_thread_buffer_free(zeb_serv_thread_buffer_alloc(100, 64));
    EXPECT_EQ(spy.mallocs(), mallocs + 1) << "the area alone";
    EXPECT_EQ(spy.last_size(), 100u + 64);
  });
  zeb_serv_thread_buffers_held(&records_now, &bytes_now);
  EXPECT_EQ(records_now, records);
  EXPECT_EQ(bytes_now, bytes);
}

TEST(ThreadBuffers, ForkedChildGetsARecordOfItsOwn) {
  // The parent's record is full; the child's thread has another identifier
  // and must not take the parent's record for its own.
  on_new_thread([] {
    void* held[5];
    for (void*& p : held) p = zeb_serv_thread_buffer_alloc(64, 64);
    const zeb_test::ChildResult r = zeb_test::run_in_child([] {
      AllocSpy spy;
      // A size of 64 + 64 shows a cached area in a record with room. Had the child used the
      // parent's full record, it would have received a header block of 64 + 64 + 16 bytes.
      void* p = zeb_serv_thread_buffer_alloc(64, 64);
      return p && spy.last_size() == 64u + 64 ? 0 : 1;
    });
    EXPECT_EQ(r.exit_code, 0);
    for (void* p : held) zeb_serv_thread_buffer_free(p);
  });
}

}  // namespace
