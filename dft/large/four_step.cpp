// The parallel four-step drivers of the two-factor split, the same for every
// build: each thread of a team transforms and twiddles columns, and once
// every column is done, transforms, scales and places rows.  The
// per-build passes are reached through their dispatch points.
//
// Every mode leaves the twiddled columns contiguous (column c at element
// c n1) and transforms the rows at stride n1, gathered from there and
// written to the same places in the destination; the buffered mode keeps
// its own twiddles.  Out of place the columns go to the output itself, so
// that the data goes through two arrays of N values, not three: a smaller
// working set for the shared cache, and no work matrix to write, read back
// and write back again, which on many threads is what the time goes to.
// In place, and with an output overlapping the input, the buffered mode
// puts the columns in a temporary instead: the column phase then writes
// nothing the caller sees while other threads still read, and the rows go
// from the temporary to their places in one sweep.  The direct mode has no
// N-sized buffer: in place it first transposes the array itself; with an
// overlapping output the team first copies the input into a temporary and
// reads the columns from it.
#include <stdint.h>
#include <string.h>

#include <atomic>
#include <new>

#include "dft/large/four_step.h"
#include "service/memory_align.h"
#include "service/overlap.h"
#include "service/service.h"
#include "service/team_phase.h"
#include "service/team_service.h"

