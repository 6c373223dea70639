/* The team service: which team a transform commits, and how many of its
 * members run when a compute starts.  At commit a driver asks for the team
 * of (kind, length, placement, asked count); the answer knows the
 * processors the process's teams may run on (the CPU set, or the OpenMP
 * runtime's places), the caller's OpenMP state and, for the kinds that
 * have one, the measured rule of where a team is faster than the plan one
 * thread runs.  The driver keeps the answer in its plan and runs that team
 * through zeb_serv_run_planned; there the processor budget of the process
 * may run its members on fewer threads (each member keeps the share the
 * plan's team gives it). */
#ifndef ZEB_SERVICE_TEAM_SERVICE_H
#define ZEB_SERVICE_TEAM_SERVICE_H

#include <stdint.h>

#include "service/service.h"
#include "service/team_rule.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum zeb_serv_team_kind {
  ZEB_SERV_TEAM_ANY = 0,        /* a batch, several dimensions: the count alone */
  ZEB_SERV_TEAM_FOUR_STEP = 1,  /* one complex transform split in two factors */
  ZEB_SERV_TEAM_LARGE_REAL = 2, /* one large real transform */
  ZEB_SERV_TEAM_SPLIT = 3,      /* one split-storage transform */
  ZEB_SERV_TEAM_BLOCKED = 4     /* one power of two on the team form of the one-thread plan's blocked driver */
} zeb_serv_team_kind;

/* A measured rule: where `kind` pays at `placement` (1 in place, 0 out of
 * place) on the processor classes from `first_class` to `last_class`,
 * the largest share of the one-thread plan's time (minimum and median) a
 * team was kept at, what its bins depend on and where they were measured. */
typedef struct zeb_serv_team_rule_row {
  int32_t kind, in_place, first_class, last_class;
  zeb_serv_team_rule rule;
  double margin;
  const char* depends_on;
  const char* measured;
} zeb_serv_team_rule_row;

extern const zeb_serv_team_rule_row zeb_serv_team_rules[];
extern const int32_t zeb_serv_team_rule_count;

/* The rule row of (kind, placement) at processor class `cpu_class`; null
 * for a kind without one. */
const zeb_serv_team_rule_row* zeb_serv_team_rule_of(int32_t kind, int32_t in_place, int32_t cpu_class);

/* The processors the process's teams may run on, as probed once. */
int64_t zeb_serv_team_processors(void);

/* The team a commit plans for one transform of `points` points (0: any
 * size) of `kind` at `in_place`, asked for `asked` threads: never more
 * than the processors nor the transform domain's count now (1 inside an
 * active OpenMP region with dynamic adjustment on, as the count read back
 * there), and for a kind with a rule
 * the largest team up to that which the rule finds paying (1 where none
 * does: the commit then keeps the one-thread plan). */
int64_t zeb_serv_team_for(int32_t kind, int64_t points, int32_t in_place, int64_t asked);

/* Runs fn on the team a commit planned, for members that never wait for
 * one another, or only for units of work any member may take: it calls fn
 * for every member of `team`, with nthr = team, whoever runs them (fewer
 * helpers, or the caller alone, where the caller is in a team already,
 * inside an OpenMP region that gives one, or where the library's other
 * callers hold the processors).  A count above the processors, which no
 * commit plans, runs as a team of the processors.  The result as
 * ttl_parallel_team's. */
int64_t zeb_serv_run_planned(int64_t team, ttl_team_fn fn, void* arg);

#ifdef __cplusplus
}
#endif

#endif
