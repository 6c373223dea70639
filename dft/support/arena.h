/* The workspace arena: a bump allocator inside one block that its owner
 * allocated and sized in advance.  A take hands out the cursor and advances
 * it, a give moves it back; gives are plain subtractions, so pieces may be
 * given back in any order as long as every take is matched.  On top of the
 * cursor: chains (linked lists of arena objects released through their class
 * records) and pointer tables (8-byte entries in arena memory).  One thread
 * uses an arena at a time; nothing is locked. */
#ifndef ZEB_DFT_SUPPORT_ARENA_H
#define ZEB_DFT_SUPPORT_ARENA_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The cursor (next free byte) and the end of the block.  A take that would
 * pass the end fails and moves nothing. */
typedef struct zeb_dft_arena {
  uint64_t cursor;
  uint64_t end;
} zeb_dft_arena;

/* How an arena object begins: its first word points to its class record,
 * whose first 32-bit word is the object's size in bytes and whose second
 * 8-byte slot gives back what the object took after it was itself taken
 * (the engine's node classes start this way). */
typedef struct zeb_dft_arena_class {
  int32_t size;
  void (*destroy)(void* object);
} zeb_dft_arena_class;

/* A node of a chain.  The head is a record its owner places; later nodes are
 * headers taken from the head's arena. */
typedef struct zeb_dft_arena_chain {
  void* object; /* null while the chain is empty */
  struct zeb_dft_arena_chain* next;
  zeb_dft_arena* cursor;
  uint64_t alignment; /* a power of two */
} zeb_dft_arena_chain;

/* A table of n 8-byte entries, reserved once. */
typedef struct zeb_dft_arena_table {
  void** entries; /* meaningful while count > 0 */
  zeb_dft_arena* cursor;
  uint64_t alignment; /* a power of two */
  int64_t count;      /* 0: nothing reserved */
} zeb_dft_arena_table;

/* The arena over bytes [first, first + bytes). */
void zeb_dft_arena_init(zeb_dft_arena* arena, void* first, uint64_t bytes);

/* The cursor, which then advances by n bytes (no rounding); null, with the
 * cursor unchanged, when fewer than n bytes are left. */
void* zeb_dft_arena_take(zeb_dft_arena* arena, uint64_t n);
/* Moves the cursor back by n bytes; the piece is not looked at. */
void zeb_dft_arena_give(zeb_dft_arena* arena, void* piece, uint64_t n);

/* node = {null, null, arena, alignment}; returns node. */
zeb_dft_arena_chain* zeb_dft_arena_chain_init(zeb_dft_arena_chain* node, zeb_dft_arena* arena,
                                              uint64_t alignment);
/* Appends object: into the head of an empty chain, else into a new header
 * taken from the head's arena.  Returns object; null when no header could
 * be taken (the chain is then unchanged). */
void* zeb_dft_arena_chain_append(zeb_dft_arena_chain* head, void* object);
/* Destroys every object of the chain in append order and gives back its
 * class size rounded up to the chain's alignment; the nodes stay as they
 * are.  A null head does nothing. */
void zeb_dft_arena_chain_release_all(zeb_dft_arena_chain* head);
/* Gives back one header for every node after the head. */
void zeb_dft_arena_chain_release_headers(zeb_dft_arena_chain* head);
/* Arena bytes of n chain headers at the alignment. */
uint64_t zeb_dft_arena_chain_bytes(uint64_t n, uint64_t alignment);

/* table = {null, arena, alignment, 0}; returns table. */
zeb_dft_arena_table* zeb_dft_arena_table_init(zeb_dft_arena_table* table, zeb_dft_arena* arena,
                                              uint64_t alignment);
/* Reserves n entries (8n bytes rounded up to the alignment): 0.  7, with
 * nothing changed, when the table holds entries already, n is negative or
 * the arena has not the room. */
int32_t zeb_dft_arena_table_take(zeb_dft_arena_table* table, int64_t n);
/* Gives the entries back and empties the table; an empty one is left alone.
 * The entries pointer is kept. */
void zeb_dft_arena_table_release(zeb_dft_arena_table* table);
/* Arena bytes of a table of n entries at the alignment. */
uint64_t zeb_dft_arena_table_bytes(uint64_t n, uint64_t alignment);

#ifdef __cplusplus
}
#endif

#endif
