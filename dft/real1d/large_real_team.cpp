// The team bodies of the large parallel real transform and the square
// in-place transposition they share.  Forward: real transforms of the
// columns, transposition into C, the row stage into H, transposition into
// natural order.  Backward: the same stages in reverse.  When d = n/2 the
// matrices are square and, aligned and evenly shared, are transposed in
// place by 4 x 4 tiles (forward out of place the output array itself is
// the work matrix); otherwise the out-of-place copies go through the work
// matrix.  Every member owns a contiguous range of columns; the barrier
// separates the phases, so a member reads another's data only after it.
#include "dft/real1d/large_real.h"
#include "dft/real1d/real1d.h"
#include "dft/real1d/real1d_params.h"
#include "service/service.h"
#include "trans/trans.h"

ZEB_BUILD_NS_BEGIN
namespace {

constexpr int32_t kStackWork = 8192;
// Columns per group: eight use whole cache lines of the caller's array.
// The forward's copy of a group visits every page of the caller's array
// once the rows are a page long (count 512), so it takes sixteen where
// their rows of V still fit the second-level cache: each page is then
// visited half as often.  The backward, which writes its columns, and
// longer rows (n of 4096) gain nothing by it.
constexpr uint64_t kColumnGroup = 8;
constexpr uint64_t kWideColumnGroup = 16;
constexpr uint64_t kWideGroupBytes = 256 * 1024;
const double kOne[2] = {1.0, 0.0};

bool aligned64(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 63) == 0; }

// The per-call state of one member: plan, shape, its columns and work area.
struct Member {
  const zeb_dft_d1d_parallel_plan* p;
  void* cells;
  int64_t t, team;
  uint64_t d, n, f, s, c;
  void* work;
  bool cached;  // work came from the thread's buffer cache
  double scale; // the direction's: the result is the unscaled one times it

  Member(const zeb_dft_d1d_parallel_args* a, void* cells_, int64_t t_, int64_t team_, void* stack, bool forward)
      : p(static_cast<const zeb_dft_d1d_parallel_plan*>(a->d->candidate_state)), cells(cells_), t(t_), team(team_),
        scale(forward ? a->d->forward_scale : a->d->backward_scale) {
    d = p->count;
    n = p->n;
    f = n / 2;
    const uint64_t q = d / team, r = d % team, u = static_cast<uint64_t>(t);
    c = u < r ? q + 1 : q;
    s = u < r ? u * (q + 1) : u * q + r;
    const int32_t w = p->cplx_work > p->real_work_fwd ? p->cplx_work : p->real_work_fwd;
    cached = w > kStackWork;
    work = cached ? zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(w), 128) : stack;
  }
  // The work area back to the cache when it came from there; the body's answer.
  int64_t done(int64_t status) const {
    if (cached) zeb_serv_thread_buffer_free(work);
    return status;
  }
  void barrier() const { zeb_dft_d1d_parallel_barrier(cells, t, team); }
  // The member's columns in groups of g, so that the copy between a column
  // of the caller's array and its row of V and the row's real transform
  // follow each other while the row is still in the cache.
  template <class Body>
  void columns(uint64_t g, Body body) const {
    for (uint64_t j = s; j < s + c; j += g) body(j, s + c - j < g ? s + c - j : g);
  }
  // The square path's tests, the same on every member.
  bool square(const double* a) const {
    return f == d && aligned64(a) && aligned64(p->work_matrix) && d % 4 == 0 && (d / 4) % team == 0;
  }
  void transpose(double* a) const {
    ZEB_SFX(zeb_dft_d1d_parallel_transpose)(d, a, static_cast<int32_t>(team), static_cast<int32_t>(t));
  }
  // The forward kernel's rows of H in h, times the scale.
  void scale_rows(double* h) const {
    if (scale != 1.0)
      ZEB_SFX(zeb_dft_d1d_parallel_scale_rows_fwd)(p, static_cast<int32_t>(team), static_cast<int32_t>(t), h, scale);
  }
};

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_parallel_transpose)(uint64_t m, double* data, int32_t team, int32_t t) {
  if (!aligned64(data) || m % 4 != 0 || team < 1 || (m / 4) % static_cast<uint64_t>(team) != 0) return 0;
  // Tile rows dealt out in turn; row p takes h + 1 or R - h tiles of the
  // triangle folded at h, so that each pair of mirror tiles is swapped once.
  const uint64_t tiles = m / 4, h = m / 8;
  auto tile = [&](uint64_t r, uint64_t c) { return data + 2 * 4 * (r * m + c); };
  for (uint64_t p = static_cast<uint64_t>(t); p < tiles; p += static_cast<uint64_t>(team)) {
    if (p < h) {
      ZEB_SFX(zeb_trans_zimatcopy_square_t_rows)(tile(p, p), tile(p, p), m, h + 1);
    } else {
      ZEB_SFX(zeb_trans_zimatcopy_square_t_rows)(tile(p, p), tile(p, p), m, tiles - p);
      ZEB_SFX(zeb_trans_zimatcopy_square_t_rows)(tile(0, p), tile(p, 0), m, p - h);
    }
  }
  return 1;
}

