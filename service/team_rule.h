/* Where a team of threads pays for one transform: for each team size up to
 * ZEB_TEAM_RULE_MEMBERS, the lengths at which it is faster than the plan
 * one thread runs, and the fewest points every member must get.  A family
 * keeps one rule per placement for each range of processor classes that
 * share one measurement (classes 0 to 2, class 3, classes 4 and 5:
 * team_rules.cpp); the commit asks it for the team of a thread count and
 * installs that team, or keeps one thread.  Lengths go in half-octave bins:
 * bin 2k holds 2^k up to below 1.5 2^k, bin 2k + 1 from 1.5 2^k up to below
 * 2^(k + 1), so that a team may pay at 2^16 and 1.5 2^17 points and lose at
 * 2^17 between them. */
#ifndef ZEB_SERVICE_TEAM_RULE_H
#define ZEB_SERVICE_TEAM_RULE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZEB_TEAM_RULE_MEMBERS 8

typedef struct zeb_serv_team_rule {
  /* pays[m - 2]: bit b set where m members pay for the lengths of bin b
   * (m = 2 .. ZEB_TEAM_RULE_MEMBERS); larger teams read the last entry. */
  uint64_t pays[ZEB_TEAM_RULE_MEMBERS - 1];
  /* Every member gets at least 2^points_per_member_log2 points. */
  int32_t points_per_member_log2;
} zeb_serv_team_rule;

/* The largest team of at most `threads` members that pays for `points`
 * points under `rule`, or 1 when none does. */
int64_t zeb_serv_team_that_pays(const zeb_serv_team_rule* rule, int64_t threads, int64_t points);

#ifdef __cplusplus
}

/* The half-octave bin of n >= 1 points. */
constexpr int zeb_serv_team_bin(int64_t n) {
  int k = 0;
  while (k < 62 && (int64_t{2} << k) <= n) ++k;
  return 2 * k + (k > 0 && n >= (int64_t{3} << (k - 1)) ? 1 : 0);
}

/* The bins of every length from n up, and of every length from `first` up
 * to `last`. */
constexpr uint64_t zeb_serv_team_from(int64_t n) { return ~uint64_t{0} << zeb_serv_team_bin(n); }
constexpr uint64_t zeb_serv_team_span(int64_t first, int64_t last) {
  return zeb_serv_team_from(first) & ~(zeb_serv_team_from(last) << 1);
}

static_assert(zeb_serv_team_bin(65536) == 32 && zeb_serv_team_bin(98303) == 32 && zeb_serv_team_bin(98304) == 33 &&
                  zeb_serv_team_bin(131071) == 33 && zeb_serv_team_bin(1) == 0 && zeb_serv_team_bin(3) == 3,
              "half-octave bins");
#endif

#endif
