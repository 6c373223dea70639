// The team a rule allows: the largest that pays, since a rule's lengths
// need not grow with the team (a team of 3 may lose where 2 and 4 both
// gain).
#include "service/team_rule.h"

extern "C" int64_t zeb_serv_team_that_pays(const zeb_serv_team_rule* rule, int64_t threads, int64_t points) {
  if (points < 1) return 1;
  // Lengths past the last bin follow its answer (the rules' bits run from
  // a length upward).
  const int b = zeb_serv_team_bin(points);
  const int bin = b < 63 ? b : 63;
  const int64_t most = points >> rule->points_per_member_log2;
  for (int64_t m = threads < most ? threads : most; m >= 2; --m) {
    const int64_t k = m < ZEB_TEAM_RULE_MEMBERS ? m : ZEB_TEAM_RULE_MEMBERS;
    if ((rule->pays[k - 2] >> bin) & 1) return m;
  }
  return 1;
}
