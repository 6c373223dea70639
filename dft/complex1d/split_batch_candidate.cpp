// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The split-complex batch candidate: one length N, any number of transforms,
// any strides, distances, offsets, placement and scales on separate real and
// imaginary arrays.  One split plan serves the batch; a team of threads takes
// contiguous shares of transforms, staging strided rows through a row buffer,
// and a single transform whose plan has a team form runs on a team of its
// own.  The caller takes every member's work and row buffers in one block
// before the team starts.
#include <cstring>

#include "dft/complex1d/algorithm_list.h"
#include "dfti/candidate_slots.h"
#include "dft/complex1d/candidates.h"
#include "dft/complex1d/complex1d_params.h"
#include "dft/primitive/prim.h"
#include "service/memory_align.h"
#include "service/service.h"
#include "service/team_service.h"

ZEB_BUILD_NS_BEGIN
namespace {

constexpr int32_t kAlign = kComplex1d.split_align;


using plan_fn = int (*)(const double*, const double*, double*, double*, const zeb_dft_prim_spec*, void*);
using team_fn = int (*)(const double*, const double*, double*, double*, const zeb_dft_prim_spec*, void*, int64_t,
                        int64_t, const zeb_serv_team_phase*);


struct Args {
  dfti_descriptor* descriptor;
  const zeb_dft_z1d_split_batch_state* state;
  double *in_re, *in_im, *out_re, *out_im;
  plan_fn kernel;
  double post_scale;
  // Every member's buffers, taken by the caller before the team starts, so
  // that a call short of memory answers 1 before any member writes.
  char* buffers;
  int64_t member_bytes, members;
  // A single transform on a team: the plan's team form and its phases,
  // dealt to the team the commit planned.
  team_fn team_kernel;
  const zeb_serv_team_phase* phases;
};

// Element loops of the row gather, scatter and scale (distances and pitch in doubles).
void gather(int64_t n, int64_t rows, double* dre, double* dim, int64_t pitch, const double* sre, const double* sim,
            int64_t stride, int64_t distance) {
  for (int64_t r = 0; r < rows; ++r)
    for (int64_t j = 0; j < n; ++j) {
      dre[r * pitch + j] = sre[j * stride + r * distance];
      dim[r * pitch + j] = sim[j * stride + r * distance];
    }
}

void scatter(int64_t n, int64_t rows, const double* sre, const double* sim, int64_t pitch, double* dre, double* dim,
             int64_t stride, int64_t distance) {
  for (int64_t r = 0; r < rows; ++r)
    for (int64_t j = 0; j < n; ++j) {
      dre[j * stride + r * distance] = sre[r * pitch + j];
      dim[j * stride + r * distance] = sim[r * pitch + j];
    }
}

void scale(int64_t n, double s, double* re, double* im) {
  for (int64_t j = 0; j < n; ++j) {
    re[j] *= s;
    im[j] *= s;
  }
}

// Rows of a staging block: as many as 8 doubles of distance hold, at least
// one (a distance beyond 8 either way, whatever its size, gives one).
int64_t rows_for(int64_t distance) {
  if (distance < -8 || distance > 8) return 1;
  const int64_t a = distance < 0 ? -distance : distance;
  const int64_t r = 8 / (a > 1 ? a : 1);
  return r > 1 ? r : 1;
}

int64_t padded(int64_t n) {
  int64_t k = (n + 7) / 8;
  if (k % 2 == 0) ++k;
  return 8 * k;
}

enum Layout { kDirect, kStageInOut, kStageOut, kGatherToOut };

Layout layout_of(const zeb_dft_z1d_split_batch_state* s, bool in_place) {
  if (in_place) return s->in_stride == 1 ? kDirect : kStageInOut;
  if (s->in_stride == 1) return s->out_stride == 1 ? kDirect : kStageOut;
  return s->out_stride == 1 ? kGatherToOut : kStageInOut;
}

// The transforms [first, first + share) of thread t in a team of size nt.
void share_of(const zeb_dft_z1d_split_batch_state* s, Layout lay, int64_t t, int64_t nt, int64_t* first,
              int64_t* share) {
  const int64_t c = s->count, rows = s->block_rows;
  if (nt <= 1) {
    *first = 0;
    *share = c;
    return;
  }
  if (lay == kDirect || rows == 1) {
    const int64_t p = (c - 1) / nt + 1, q = c / p;
    *first = t * p;
    *share = t < q ? p : (t == q ? c - q * p : 0);
    return;
  }
  const int64_t blocks = (c - 1) / rows + 1, b = (blocks - 1) / nt + 1, q = blocks / b;
  *first = t * b * rows;
  int64_t sh = rows * (t < q ? b : (t == q ? blocks - q * b : 0));
  if (c % rows != 0 && *first + sh > c) sh -= rows - c % rows;
  *share = sh > 0 ? sh : 0;
}

// Bytes of one member's buffers: its work buffer, then its row buffer when
// the layout stages rows, each on a line of its own.
constexpr int64_t kLine = 64;
int64_t member_bytes(const zeb_dft_z1d_split_batch_state* s, Layout lay) {
  const bool rows = lay != kDirect && lay != kGatherToOut;
  const int64_t row_bytes = rows ? zeb_serv_round_up(16 * s->padded_length * s->block_rows, kLine) : 0;
  return zeb_serv_round_up(int64_t{s->work_bytes}, kLine) + row_bytes;
}

int64_t body(int64_t t, int64_t nthr, void* arg, bool in_place) {
  const Args* a = static_cast<const Args*>(arg);
  const zeb_dft_z1d_split_batch_state* s = a->state;
  // The buffers were taken for `members` threads: a larger team leaves the
  // rest idle.
  const int64_t nt = nthr < a->members ? nthr : a->members;
  if (t >= nt) return 0;
  const int64_t n = s->length;
  const bool scaled = !(a->post_scale == 1.0);
  char* mine = a->buffers ? a->buffers + t * a->member_bytes : nullptr;
  void* work = s->work_bytes != 0 ? mine : nullptr;
  const Layout lay = layout_of(s, in_place);
  int64_t first, count;
  share_of(s, lay, t, nt, &first, &count);
  double* ore = in_place ? a->in_re : a->out_re;
  double* oim = in_place ? a->in_im : a->out_im;
  const int64_t odist = in_place ? s->in_distance : s->out_distance;
  const int64_t ostride = in_place ? s->in_stride : s->out_stride;
  int st = 0;
  if (count > 0 && lay == kDirect) {
    for (int64_t k = first; k < first + count && st == 0; ++k) {
      const double* xr = a->in_re + k * s->in_distance;
      const double* xi = a->in_im + k * s->in_distance;
      double* yr = ore + k * odist;
      double* yi = oim + k * odist;
      st = a->kernel(xr, xi, yr, yi, s->plan, work);
      if (st == 0 && scaled) scale(n, a->post_scale, yr, yi);
    }
  } else if (count > 0) {
    const int64_t p = s->padded_length, rows = s->block_rows;
    char* past_work = mine + zeb_serv_round_up(int64_t{s->work_bytes}, kLine);
    double* buf = lay != kGatherToOut ? reinterpret_cast<double*>(past_work) : nullptr;
    for (int64_t k = first; k < first + count && st == 0;) {
      const int64_t m = first + count - k < rows ? first + count - k : rows;
      const double* xr = a->in_re + k * s->in_distance;
      const double* xi = a->in_im + k * s->in_distance;
      double* yr = ore + k * odist;
      double* yi = oim + k * odist;
      // Row r of the block: in the buffer (pitch 2p, imaginary p later) or in the output.
      double* rre = buf ? buf : yr;
      double* rim = buf ? buf + p : yi;
      const int64_t pitch = buf ? 2 * p : s->out_distance;
      if (lay != kStageOut) gather(n, m, rre, rim, pitch, xr, xi, s->in_stride, s->in_distance);
      for (int64_t r = 0; r < m && st == 0; ++r) {
        double* br = rre + r * pitch;
        double* bi = rim + r * pitch;
        st = lay == kStageOut ? a->kernel(xr + r * s->in_distance, xi + r * s->in_distance, br, bi, s->plan, work)
                              : a->kernel(br, bi, br, bi, s->plan, work);
        if (st == 0 && scaled) scale(n, a->post_scale, br, bi);
      }
      if (st == 0 && buf) scatter(n, m, rre, rim, pitch, yr, yi, ostride, odist);
      k += m;
    }
  }
  return st == 0 ? 0 : zeb_dft_prim_status_to_dfti(st);
}

// The single transform on a team: every member runs the plan's team form
// with the team's work, then scales its slice of the output.
int64_t team_body(int64_t t, int64_t nt, void* arg, bool in_place) {
  const Args* a = static_cast<const Args*>(arg);
  const zeb_dft_z1d_split_batch_state* s = a->state;
  double* ore = in_place ? a->in_re : a->out_re;
  double* oim = in_place ? a->in_im : a->out_im;
  const int st = a->team_kernel(a->in_re, a->in_im, ore, oim, s->plan, a->buffers, t, nt, a->phases);
  if (st != 0) return zeb_dft_prim_status_to_dfti(st);
  if (!(a->post_scale == 1.0)) {
    const int64_t lo = s->length * t / nt, hi = s->length * (t + 1) / nt;
    scale(hi - lo, a->post_scale, ore + lo, oim + lo);
  }
  return 0;
}

}  // namespace
ZEB_BUILD_NS_END

