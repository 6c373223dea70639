// The workspace arena: cursor arithmetic, the block's end, chains released
// through their class records and tables reserved once.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dft/support/arena.h"

namespace {

// Exercises a bump allocator that serves memory from one caller-owned block by moving a cursor up
// on a take and back down by a byte count on a give. The fixture owns the block, so pointers taken
// from it are valid only while the fixture lives. Tests save the cursor as a start mark and
// measure effects as distances from it. Tables and chains sit on top of the same cursor, so their
// releases are checked by the bytes they return.
struct Arena {
  explicit Arena(size_t bytes) : block(bytes / 8 + 1) { zeb_dft_arena_init(&arena, block.data(), bytes); }
  uint64_t used() const { return arena.cursor - (uint64_t)(uintptr_t)block.data(); }
  std::vector<uint64_t> block;
  zeb_dft_arena arena;
};

TEST(Arena, TakeAndGiveMoveTheCursor) {
  Arena a(4096);
  const uint64_t start = a.arena.cursor;
  EXPECT_EQ((uint64_t)(uintptr_t)zeb_dft_arena_take(&a.arena, 0), start);
  EXPECT_EQ(a.arena.cursor, start);
  void* piece = zeb_dft_arena_take(&a.arena, 100);
  EXPECT_EQ((uint64_t)(uintptr_t)piece, start);
  EXPECT_EQ((uint64_t)(uintptr_t)zeb_dft_arena_take(&a.arena, 28), start + 100) << "no rounding";
  // A give works by size: the null pointer here still returns the 28 bytes, and the 100 that
  // follow bring the cursor back to start.
  zeb_dft_arena_give(&a.arena, nullptr, 28);
  zeb_dft_arena_give(&a.arena, piece, 100);
  EXPECT_EQ(a.arena.cursor, start);
}

TEST(Arena, TakesStopAtTheEndOfTheBlock) {
  Arena a(512);
  const uint64_t start = a.arena.cursor;
  EXPECT_NE(zeb_dft_arena_take(&a.arena, 500), nullptr);
  // 12 bytes are left after the first 500, so 13 must fail and leave the cursor where it was.
  EXPECT_EQ(zeb_dft_arena_take(&a.arena, 13), nullptr);
  EXPECT_EQ(zeb_dft_arena_take(&a.arena, UINT64_MAX), nullptr) << "no wrap-around";
  EXPECT_EQ(a.arena.cursor, start + 500);
  EXPECT_NE(zeb_dft_arena_take(&a.arena, 12), nullptr) << "the last byte is the block's";
  EXPECT_EQ(a.arena.cursor, a.arena.end);

  zeb_dft_arena_table table;
  zeb_dft_arena_table_init(&table, &a.arena, 256);
  // One entry needs a rounded 256 bytes and none are left, so the take reports 7 and the table
  // stays empty.
  EXPECT_EQ(zeb_dft_arena_table_take(&table, 1), 7);
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(a.arena.cursor, a.arena.end);
}

TEST(Arena, ByteCountsRoundToTheAlignment) {
  const struct {
    uint64_t alignment, header;
  } headers[] = {{256, 256}, {16, 32}, {64, 64}, {32, 32}};
  for (const auto& h : headers) {
    // A header rounds up to the alignment on its own before the count multiplies it: three at
    // alignment 16 take 3 * 32 = 96 bytes.
    EXPECT_EQ(zeb_dft_arena_chain_bytes(1, h.alignment), h.header) << h.alignment;
    EXPECT_EQ(zeb_dft_arena_chain_bytes(3, h.alignment), 3 * h.header) << h.alignment;
  }
  EXPECT_EQ(zeb_dft_arena_table_bytes(32, 256), 256u);
  // 33 pointers of 8 bytes are 264, which passes 256 and so rounds to 512.
  EXPECT_EQ(zeb_dft_arena_table_bytes(33, 256), 512u);
  EXPECT_EQ(zeb_dft_arena_table_bytes(0, 256), 0u);
  EXPECT_EQ(zeb_dft_arena_table_bytes(3, 16), 32u);
}

TEST(Arena, TablesAreReservedOnce) {
  Arena a(4096);
  const uint64_t start = a.arena.cursor;
  zeb_dft_arena_table table;
  EXPECT_EQ(zeb_dft_arena_table_init(&table, &a.arena, 256), &table);
  EXPECT_EQ(table.count, 0);
  // Taking zero entries succeeds without reserving the table, which is why the take of 33 below is
  // still accepted.
  EXPECT_EQ(zeb_dft_arena_table_take(&table, 0), 0);
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(a.arena.cursor, start);

  EXPECT_EQ(zeb_dft_arena_table_take(&table, 33), 0);
  EXPECT_EQ((uint64_t)(uintptr_t)table.entries, start);
  EXPECT_EQ(a.arena.cursor, start + 512);
  void** entries = table.entries;
  EXPECT_EQ(zeb_dft_arena_table_take(&table, 2), 7) << "a second take";
  EXPECT_EQ(table.entries, entries);
  EXPECT_EQ(table.count, 33);
  EXPECT_EQ(a.arena.cursor, start + 512);
  EXPECT_EQ(zeb_dft_arena_table_take(&table, -1), 7);

  // The bytes to return follow from the count: 33 entries give back 512, and the count of 0 left
  // behind makes a repeated release harmless.
  zeb_dft_arena_table_release(&table);
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(table.entries, entries) << "kept";
  EXPECT_EQ(a.arena.cursor, start);
  zeb_dft_arena_table_release(&table);
  EXPECT_EQ(a.arena.cursor, start) << "an empty table gives nothing back";
  EXPECT_EQ(zeb_dft_arena_table_take(&table, 4), 0) << "a released table takes again";
}

// Objects of two classes: one whose destroy gives back a table it took after
// the object, one whose destroy does nothing.
struct Object {
  // The class pointer comes first because a chain receives bare object pointers and has to find
  // the class record through them.
  const zeb_dft_arena_class* cls;
  zeb_dft_arena* arena;
  int* destroyed;
};
void give_own_table(void* p) {
  Object* o = (Object*)p;
  zeb_dft_arena_give(o->arena, nullptr, 64);
  *o->destroyed += 1;
}
void do_nothing(void*) {}
const zeb_dft_arena_class kWithTable = {(int32_t)sizeof(Object), give_own_table};
const zeb_dft_arena_class kPlain = {40, do_nothing};

TEST(Arena, ChainsGiveBackObjectsAndHeaders) {
  Arena a(1 << 16);
  zeb_dft_arena_chain head;
  EXPECT_EQ(zeb_dft_arena_chain_init(&head, &a.arena, 256), &head);
  const uint64_t start = a.arena.cursor;
  int destroyed = 0;
  Object* objects[3];
  for (int i = 0; i < 3; ++i) {
    objects[i] = (Object*)zeb_dft_arena_take(&a.arena, 256);
    *objects[i] = {i == 1 ? &kPlain : &kWithTable, &a.arena, &destroyed};
    // Objects, tables and headers interleave in the block; release has to return the right sum of
    // bytes, whatever their order.
    if (i != 1) zeb_dft_arena_take(&a.arena, 64);
    EXPECT_EQ(zeb_dft_arena_chain_append(&head, objects[i]), objects[i]);
  }
  EXPECT_EQ(head.object, objects[0]) << "a fresh chain keeps its first object in the head";
  ASSERT_NE(head.next, nullptr);
  ASSERT_NE(head.next->next, nullptr);
  EXPECT_EQ(head.next->next->next, nullptr);
  EXPECT_EQ(head.next->object, objects[1]);
  EXPECT_EQ(head.next->cursor, &a.arena);
  EXPECT_EQ(head.next->alignment, 256u);
  EXPECT_EQ(a.arena.cursor, start + 3 * 256 + 2 * 64 + 2 * 256) << "objects, their tables, two headers";

  // This returns 2 * (64 + 256) + 256 = 896 of 1408 bytes. The cursor then sits at start + 512,
  // below the header at start + 576, so a take before the headers are released could hand out
  // memory a header still occupies.
  zeb_dft_arena_chain_release_all(&head);
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(a.arena.cursor, start + 2 * 256) << "the plain object's 40 bytes are given back as 256";
  EXPECT_EQ(head.object, objects[0]) << "nodes stay as they were";
  zeb_dft_arena_chain_release_headers(&head);
  EXPECT_EQ(a.arena.cursor, start);
  zeb_dft_arena_chain_release_all(nullptr);
}

TEST(Arena, ChainAppendFailsWhenNoHeaderFits) {
  Arena a(256);
  zeb_dft_arena_chain head;
  zeb_dft_arena_chain_init(&head, &a.arena, 256);
  Object first{&kPlain, &a.arena, nullptr}, second = first;
  EXPECT_EQ(zeb_dft_arena_chain_append(&head, &first), &first);
  // The first append used the caller's head and took nothing; this one byte leaves 255, one short
  // of a 256-byte header.
  zeb_dft_arena_take(&a.arena, 1);
  EXPECT_EQ(zeb_dft_arena_chain_append(&head, &second), nullptr);
  EXPECT_EQ(head.next, nullptr);
}

}  // namespace
