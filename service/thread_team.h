/* The threads that run the members of the threading layer's teams: the
 * library's own helpers, never the OpenMP runtime's.  Each thread that
 * asks for a team keeps helper threads of its own, started on its first
 * team and ended when it ends (by its exit call, or, where that never runs,
 * by the helpers themselves once they see it gone).  A call offers members
 * 1 to team - 1 to the helpers and runs member 0 itself; then it runs every
 * member no helper has taken yet and waits only for those a helper has.  A
 * helper that lost its processor to another process thus holds up no call
 * whose members do not wait for one another, and an idle helper sleeps
 * after a short spin instead of burning the time slice it will need.  A
 * helper that cannot be started leaves the team smaller, down to the
 * caller alone. */
#ifndef ZEB_SERVICE_THREAD_TEAM_H
#define ZEB_SERVICE_THREAD_TEAM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*zeb_serv_member_fn)(void* job, int64_t ithr, int64_t nthr);

/* Runs member(job, h, nthr) once for every h below nthr and returns when
 * all have returned.  nthr is `team`, or fewer when helpers cannot be
 * started; 1 (on the calling thread) for a team below 2, inside a team
 * already, or inside an OpenMP region that may not fork again. */
void zeb_serv_team_run(int64_t team, zeb_serv_member_fn member, void* job);
/* The same on the processor budget of the process, for members that never
 * wait for one another (or only for units of work any member may take):
 * nthr is always `team`, and the budget (the library's callers and their
 * helpers, at most the processors) bounds only how many of the members
 * helpers run, the caller running the others, so that the members' shares
 * follow the team alone. */
void zeb_serv_team_run_whole(int64_t team, zeb_serv_member_fn member, void* job);
/* Whether the calling thread runs a member of a team of two or more. */
int32_t zeb_serv_in_team(void);
/* When set, called with (ithr, nthr) as each member of a team of two or
 * more starts: tests count the members that run. */
extern void (*zeb_serv_team_watch)(int64_t ithr, int64_t nthr);
/* When set, called as a team takes helpers from the processor budget with
 * the callers and helpers the budget then counts and the processors it
 * holds them to: tests check that the library never runs more. */
extern void (*zeb_serv_team_budget_watch)(int64_t busy, int64_t processors);
/* The number of the member the calling thread runs; 0 outside a team. */
int64_t zeb_serv_team_member(void);
/* Waits until every member of the calling thread's team (of
 * zeb_serv_team_run) has come here as often as this one; at once outside
 * such a team of two or more, and in a whole team, whose members never
 * meet and may run one after another on the caller. */
void zeb_serv_team_barrier(void);

#ifdef __cplusplus
}
#endif

#endif
