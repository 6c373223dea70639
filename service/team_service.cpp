// The team a commit plans, from the processors, the caller's OpenMP state
// and the measured rules.
#include "service/team_service.h"

extern "C" const zeb_serv_team_rule_row* zeb_serv_team_rule_of(int32_t kind, int32_t in_place, int32_t cpu_class) {
  for (int32_t i = 0; i < zeb_serv_team_rule_count; ++i) {
    const zeb_serv_team_rule_row& r = zeb_serv_team_rules[i];
    if (r.kind == kind && r.in_place == (in_place ? 1 : 0) && cpu_class >= r.first_class && cpu_class <= r.last_class)
      return &r;
  }
  return nullptr;
}

extern "C" int64_t zeb_serv_team_for(int32_t kind, int64_t points, int32_t in_place, int64_t asked) {
  // The domain's count now (1 inside an active region with dynamic
  // adjustment on), and never more than the processors: a larger team's
  // members would take turns on them.
  const int64_t domain = zeb_serv_domain_max_threads(ZEB_SERV_DOMAIN_FFT), processors = zeb_serv_team_processors();
  int64_t most = asked < domain ? asked : domain;
  if (most > processors) most = processors;
  if (most < 2) return 1;
  const bool dynamic = zeb_serv_get_dynamic() != 0;
  // With dynamic adjustment off a large real team follows the count alone.
  if (kind == ZEB_SERV_TEAM_LARGE_REAL && !dynamic) return ttl_team_for_points(most, points);
  const zeb_serv_team_rule_row* row = zeb_serv_team_rule_of(kind, in_place, zeb_serv_cpu_type());
  return row ? zeb_serv_team_that_pays(&row->rule, most, points) : most;
}
