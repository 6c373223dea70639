/* One parallel region of a driver, through the threading layer: body(h, n)
 * runs for each member h of the team the commit planned, n that team (the
 * members the processors leave run the others' members too).  A failing
 * member's status is kept (one of them when several fail) while the others
 * finish their shares; the join is the only synchronization. */
#ifndef ZEB_DFT_PARALLEL_PAR_REGION_H
#define ZEB_DFT_PARALLEL_PAR_REGION_H

#include <stdint.h>

#include <atomic>

#include "dft/parallel/par_handout.h"
#include "dft/parallel/par_split.h"
#include "dfti/descriptor.h"
#include "service/service.h"
#include "service/team_service.h"
#include "service/team_slices.h"

/* Bytes of one member's thread buffers in a call of the complex drivers,
 * which hold at most two at once, each on its alignment: a rank-1 batch one
 * line, or a block of eight where it goes in blocks (unit distances); two
 * dimensions a slab or row buffer and a block of eight columns (or the
 * columns' two block buffers); more dimensions a block of eight lines of
 * the longest dimension and one of eight columns.  Page multiples. */
inline int64_t zeb_par_member_bytes(const dfti_descriptor* d, bool in_place) {
  const int64_t page = 4096, n0 = d->length;
  if (d->normalised_rank == 1) {
    const bool blocks = d->input_distance == 1 && (in_place || d->output_distance == 1);
    return ((blocks ? 128 : 16) * n0 + 2 * page - 1) / page * page;
  }
  int64_t columns = 0;
  for (const dfti_descriptor* q = d->next; q; q = q->next) columns = q->length > columns ? q->length : columns;
  const int64_t longest = n0 > columns ? n0 : columns;
  const int64_t need = d->normalised_rank == 2 ? 16 * n0 + 256 * columns : 128 * (longest + columns);
  return (need + 3 * page - 1) / page * page;
}

/* With lent (the slices a driver took for its members before its first
 * region, service/team_slices.h), member h lends itself slice h while its
 * body runs. */
template <class Body> int32_t zeb_par_region(int64_t team, const Body& body, const zeb_serv_slices* lent = nullptr) {
  struct Shared {
    const Body* body;
    const zeb_serv_slices* lent;
    std::atomic<int32_t> status;
  } shared{&body, lent, {0}};
  zeb_serv_run_planned(
      team,
      [](int64_t h, int64_t n, void* arg) -> int64_t {
        Shared* s = static_cast<Shared*>(arg);
        const int32_t st = zeb_serv_with_slice(s->lent, h, [&] { return (*s->body)(h, n); });
        if (st != 0) s->status.store(st, std::memory_order_relaxed);
        return 0;
      },
      &shared);
  return shared.status.load(std::memory_order_relaxed);
}

/* Thread h's slice of the descriptor's workspace.  No team exceeds the
 * committed thread count, so every thread number has one. */
inline void* zeb_par_work_of(const dfti_descriptor* d, int64_t h) {
  return d->workspace ? static_cast<char*>(d->workspace) + h * d->plan.thread_work_size : nullptr;
}

/* The team a driver asks for: the one its commit planned. */
inline int64_t zeb_par_team(const dfti_descriptor* d) { return d->plan.team.count; }

/* The region over a batch: share(start, count, work) for pieces of the
 * descriptor's transforms on a team of zeb_par_team threads, each member
 * starting on its block share (zeb_par_split_batch, under the footprint
 * flag) and taking the others' last pieces once done (par_handout.h); no
 * region when that is one thread.  *left receives what the split leaves to
 * the caller (the whole batch without a region).  The region's status. */
template <class Share>
int32_t zeb_par_batch_region(const dfti_descriptor* d, const Share& share, zeb_par_share* left,
                             const zeb_serv_slices* lent = nullptr) {
  const int64_t f = d->transform_count, team = zeb_par_team(d);
  const bool large = (d->flags & ZEB_DFT_FLAG_LARGE_FOOTPRINT) != 0;
  *left = {0, f};
  if (team <= 1) return 0;
  // Every run is set before the team starts, so that no member finds
  // another's run empty for not having started yet.
  zeb_par_run runs[kZebParHandoutMembers] = {};
  const int64_t members = team < kZebParHandoutMembers ? team : kZebParHandoutMembers;
  const auto share_of = [&](int64_t j) { return zeb_par_split_batch(f, team, j, large).share; };
  for (int64_t j = 0; j < members; ++j) zeb_par_handout_start(runs, j, share_of(j));
  std::atomic<int32_t> failed{0};
  return zeb_par_region(
      team,
      [&](int64_t h, int64_t) -> int32_t {
        const zeb_par_batch_split s = zeb_par_split_batch(f, team, h, large);
        if (h == 0) *left = s.leftover;
        void* work = zeb_par_work_of(d, h);
        if (h >= members) return s.share.count == 0 ? 0 : share(s.share.start, s.share.count, work);
        // A failing member stops the team's taking: the others finish their pieces only.
        int32_t st = 0;
        for (zeb_par_share p; st == 0 && failed.load(std::memory_order_relaxed) == 0 &&
                              zeb_par_handout_take(runs, members, h, share_of, &p);)
          if ((st = share(p.start, p.count, work)) != 0) failed.store(1, std::memory_order_relaxed);
        return st;
      },
      lent);
}

#endif
