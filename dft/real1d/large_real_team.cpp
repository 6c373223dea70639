// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The team bodies of the large parallel real transform.  Forward: real
// transforms of the columns in each member's own rows, their spectra into
// the columns of C, then the row stage from the rows of C into the natural
// order.  Backward: the row stage from the natural order into the columns
// of V, then the real transforms of the rows of V back to the columns.  The
// columns go in groups and the row stage in chunks, each a unit of its
// phase: every member starts on a run of its own and then takes the
// others' last units, and the second phase starts once the first one's
// units are done, so a member reads another's data only after that and a
// member held back holds up only the unit it is in.
#include "dft/real1d/large_real.h"
#include "dft/real1d/real1d.h"
#include "dft/real1d/real1d_params.h"
#include "service/service.h"
#include "trans/trans.h"

ZEB_BUILD_NS_BEGIN
namespace {

constexpr int32_t kStackWork = 8192;
const double kOne[2] = {1.0, 0.0};

// The per-call state of one member: plan, shape and work area.
struct Member {
  const zeb_dft_d1d_parallel_plan* p;
  int64_t t;
  uint64_t d, n;
  void* work;
  bool cached;  // work came from the thread's buffer cache
  double scale; // the direction's: the result is the unscaled one times it

  Member(const zeb_dft_d1d_parallel_args* a, int64_t t_, void* stack, bool forward)
      : p(static_cast<const zeb_dft_d1d_parallel_plan*>(a->d->candidate_state)), t(t_),
        scale(forward ? a->d->plan.forward_scale : a->d->plan.backward_scale) {
    d = p->count;
    n = p->n;
    const int32_t w = p->cplx_work > p->real_work_fwd ? p->cplx_work : p->real_work_fwd;
    cached = w > kStackWork;
    work = cached ? zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(w), 128) : stack;
  }
  // The work area back to the cache when it came from there; the body's answer.
  int64_t done(int64_t status) const {
    if (cached) zeb_serv_thread_buffer_free(work);
    return status;
  }
  // The groups of g columns the member takes of the phase, so that the copy
  // between a column of the caller's array and its row of V and the row's
  // real transform follow each other while the row is still in the cache.
  template <class Body>
  void columns(const zeb_serv_team_phase* groups, uint64_t g, Body body) const {
    for (int64_t u; zeb_serv_team_phase_take(groups, t, &u); zeb_serv_team_phase_finish(groups)) {
      const uint64_t j = static_cast<uint64_t>(u) * g;
      body(j, d - j < g ? d - j : g);
    }
  }
  int32_t member() const { return static_cast<int32_t>(t); }
};

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int64_t ZEB_SFX(zeb_dft_d1d_parallel_body_fwd)(void*, int64_t t, int64_t, void* arg) {
  const zeb_dft_d1d_parallel_args* a = static_cast<const zeb_dft_d1d_parallel_args*>(arg);
  alignas(128) unsigned char stack[kStackWork];
  const Member m(a, t, stack, true);
  const zeb_dft_d1d_parallel_plan* p = m.p;
  const uint64_t d = m.d, n = m.n, w = zeb_dft_d1d_parallel_v_row(n);
  const double* x = a->in;
  double* dst = p->placement == DFTI_IN_PLACE_MODE ? a->in : a->out;
  double* c = p->work_matrix;

  // A group of columns of x into rows of the member's own buffer, their
  // real transforms (Nyquist second), and their spectra into columns of C,
  // whose rows the row stage then reads front to back.
  const uint64_t group = zeb_dft_d1d_parallel_group(n), f = n / 2, ld = zeb_dft_d1d_parallel_block_row(d);
  // Without its buffer a member still takes its groups, undone, so that
  // the phase ends.
  double* rows = static_cast<double*>(zeb_serv_thread_buffer_alloc(8 * group * w, 128));
  int64_t st = rows ? 0 : 1;
  m.columns(&a->phases[0], group, [&](uint64_t j, uint64_t b) {
    if (!rows) return;
    ZEB_SFX(zeb_trans_matcopy_d)('R', 'T', n, b, 1.0, x + j, d, rows, w);
    for (uint64_t k = 0; k < b; ++k) ZEB_REAL_PRIM(zeb_dft_prim_real_fwd)(rows + k * w, rows + k * w, p->real_plan_fwd, m.work);
    ZEB_SFX(zeb_trans_matcopy_z)('R', 'T', b, f, kOne, rows, w / 2, c + 2 * j, ld);
  });
  zeb_serv_thread_buffer_free(rows);
  zeb_serv_team_phase_await(&a->phases[0]);
  if (ZEB_SFX(zeb_dft_d1d_parallel_rows_fwd)(p, &a->phases[1], m.member(), m.work, c, dst, m.scale) != 0) st = 1;
  return m.done(st);
}

extern "C" int64_t ZEB_SFX(zeb_dft_d1d_parallel_body_bwd)(void*, int64_t t, int64_t, void* arg) {
  const zeb_dft_d1d_parallel_args* a = static_cast<const zeb_dft_d1d_parallel_args*>(arg);
  alignas(128) unsigned char stack[kStackWork];
  const Member m(a, t, stack, false);
  const zeb_dft_d1d_parallel_plan* p = m.p;
  const uint64_t d = m.d, n = m.n, w = zeb_dft_d1d_parallel_v_row(n);
  const double* src = a->in;
  double* dst = p->placement == DFTI_IN_PLACE_MODE ? a->in : a->out;
  double* v = p->work_matrix;

  const int64_t st = ZEB_SFX(zeb_dft_d1d_parallel_rows_bwd)(p, &a->phases[0], m.member(), m.work, v, src);
  zeb_serv_team_phase_await(&a->phases[0]);
  // Row j of V is d times the spectrum of column j: its real backward
  // transform is N times the column, which goes back to its place, times
  // the scale.
  m.columns(&a->phases[1], ZEB_D1D_PARALLEL_BACKWARD_GROUP, [&](uint64_t j, uint64_t b) {
    for (uint64_t k = j; k < j + b; ++k) ZEB_REAL_PRIM(zeb_dft_prim_real_bwd)(v + k * w, v + k * w, p->real_plan_bwd, m.work);
    ZEB_SFX(zeb_trans_matcopy_d)('R', 'T', b, n, m.scale, v + j * w, w, dst + j, d);
  });
  return m.done(st);
}
