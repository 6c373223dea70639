// The block of a team's slices, taken as one thread buffer.
#include "service/team_slices.h"

#include "service/service.h"

// A non-positive argument or an overflowing product returns with block null, the one sign of
// failure; 8192 bytes for 4 members become a single request of 32768.
extern "C" zeb_serv_slices zeb_serv_slices_take(int64_t bytes, int64_t members) {
  zeb_serv_slices s{nullptr, bytes, members};
  int64_t total;
  if (bytes <= 0 || members <= 0 || __builtin_mul_overflow(bytes, members, &total)) return s;
  s.block = static_cast<char*>(zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(total), 4096));
  return s;
}

extern "C" void zeb_serv_slices_give_back(zeb_serv_slices* s) {
  zeb_serv_thread_buffer_free(s->block);
  s->block = nullptr;
}

// Each return of 1 needs one unlend on the same thread; 0 needs none.
extern "C" int zeb_serv_slice_lend(const zeb_serv_slices* s, int64_t h) {
  if (!s || !s->block || h < 0 || h >= s->members) return 0;
  zeb_serv_thread_buffer_lend(s->block + h * s->bytes, static_cast<uint64_t>(s->bytes));
  return 1;
}
