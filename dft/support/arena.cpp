// The workspace arena: cursor arithmetic, chains and pointer tables.
#include "dft/support/arena.h"

#include <stdint.h>

#include "service/memory_align.h"

namespace {

// A chain header: four words, rounded up to the chain's alignment.
uint64_t header_bytes(uint64_t alignment) { return (alignment + 31) & ~(alignment - 1); }

}  // namespace

// The arena only records the range as integers, so the block stays its owner's to free; first +
// bytes must not wrap.
extern "C" void zeb_dft_arena_init(zeb_dft_arena* arena, void* first, uint64_t bytes) {
  arena->cursor = (uint64_t)(uintptr_t)first;
  arena->end = arena->cursor + bytes;
}

// Comparing n with the space left, rather than cursor + n with the end, keeps a huge n from
// wrapping. Nothing is rounded here: a piece is only as aligned as the cursor, so callers pass
// sizes already rounded up.
extern "C" void* zeb_dft_arena_take(zeb_dft_arena* arena, uint64_t n) {
  // A full or overdrawn arena never runs past its end, however large n is.
  if (arena->cursor > arena->end || n > arena->end - arena->cursor) return nullptr;
  void* piece = (void*)(uintptr_t)arena->cursor;
  arena->cursor += n;
  return piece;
}

// n must equal the size that was taken, rounding included. After takes of 64 and 32 bytes from
// offset 0, giving the 64 first leaves the cursor at 32, so a new take of 64 would overlap the
// second piece, still in use at 64 to 96. Finish a group of gives before taking again.
extern "C" void zeb_dft_arena_give(zeb_dft_arena* arena, void*, uint64_t n) { arena->cursor -= n; }

extern "C" zeb_dft_arena_chain* zeb_dft_arena_chain_init(zeb_dft_arena_chain* node, zeb_dft_arena* arena,
                                                         uint64_t alignment) {
  *node = {nullptr, nullptr, arena, alignment};
  return node;
}

// Walks to the tail on every call, so the cost grows with the chain. On failure the object's own
// bytes stay taken and remain the caller's to give back.
extern "C" void* zeb_dft_arena_chain_append(zeb_dft_arena_chain* head, void* object) {
  zeb_dft_arena_chain* last = head;
  while (last->next) last = last->next;
  if (!last->object) {  // a fresh chain keeps its first object in the head
    last->object = object;
    return object;
  }
  // With alignment 64 a header takes (64 + 31) & ~63 = 64 bytes; with 16 it takes 32. This keeps
  // the cursor aligned for the next piece.
  auto* node = (zeb_dft_arena_chain*)zeb_dft_arena_take(head->cursor, header_bytes(head->alignment));
  if (!node) return nullptr;
  *node = {object, nullptr, head->cursor, head->alignment};
  // Linked only once the node is filled in, so a failed take leaves the chain as it was.
  last->next = node;
  return object;
}

extern "C" void zeb_dft_arena_chain_release_all(zeb_dft_arena_chain* head) {
  for (zeb_dft_arena_chain* node = head; node; node = node->next) {
    // A chain that never received an object has a null here and no class record to read.
    if (!node->object) continue;
    const zeb_dft_arena_class* cls = *(const zeb_dft_arena_class* const*)node->object;
    cls->destroy(node->object);
    // The size is read after destroy, which leaves the class pointer intact.
    const int64_t size = cls->size;
    // Must match what was taken for the object: a class size of 100 at alignment 64 gives back 128
    // bytes. Objects stay recorded in their nodes, so a second call would destroy them again.
    zeb_dft_arena_give(node->cursor, node->object, zeb_serv_round_up<uint64_t>((uint64_t)size, node->alignment));
  }
}

// The links are kept, so call this once per chain; a second call would move the cursor back again
// for the same headers.
extern "C" void zeb_dft_arena_chain_release_headers(zeb_dft_arena_chain* head) {
  for (zeb_dft_arena_chain* node = head->next; node; node = node->next)
    zeb_dft_arena_give(head->cursor, node, header_bytes(head->alignment));
}

// n counts headers, not objects: the head holds the first object, so three objects need two
// headers, 128 bytes at alignment 64.
extern "C" uint64_t zeb_dft_arena_chain_bytes(uint64_t n, uint64_t alignment) {
  return n * header_bytes(alignment);
}

extern "C" zeb_dft_arena_table* zeb_dft_arena_table_init(zeb_dft_arena_table* table, zeb_dft_arena* arena,
                                                         uint64_t alignment) {
  *table = {nullptr, arena, alignment, 0};
  return table;
}

extern "C" int32_t zeb_dft_arena_table_take(zeb_dft_arena_table* table, int64_t n) {
  // The bound keeps 8n plus the rounding from wrapping to a small size, and the count test keeps
  // an earlier reservation from being overwritten and lost.
  if (table->count != 0 || n < 0 || (uint64_t)n > (UINT64_MAX - table->alignment) / 8) return 7;
  void* entries = zeb_dft_arena_take(table->cursor, zeb_serv_round_up<uint64_t>(8 * (uint64_t)n, table->alignment));
  if (!entries) return 7;
  table->entries = (void**)entries;
  // Set only after the take succeeded. With n = 0 the count stays 0, so the table still reads as
  // empty and can be taken again.
  table->count = n;
  return 0;
}

extern "C" void zeb_dft_arena_table_release(zeb_dft_arena_table* table) {
  if (table->count <= 0) return;
  zeb_dft_arena_give(table->cursor, table->entries, zeb_serv_round_up<uint64_t>(8 * (uint64_t)table->count, table->alignment));
  // Makes a repeated release harmless and lets the table be reserved anew.
  table->count = 0;
}

// Rounds as the take does, so a block can be sized in advance: 9 entries at alignment 64 are 72
// bytes, rounded to 128.
extern "C" uint64_t zeb_dft_arena_table_bytes(uint64_t n, uint64_t alignment) {
  return zeb_serv_round_up<uint64_t>(8 * n, alignment);
}
