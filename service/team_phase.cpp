// The units of a team's phases: runs dealt before the team starts, taken
// front to back by their owner and from the back by the others.
#include "service/team_phase.h"

#include <immintrin.h>

namespace {

constexpr int64_t kLine = 64;

uint64_t first_of(uint64_t r) { return r >> 32; }
uint64_t end_of(uint64_t r) { return r & 0xffffffffu; }

// Member t's share of `units` among `team`: [units t / team, units (t + 1) / team).
uint64_t share(int64_t units, int64_t t, int64_t team) {
  return static_cast<uint64_t>(units) * static_cast<uint64_t>(t) / static_cast<uint64_t>(team);
}

}  // namespace

static_assert(sizeof(zeb_serv_team_phase_run) == kLine, "one run per cache line");

extern "C" int64_t zeb_serv_team_phases_bytes(int64_t phases, int64_t team) {
  return phases * (team * kLine + kLine);
}

extern "C" void zeb_serv_team_phases_deal_grouped(zeb_serv_team_phase* phases, int64_t count, const int64_t* units,
                                                  const int64_t* groups, int64_t team, void* area) {
  char* at = static_cast<char*>(area);
  for (int64_t k = 0; k < count; ++k) {
    zeb_serv_team_phase& ph = phases[k];
    ph.runs = reinterpret_cast<zeb_serv_team_phase_run*>(at);
    ph.done = reinterpret_cast<zeb_serv_wait_count*>(at + team * kLine);
    ph.team = team;
    ph.units = units[k];
    at += team * kLine + kLine;
    const int64_t g = groups ? groups[k] : 1;
    for (int64_t t = 0; t < team; ++t)
      __atomic_store_n(&ph.runs[t].range, share(ph.units / g, t, team) * g << 32 | share(ph.units / g, t + 1, team) * g,
                       __ATOMIC_RELAXED);
    *ph.done = zeb_serv_wait_count{0, 0};
  }
}

extern "C" void zeb_serv_team_phases_deal(zeb_serv_team_phase* phases, int64_t count, const int64_t* units,
                                          int64_t team, void* area) {
  zeb_serv_team_phases_deal_grouped(phases, count, units, nullptr, team, area);
}

extern "C" int32_t zeb_serv_team_phase_take(const zeb_serv_team_phase* ph, int64_t t, int64_t* unit) {
  for (int64_t i = 0; i < ph->team; ++i) {
    uint64_t* r = &ph->runs[(t + i) % ph->team].range;
    uint64_t now = __atomic_load_n(r, __ATOMIC_RELAXED);
    while (first_of(now) < end_of(now)) {
      const bool own = i == 0;
      const uint64_t next = own ? now + (uint64_t{1} << 32) : now - 1;
      if (__atomic_compare_exchange_n(r, &now, next, true, __ATOMIC_RELAXED, __ATOMIC_RELAXED)) {
        *unit = static_cast<int64_t>(own ? first_of(now) : end_of(now) - 1);
        return 1;
      }
    }
  }
  return 0;
}

extern "C" void zeb_serv_team_phase_finish(const zeb_serv_team_phase* ph) {
  // The unit's streaming stores drain before the count hands its data on.
  _mm_sfence();
  zeb_serv_wait_count_add(ph->done);
}

extern "C" void zeb_serv_team_phase_await(const zeb_serv_team_phase* ph) {
  zeb_serv_wait_count_reach(ph->done, static_cast<int32_t>(ph->units));
}