namespace {

// Every buffer of a call is one area taken before the team starts, so a
// call short of memory answers 1 with nothing written: the buffered mode's
// columns or the staged input (`temp_bytes`), then a slice per member of
// the team as requested, the larger of the two sub-descriptors' workspaces
// and the larger of the two phases' gather blocks.
struct Area {
  int64_t temp_bytes, ws_bytes, member_bytes;
};


// The members' slices start half a page into a page-aligned area and
// follow each other a quarter page off the page grid: a workspace on the
// page offset of the columns it transforms stalls the kernels' loads behind
// their stores to the same offsets.
constexpr int64_t kSliceStart = 2048, kSliceStagger = 1024;

// Columns in the temporary lie this many values further apart than n1: a
// power-of-two distance puts every value a row phase gathers on one page
// offset, where the caches hold few of them and the loads wait on stores
// to the same offsets.
constexpr int64_t kTempPad = 8;

Area area_for(const zeb_dft_big2f_plan_record* p, bool temp) {
  const int64_t col = p->column_desc->plan.work_size, row = p->row_desc->plan.work_size;
  const int64_t columns = ZEB_BIG2F_GATHER_COLUMNS * p->column_ld, rows = ZEB_BIG2F_GATHER_ROWS * p->row_ld;
  constexpr int64_t kLine = 64, kPage = 4096;
  Area a{temp ? zeb_serv_round_up((p->n1 + kTempPad) * p->n2 * 16, kPage) : 0,
         zeb_serv_round_up(col > row ? col : row, kLine), 0};
  a.member_bytes = zeb_serv_round_up(a.ws_bytes + (columns > rows ? columns : rows) * 16, kPage) + kSliceStagger;
  return a;
}

// The phases of a call: the preparation (the staged copy's shares, or the
// one in-place transposition), the columns and the rows.
enum Phase { kPrepare, kColumns, kRows, kPhases };

// The call's first failure, in a cache line of its own.
struct alignas(64) Status {
  std::atomic<int64_t> first;
};

struct Shared {
  dfti_descriptor* d;
  const zeb_dft_big2f_plan_record* p;
  int64_t direction;
  double* src;
  double* dst;
  // The twiddled columns: the destination, or the buffered mode's temporary,
  // column c at element c work_ld.
  double* work;
  int64_t work_ld;
  // The caller's input when `src` is a temporary the team copies it into.
  const double* staged_from;
  // The direct mode in place: the team's first member transposes the data.
  bool transpose;
  // The members' slices of the call's area.
  char* members;
  Area area;
  // The phases' units, dealt to the team the commit planned.
  zeb_serv_team_phase* phases;
  Status* status;
};

// Member t's workspace (null when neither sub-descriptor needs one) and
// gather block.
void* workspace(const Shared& s, int64_t t) {
  return s.area.ws_bytes > 0 ? s.members + t * s.area.member_bytes : nullptr;
}
double* block(const Shared& s, int64_t t) {
  return reinterpret_cast<double*>(s.members + t * s.area.member_bytes + s.area.ws_bytes);
}

// Lines (columns in the first phase, rows in the second) go in groups of
// 8, every build's column group: at 2^13 to 2^17 points groups of 16 left
// too few units for the members to even out their ends.  The units of a
// phase are dealt as equal runs to the team before it starts
// (service/team_phase.h), the same runs at every call; a member done with
// its own takes units one at a time from the back of the others' runs:
// members do not run at one speed (memory traffic and other processes
// hold some back), and a fixed share left the team waiting for the
// slowest in each phase.
constexpr int64_t kUnit = 8;

struct Run {
  int64_t first = 0, count = 0;
};

// Column c holds the elements whose rows are c mod n1.  When n2 is m whole
// times n1 and n1 whole units, the m columns of a row's elements, c, c + n1,
// ..., are taken together: the column units are dealt in the order of
// their rows' units (unit v of that order is unit v mod m of stripe v / m),
// in runs of whole groups of m, and a member's run of columns holds
// exactly the elements of its run of rows: the rows a member scatters at
// the end of a call are then the columns it gathers at the next, and the
// array's lines stay in its cache instead of coming from another member's.
// Otherwise m is 1 and the columns go in order.
struct Order {
  int64_t stripes = 1, row_units, column_units;
};
Order order_of(const zeb_dft_big2f_plan_record* p) {
  Order o{1, (p->n1 + kUnit - 1) / kUnit, (p->n2 + kUnit - 1) / kUnit};
  if (p->n1 % kUnit == 0 && p->n2 % p->n1 == 0) o.stripes = p->n2 / p->n1;
  return o;
}
int64_t column_unit(const Order& o, int64_t v) { return v % o.stripes * o.row_units + v / o.stripes; }

// The lines of unit u of a phase of `lines`.
Run lines_of(int64_t u, int64_t lines) {
  const int64_t first = u * kUnit;
  return {first, lines - first < kUnit ? lines - first : kUnit};
}

// Keeps the call's first failure.
void fail(Shared& s, int64_t status) {
  int64_t none = 0;
  if (status != 0) s.status->first.compare_exchange_strong(none, status, std::memory_order_relaxed);
}
bool failed(const Shared& s) { return s.status->first.load(std::memory_order_relaxed) != 0; }

void columns(Shared& s, int64_t t) {
  const zeb_dft_big2f_plan_record* p = s.p;
  dfti_descriptor* sub = p->column_desc;
  const bool direct = p->transpose_mode == 1;
  const bool in_place = s.d->placement == DFTI_IN_PLACE_MODE;
  const zeb_dft_kernel kernel = s.direction == 1 ? sub->plan.node_forward : sub->plan.node_backward;
  // The buffered mode's twiddles into the columns layout, or the direct mode's.
  void* ws = workspace(s, t);
  double* gathered = block(s, t);
  const Order o = order_of(p);
  const zeb_serv_team_phase* ph = &s.phases[kColumns];
  // Once the call failed, the units left are counted done without their
  // work, so that nobody waits for ever.
  for (int64_t v; zeb_serv_team_phase_take(ph, t, &v); zeb_serv_team_phase_finish(ph)) {
    if (failed(s)) continue;
    const Run run = lines_of(column_unit(o, v), p->n2);
    const int64_t c0 = run.first;
    // In place, the direct mode's columns are already contiguous in the array.
    const bool transposed = direct && in_place;
    const double* src = s.src + 2 * (transposed ? c0 * p->n1 : c0);
    double* work = transposed ? nullptr : s.work + 2 * c0 * s.work_ld;
    fail(s, direct ? zeb_dft_big2f_column_pass_dispatch(s.d, p->n1, p->n2, src, work, kernel, run.count, ws, gathered,
                                                        p, c0, s.direction)
                   : zeb_dft_big2f_columns_out_dispatch(s.d, p->n1, p->n2, src, work, s.work_ld, kernel, run.count,
                                                        ws, gathered, p, c0, s.direction));
  }
}

void rows(Shared& s, int64_t t) {
  const zeb_dft_big2f_plan_record* p = s.p;
  dfti_descriptor* sub = p->row_desc;
  const zeb_dft_kernel kernel = s.direction == 1 ? sub->plan.node_forward : sub->plan.node_backward;
  const double scale = s.direction == 1 ? s.d->plan.forward_scale : s.d->plan.backward_scale;
  void* ws = workspace(s, t);
  double* gathered = block(s, t);
  const int64_t n1 = p->n1, n2 = p->n2, ld = p->row_ld;
  for (int64_t u; !failed(s) && zeb_serv_team_phase_take(&s.phases[kRows], t, &u);) {
    const Run run = lines_of(u, n1);
    fail(s, zeb_dft_big2f_strided_batch_dispatch(s.work + 2 * run.first, s.work_ld, s.dst + 2 * run.first, n1, n2,
                                                 ld, kernel, run.count, sub, ws, gathered, scale));
  }
}

// Before the columns, with an overlapping output the input goes into the
// temporary in `team` shares; the direct mode in place transposes the array
// as one unit.
int64_t prepared_units(const Shared& s, int64_t team) { return s.staged_from ? team : s.transpose ? 1 : 0; }

void prepare(Shared& s, int64_t t) {
  const zeb_serv_team_phase* ph = &s.phases[kPrepare];
  const int64_t units = ph->units;
  for (int64_t u; zeb_serv_team_phase_take(ph, t, &u); zeb_serv_team_phase_finish(ph)) {
    if (s.staged_from) {
      const int64_t n = s.p->n1 * s.p->n2, first = n * u / units, end = n * (u + 1) / units;
      memcpy(s.src + 2 * first, s.staged_from + 2 * first, static_cast<size_t>(end - first) * 16);
    } else {
      const double one[2] = {1.0, 0.0};
      const auto n1 = static_cast<uint64_t>(s.p->n1), n2 = static_cast<uint64_t>(s.p->n2);
      zeb_trans_zimatcopy_dispatch('C', 'T', n2, n1, one, s.src, n2, n1, 1);
    }
  }
  zeb_serv_team_phase_await(ph);
}

// Member t of the team the commit planned; every phase was dealt before.
// The members meet only where a phase's units are done, so a member that
// starts late, or loses its processor, finds its units taken by the others
// and holds up only the unit it is in.
int64_t step1234(int64_t t, int64_t, void* arg) {
  Shared& s = *static_cast<Shared*>(arg);
  prepare(s, t);
  columns(s, t);
  zeb_serv_team_phase_await(&s.phases[kColumns]);
  if (!failed(s)) rows(s, t);
  return s.status->first.load(std::memory_order_relaxed);
}

int32_t drive(double* in, double* out, dfti_descriptor* d, int64_t direction) {
  const zeb_dft_big2f_plan_record* p = d->hook_data;
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  const bool direct = p->transpose_mode == 1;
  double* dst = in_place ? in : out;
  const bool overlapping = !in_place && zeb_serv_overlap(in, out, static_cast<uint64_t>(d->length) * 16);
  // The team the commit planned: every member runs, on as many threads as
  // the processors leave.
  const int64_t team = d->plan.team.count;
  // The buffered mode's columns, or the staged input of an overlapping direct call.
  const bool temp = in_place ? !direct : overlapping;
  zeb_serv_team_phase phases[kPhases];
  Shared s{d, p, direction, in, dst, dst, p->n1, nullptr, direct && in_place, nullptr, area_for(p, temp), phases,
           nullptr};
  // The phases and the status follow the members' slices.
  const int64_t slices = zeb_serv_round_up<int64_t>(s.area.temp_bytes + kSliceStart + team * s.area.member_bytes, 64);
  const int64_t dealt = zeb_serv_team_phases_bytes(kPhases, team);
  char* area = static_cast<char*>(
      zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(slices + dealt) + sizeof(Status), 4096));
  if (!area) return 1;
  s.members = area + s.area.temp_bytes + kSliceStart;
  s.status = new (area + slices + dealt) Status{{0}};
  if (temp && direct) {
    s.src = reinterpret_cast<double*>(area);
    s.staged_from = in;
  } else if (temp) {
    s.work = reinterpret_cast<double*>(area);
    s.work_ld = p->n1 + kTempPad;
  }
  const Order o = order_of(p);
  const int64_t units[kPhases] = {prepared_units(s, team), o.column_units, o.row_units};
  const int64_t groups[kPhases] = {1, o.stripes, 1};
  zeb_serv_team_phases_deal_grouped(phases, kPhases, units, groups, team, area + slices);
  const int64_t st = zeb_serv_run_planned(team, step1234, &s);
  zeb_serv_thread_buffer_free(area);
  return static_cast<int32_t>(st);
}

}  // namespace

extern "C" int32_t zeb_dft_step1234_fwd(void* in, void* out, dfti_descriptor* d, void*) {
  return drive(static_cast<double*>(in), static_cast<double*>(out), d, 1);
}

extern "C" int32_t zeb_dft_step1234_bwd(void* in, void* out, dfti_descriptor* d, void*) {
  return drive(static_cast<double*>(in), static_cast<double*>(out), d, -1);
}
