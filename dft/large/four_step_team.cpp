// The four-step's team rule, by processor class kind and placement.  A team
// pays only where its members' share of the transforms saves more than the
// exchange of the whole array between the two phases costs; the AVX
// classes, whose one-thread plans are fastest, need longer transforms and
// more members for that than the SSE classes.
#include "dft/large/four_step.h"
#include "dfti/class_params.h"
#include "service/service.h"
#include "service/team_rule.h"

namespace {

constexpr uint64_t from(int64_t n) { return zeb_serv_team_from(n); }
constexpr uint64_t span(int64_t first, int64_t last) { return zeb_serv_team_span(first, last); }
constexpr uint64_t kAll = ~uint64_t{0};

// [in place, out of place], members 2 .. 8.
constexpr zeb_serv_team_rule kSse[2] = {
    {{from(int64_t{1} << 20), from(24576), kAll, kAll, kAll, kAll, kAll}, 12},
    {{from(int64_t{1} << 20), from(24576), kAll, kAll, kAll, kAll, kAll}, 12},
};
// The one-thread plans of powers of two are faster than those of the
// lengths between, so a team pays at 1.5 2^k points well before it pays at
// 2^k.  Where a smaller team is faster than a larger one the larger one's
// bin is clear, so that each count gets the fastest team up to it.
constexpr zeb_serv_team_rule kAvx[2] = {
    {{span(49152, 49152) | from(int64_t{1} << 20),                                       // 2 members
      span(12288, 12288) | span(24576, 24576) | span(98304, 98304) | from(196608),       // 3
      span(12288, 12288) | span(24576, 24576) | span(49152, 98304) | from(196608),       // 4
      from(16384),                                                                      // 5
      span(24576, 24576) | from(49152),                                                 // 6
      from(24576),                                                                      // 7
      from(24576)},                                                                     // 8
     10},
    {{span(24576, 24576) | span(49152, 49152) | span(98304, 98304) | from(196608),
      span(12288, 12288) | span(24576, 24576) | span(49152, 49152) | span(98304, 98304) | from(196608),
      from(12288),
      from(8192),
      from(24576),
      span(12288, 24576) | from(49152),
      span(16384, 98304) | from(262144)},
     10},
};

}  // namespace

extern "C" int64_t zeb_dft_four_step_team(int64_t threads, int64_t n, int32_t placement) {
  const zeb_serv_team_rule* kind = zeb_dft_class_params_in_force().wide_team ? kAvx : kSse;
  return zeb_serv_team_that_pays(&kind[placement == DFTI_IN_PLACE_MODE ? 0 : 1], threads, n);
}