extern "C" int64_t ZEB_SFX(zeb_dft_d1d_parallel_body_fwd)(void* cells, int64_t t, int64_t team, void* arg) {
  const zeb_dft_d1d_parallel_args* a = static_cast<const zeb_dft_d1d_parallel_args*>(arg);
  alignas(128) unsigned char stack[kStackWork];
  const Member m(a, cells, t, team, stack, true);
  const zeb_dft_d1d_parallel_plan* p = m.p;
  const uint64_t d = m.d, n = m.n, f = m.f, s = m.s, c = m.c;
  const double* x = a->in;
  double* dst = p->placement == DFTI_IN_PLACE_MODE ? a->in : a->out;
  const bool square = m.square(dst);
  double* v = square && p->placement != DFTI_IN_PLACE_MODE ? dst : p->work_matrix;

  // Column j of x to row j of V, and its real transform (Nyquist second).
  // Out of place on the general path nobody reads x after its own columns,
  // so a group's rows go on into C at once, while they are in the cache.
  const bool early_c = !square && p->placement != DFTI_IN_PLACE_MODE;
  const uint64_t group = kWideColumnGroup * 8 * n <= kWideGroupBytes ? kWideColumnGroup : kColumnGroup;
  m.columns(group, [&](uint64_t j, uint64_t b) {
    ZEB_SFX(zeb_trans_matcopy_d)('R', 'T', n, b, 1.0, x + j, d, v + j * n, n);
    for (uint64_t k = j; k < j + b; ++k) ZEB_REAL_PRIM(zeb_dft_prim_real_fwd)(v + k * n, v + k * n, p->real_plan_fwd, m.work);
    if (early_c) ZEB_SFX(zeb_trans_matcopy_z)('R', 'T', b, f, kOne, v + 2 * j * f, f, dst + 2 * j, d);
  });
  m.barrier();
  int64_t st;
  if (square) {
    m.transpose(v);
    m.barrier();
    st = ZEB_SFX(zeb_dft_d1d_parallel_kernel_fwd)(p, static_cast<int32_t>(team), static_cast<int32_t>(t), m.work, v, dst);
    m.scale_rows(dst);
    m.barrier();
    m.transpose(dst);
  } else {
    if (!early_c) ZEB_SFX(zeb_trans_matcopy_z)('R', 'T', c, f, kOne, v + 2 * s * f, f, dst + 2 * s, d);
    m.barrier();
    st = ZEB_SFX(zeb_dft_d1d_parallel_kernel_fwd)(p, static_cast<int32_t>(team), static_cast<int32_t>(t), m.work, dst, v);
    m.scale_rows(v);
    m.barrier();
    ZEB_SFX(zeb_trans_matcopy_z)('R', 'T', f, c, kOne, v + 2 * s, d, dst + 2 * s * f, f);
  }
  // X[N/2] from the imaginary slot of X[0] to its own element; member 0
  // wrote element 0 itself (or the square transposition left it alone).
  if (t == 0 && p->format != DFTI_PACKING_NYQUIST_SECOND) {
    const uint64_t big_n = d * n;
    dst[big_n] = dst[1];
    dst[big_n + 1] = 0.0;
    dst[1] = 0.0;
  }
  return m.done(st);
}

extern "C" int64_t ZEB_SFX(zeb_dft_d1d_parallel_body_bwd)(void* cells, int64_t t, int64_t team, void* arg) {
  const zeb_dft_d1d_parallel_args* a = static_cast<const zeb_dft_d1d_parallel_args*>(arg);
  alignas(128) unsigned char stack[kStackWork];
  const Member m(a, cells, t, team, stack, false);
  const zeb_dft_d1d_parallel_plan* p = m.p;
  const uint64_t d = m.d, n = m.n, f = m.f, s = m.s, c = m.c;
  double* src = a->in;
  const bool in_place = p->placement == DFTI_IN_PLACE_MODE;
  double* dst = in_place ? src : a->out;
  const bool square = in_place && m.square(src);
  double* v = p->work_matrix;
  const bool nyquist_apart = p->format != DFTI_PACKING_NYQUIST_SECOND;
  const uint64_t big_n = d * n;

  int64_t st;
  if (square) {
    // The transposition touches neither the diagonal nor element N/2.
    if (t == 0 && nyquist_apart) src[1] = src[big_n];
    m.transpose(src);
    m.barrier();
    st = ZEB_SFX(zeb_dft_d1d_parallel_kernel_bwd)(p, static_cast<int32_t>(team), static_cast<int32_t>(t), m.work, v, src);
    m.barrier();
    m.transpose(v);
  } else {
    ZEB_SFX(zeb_trans_matcopy_z)('R', 'T', c, f, kOne, src + 2 * s * f, f, v + 2 * s, d);
    if (t == 0 && nyquist_apart) v[1] = src[big_n];
    m.barrier();
    st = ZEB_SFX(zeb_dft_d1d_parallel_kernel_bwd)(p, static_cast<int32_t>(team), static_cast<int32_t>(t), m.work, dst, v);
    m.barrier();
    ZEB_SFX(zeb_trans_matcopy_z)('R', 'T', f, c, kOne, dst + 2 * s, d, v + 2 * s * f, f);
  }
  m.barrier();
  // Row j of V is d times the spectrum of column j: its real backward
  // transform is N times the column, which goes back to its place, times
  // the scale.
  m.columns(kColumnGroup, [&](uint64_t j, uint64_t b) {
    for (uint64_t k = j; k < j + b; ++k) ZEB_REAL_PRIM(zeb_dft_prim_real_bwd)(v + k * n, v + k * n, p->real_plan_bwd, m.work);
    ZEB_SFX(zeb_trans_matcopy_d)('R', 'T', b, n, m.scale, v + j * n, n, dst + j, d);
  });
  return m.done(st);
}
