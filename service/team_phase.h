/* A phase of a team's work cut in units and dealt before the team starts:
 * member t owns an equal contiguous run of the units, takes its own front
 * to back, then the others' from their backs, one at a time, and the phase
 * ends when its units are done, not when every member has arrived.  A
 * member that starts late, or loses its processor to another process,
 * finds its units taken by the others and holds up only the unit it is in;
 * which member computes a unit changes none of its values. */
#ifndef ZEB_SERVICE_TEAM_PHASE_H
#define ZEB_SERVICE_TEAM_PHASE_H

#include <stdint.h>

#include "service/thread_wait.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One member's run, first << 32 | end, in a cache line of its own (the
 * runs are laid out on 64 bytes). */
typedef struct zeb_serv_team_phase_run {
  uint64_t range;
  uint64_t pad[7];
} zeb_serv_team_phase_run;

typedef struct zeb_serv_team_phase {
  zeb_serv_team_phase_run* runs; /* one per member the units were dealt to */
  int64_t team;
  int64_t units;
  zeb_serv_wait_count* done; /* the units done */
} zeb_serv_team_phase;

/* The bytes of `phases` phases of a team of `team`: their runs and counts,
 * for zeb_serv_team_phases_deal to lay out on 64 bytes. */
int64_t zeb_serv_team_phases_bytes(int64_t phases, int64_t team);
/* Lays out phases[0 .. count) in `area` (zeb_serv_team_phases_bytes of
 * them, on 64 bytes) and deals units[k] to the team for phase k.  Units
 * below 2^32. */
void zeb_serv_team_phases_deal(zeb_serv_team_phase* phases, int64_t count, const int64_t* units, int64_t team,
                               void* area);
/* The same with the runs of phase k made of whole groups of groups[k]
 * units (units[k] a multiple of it): member t's run then covers the same
 * groups in every phase whose groups are alike, such as the units that
 * read what its units of an earlier phase wrote. */
void zeb_serv_team_phases_deal_grouped(zeb_serv_team_phase* phases, int64_t count, const int64_t* units,
                                       const int64_t* groups, int64_t team, void* area);
/* The next unit for member t (its own, else another's): 1 and *unit, or 0
 * once every unit of the phase is taken. */
int32_t zeb_serv_team_phase_take(const zeb_serv_team_phase* ph, int64_t t, int64_t* unit);
/* Counts a unit done: what its taker wrote is seen by whoever then awaits
 * the phase. */
void zeb_serv_team_phase_finish(const zeb_serv_team_phase* ph);
/* Returns once every unit of the phase is done. */
void zeb_serv_team_phase_await(const zeb_serv_team_phase* ph);

#ifdef __cplusplus
}
#endif

#endif