// The thread bodies the compute functions hand to the team.
extern "C" int64_t ZEB_SFX(zeb_dft_z1d_split_batch_body_ip)(int64_t t, int64_t nt, void* arg) {
  return ZEB_BUILD_NS::body(t, nt, arg, true);
}
extern "C" int64_t ZEB_SFX(zeb_dft_z1d_split_batch_body_oop)(int64_t t, int64_t nt, void* arg) {
  return ZEB_BUILD_NS::body(t, nt, arg, false);
}
extern "C" int64_t ZEB_SFX(zeb_dft_z1d_split_batch_team_body_ip)(int64_t t, int64_t nt, void* arg) {
  return ZEB_BUILD_NS::team_body(t, nt, arg, true);
}
extern "C" int64_t ZEB_SFX(zeb_dft_z1d_split_batch_team_body_oop)(int64_t t, int64_t nt, void* arg) {
  return ZEB_BUILD_NS::team_body(t, nt, arg, false);
}

ZEB_BUILD_NS_BEGIN
namespace {

// Bytes of the work a team running one transform takes (the plan's team
// form says whether its members share one area), on a line of its own.
int64_t team_work_bytes(const zeb_dft_z1d_split_batch_state* s, int64_t team) {
  return zeb_serv_round_up<int64_t>(ZEB_PRIM(zeb_dft_prim_split_team_work_bytes)(s->plan, team), 64);
}

// Bytes of every member's buffers for one call now: a team running one
// transform takes its team work, and the phases of its passes follow.
// The team is the plan's, which the commit made the task count.
int64_t bytes_for(const dfti_descriptor* d, bool in_place) {
  const zeb_dft_z1d_split_batch_state* s = static_cast<const zeb_dft_z1d_split_batch_state*>(d->candidate_state);
  const int64_t team = d->plan.team.count;
  if (s->one_on_team) return team_work_bytes(s, team) + zeb_serv_team_phases_bytes(ZEB_DFT_PRIM_TEAM_PHASES, team);
  return member_bytes(s, layout_of(s, in_place)) * team;
}

// The call on `bytes` of buffers its caller took (bytes_for of them); the
// team's members never allocate.
int run_on(dfti_descriptor* d, double* a, double* b, double* c, double* e, bool forward, bool in_place,
           char* buffers, int64_t bytes) {
  const zeb_dft_z1d_split_batch_state* s = static_cast<const zeb_dft_z1d_split_batch_state*>(d->candidate_state);
  const int64_t per = member_bytes(s, layout_of(s, in_place)), team = d->plan.team.count;
  const int64_t members = s->one_on_team ? 1 : per != 0 ? bytes / per : team;
  // A single transform's passes, dealt to the team before it starts, in
  // the buffers after its work area.
  zeb_serv_team_phase phases[ZEB_DFT_PRIM_TEAM_PHASES];
  if (s->one_on_team) {
    int64_t units[ZEB_DFT_PRIM_TEAM_PHASES];
    const int32_t count = ZEB_PRIM(zeb_dft_prim_split_team_phases)(s->plan, units);
    zeb_serv_team_phases_deal(phases, count, units, team, buffers + team_work_bytes(s, team));
  }
  Args args{d, s, a + d->input_offset, b + d->input_offset, nullptr, nullptr,
            forward ? ZEB_PRIM(zeb_dft_prim_split_fwd) : ZEB_PRIM(zeb_dft_prim_split_bwd),
            forward ? s->fwd_post_scale : s->bwd_post_scale, buffers, per, members,
            forward ? ZEB_PRIM(zeb_dft_prim_split_team_fwd) : ZEB_PRIM(zeb_dft_prim_split_team_bwd), phases};
  if (!in_place) {
    args.out_re = c + d->output_offset;
    args.out_im = e + d->output_offset;
  }
  const ttl_team_fn body = s->one_on_team ? (in_place ? ZEB_SFX(zeb_dft_z1d_split_batch_team_body_ip)
                                                       : ZEB_SFX(zeb_dft_z1d_split_batch_team_body_oop))
                                          : (in_place ? ZEB_SFX(zeb_dft_z1d_split_batch_body_ip)
                                                      : ZEB_SFX(zeb_dft_z1d_split_batch_body_oop));
  // The team the commit planned, never the domain's whole count.
  return static_cast<int>(zeb_serv_run_planned(team, body, &args));
}

// The same for a composite that runs this descriptor as one of several
// calls and takes every call's buffers before the first: in the placement
// it was committed for.
int64_t call_bytes(const dfti_descriptor* d) { return bytes_for(d, d->placement == DFTI_IN_PLACE_MODE); }
int compute_on(dfti_descriptor* d, void* a, void* b, void* c, void* e, int32_t forward, void* buffers,
               int64_t bytes) {
  return run_on(d, static_cast<double*>(a), static_cast<double*>(b), static_cast<double*>(c), static_cast<double*>(e),
                forward != 0, d->placement == DFTI_IN_PLACE_MODE, static_cast<char*>(buffers), bytes);
}

int run(dfti_descriptor* d, double* a, double* b, double* c, double* e, bool forward, bool in_place) {
  const zeb_dft_z1d_split_batch_state* s = static_cast<const zeb_dft_z1d_split_batch_state*>(d->candidate_state);
  const int64_t bytes = bytes_for(d, in_place);
  char* buffers = nullptr;
  if (bytes != 0) {
    // A team's phases lie after its work, each member's run on a line.
    buffers = static_cast<char*>(zeb_serv_thread_buffer_alloc(static_cast<uint64_t>(bytes), s->one_on_team ? 64 : kAlign));
    if (!buffers) return 1;  // not enough memory
  }
  const int st = run_on(d, a, b, c, e, forward, in_place, buffers, bytes);
  zeb_serv_thread_buffer_free(buffers);
  return st;
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int ZEB_SFX(zeb_dft_z1d_split_batch_fwd_ip)(dfti_descriptor* d, void* re, void* im, void*, void*) {
  return run(d, static_cast<double*>(re), static_cast<double*>(im), nullptr, nullptr, true, true);
}
extern "C" int ZEB_SFX(zeb_dft_z1d_split_batch_bwd_ip)(dfti_descriptor* d, void* re, void* im, void*, void*) {
  return run(d, static_cast<double*>(re), static_cast<double*>(im), nullptr, nullptr, false, true);
}
extern "C" int ZEB_SFX(zeb_dft_z1d_split_batch_fwd_oop)(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return run(d, static_cast<double*>(a), static_cast<double*>(b), static_cast<double*>(c), static_cast<double*>(e), true,
             false);
}
extern "C" int ZEB_SFX(zeb_dft_z1d_split_batch_bwd_oop)(dfti_descriptor* d, void* a, void* b, void* c, void* e) {
  return run(d, static_cast<double*>(a), static_cast<double*>(b), static_cast<double*>(c), static_cast<double*>(e), false,
             false);
}

extern "C" int32_t ZEB_SFX(zeb_dft_z1d_split_batch_commit)(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  if (d->precision != DFTI_DOUBLE || d->forward_domain != DFTI_COMPLEX_DOMAIN ||
      d->complex_storage != DFTI_REAL_REAL_SPLIT || (d->flags & ZEB_DFT_FLAG_TWO_FACTOR_SUB) ||
      d->normalised_dims.count != 1 || d->normalised_batch.count != 1)
    return ZEB_DFT_NOT_APPLICABLE;
  // The split plan takes a 32-bit length: a longer one is left to the later
  // candidates (which refuse it) instead of being truncated.
  if (d->normalised_dims.entries[0].length > INT32_MAX) return ZEB_DFT_NOT_APPLICABLE;
  zeb_dft_candidate_take(self, d, 1);
  auto* s = zeb_dft_candidate_state<zeb_dft_z1d_split_batch_state>(d, 16);
  if (!s) return 1;
  const zeb_dft_dim_triple& dim = d->normalised_dims.entries[0];
  const zeb_dft_dim_triple& bat = d->normalised_batch.entries[0];
  const int32_t n = static_cast<int32_t>(dim.length);
  int32_t kind = ZEB_SCALE_NONE;
  ZEB_SFX(zeb_dft_prim_scale_kind)(d, &kind);
  if (!s->plan || s->length != n || s->scale_kind != kind) {
    if (s->plan) ZEB_PRIM_SHARED(zeb_dft_prim_split_free)(s->plan);
    s->plan = nullptr;
    int st = ZEB_PRIM(zeb_dft_prim_split_create)(&s->plan, n, kind, 0);
    if (st != 0) return zeb_dft_prim_status_to_dfti(st);
    s->length = n;
    s->scale_kind = kind;
    int32_t bytes = 0;
    st = ZEB_PRIM_SHARED(zeb_dft_prim_split_work_size)(s->plan, &bytes);
    if (st != 0) return zeb_dft_prim_status_to_dfti(st);
    s->work_bytes = bytes;
  }
  s->count = bat.length;
  s->in_distance = bat.input_stride;
  s->out_distance = bat.output_stride;
  s->in_stride = dim.input_stride;
  s->out_stride = dim.output_stride;
  const bool plan_scales = kind != ZEB_SCALE_NONE;
  s->fwd_post_scale = plan_scales ? 1.0 : d->forward_scale;
  s->bwd_post_scale = plan_scales ? 1.0 : d->backward_scale;
  const bool in_place = d->placement == DFTI_IN_PLACE_MODE;
  const Layout lay = layout_of(s, in_place);
  const int64_t c = s->count;
  const int64_t g = n <= 32 ? static_cast<int64_t>(static_cast<uint64_t>(c) * static_cast<uint64_t>(n) / 32) : c;
  s->block_rows = 1;
  s->padded_length = 1;
  if (lay == kStageInOut) {
    const int64_t ri = rows_for(s->in_distance);
    s->block_rows = in_place ? ri : (ri > rows_for(s->out_distance) ? ri : rows_for(s->out_distance));
    s->padded_length = padded(n);
  } else if (lay == kStageOut) {
    s->block_rows = rows_for(s->out_distance);
    s->padded_length = padded(n);
  } else if (lay == kGatherToOut) {
    s->block_rows = rows_for(s->in_distance);
  }
  const int64_t b = c / s->block_rows;
  s->task_count = (lay == kDirect || lay == kGatherToOut) ? g : (b > 1 ? b : 1);
  // The team of a single transform: the largest the build's rule finds
  // paying on the committed thread count, and one thread for each call of
  // several user threads; a batch's team is no larger either.
  const int64_t most = d->user_threads > 1 ? 1 : zeb_dft_commit_team(d);
  const int64_t team = zeb_serv_team_for(ZEB_SERV_TEAM_SPLIT, n, in_place, most);
  s->one_on_team = 0;
  s->call_bytes = call_bytes;
  s->compute_on = compute_on;
  if (c == 1 && lay == kDirect && team >= 2 && d->threading->fft_max_threads() >= 2 &&
      ZEB_PRIM(zeb_dft_prim_split_has_team)(s->plan)) {
    s->one_on_team = 1;
    s->task_count = team;
  } else if (s->task_count > most) {
    s->task_count = most;
  }
  // A batch shorter than one member's share still runs on one member.
  if (s->task_count < 1) s->task_count = 1;
  zeb_dft_commit_team_bound(d, s->task_count);
  zeb_dft_candidate_install(
      d, in_place ? ZEB_SFX(zeb_dft_z1d_split_batch_fwd_ip) : ZEB_SFX(zeb_dft_z1d_split_batch_fwd_oop),
      in_place ? ZEB_SFX(zeb_dft_z1d_split_batch_bwd_ip) : ZEB_SFX(zeb_dft_z1d_split_batch_bwd_oop), in_place ? 2 : 4);
  return 0;
}

extern "C" int32_t ZEB_SFX(zeb_dft_z1d_split_batch_release)(const zeb_dft_commit_candidate* self, dfti_descriptor* d) {
  if (const int32_t st = zeb_dft_candidate_uninstall(self, d)) return st;
  zeb_dft_z1d_split_batch_state* s = static_cast<zeb_dft_z1d_split_batch_state*>(d->candidate_state);
  if (s) {
    if (s->plan) ZEB_PRIM_SHARED(zeb_dft_prim_split_free)(s->plan);
    zeb_serv_free(s);
    d->candidate_state = nullptr;
  }
  return 0;
}

extern "C" const zeb_dft_commit_candidate ZEB_SFX(zeb_dft_z1d_split_batch_candidate) = {
    ZEB_SFX(zeb_dft_z1d_split_batch_commit), ZEB_SFX(zeb_dft_z1d_split_batch_release), &zeb_dft_z1d_row_split_batch};
