// The driver frame of the parallel power-of-two drivers, one template over
// the part count K, and the exported driver names.  A region's K parts are
// shared among the team in contiguous runs; a part's operations do not
// depend on the thread that runs it nor on K, and no part keeps scratch
// outside the output, so results are identical for every team size and
// concurrent calls on one descriptor share nothing but read-only twiddles.
#include <cstddef>
#include <cstring>

#include "dft/ppow2/pass_kernels.h"
#include "dft/ppow2/ppow2.h"
#include "dft/ppow2/ppow2_plans.h"
#include "service/service.h"

namespace zeb_ppow2 {
namespace {

typedef void (*PassFn)(double* out, const double* in, ptrdiff_t is, ptrdiff_t os, const double* row);

// [forward][twiddled][radix 8, 16, 32]
const PassFn kPasses[2][2][3] = {
    {{pass<8, false, false>, pass<16, false, false>, pass<32, false, false>},
     {pass<8, false, true>, pass<16, false, true>, pass<32, false, true>}},
    {{pass<8, true, false>, pass<16, true, false>, pass<32, true, false>},
     {pass<8, true, true>, pass<16, true, true>, pass<32, true, true>}},
};

PassFn pass_of(bool fwd, bool twiddled, int radix) {
  return kPasses[fwd][twiddled][radix == 8 ? 0 : radix == 16 ? 1 : 2];
}

struct Call {
  const Plan* plan;
  Layout layout;
  bool fwd;
  const double* in;
  double* out;
  const double* tw;
  int64_t n;
  int parts;
  int region;
};

// Columns t0 .. t1 - 1 of a twiddled radix-r pass in place on o: column t
// has its r elements at o + t + m * stride and its twiddle row at row + r t.
// At strides of 4 KiB and more the r elements of a column share one set of
// the level-1 cache, so neighbouring columns would miss on lines the last
// one just brought in: groups of four columns are copied into a buffer on
// the thread's stack (each row one 64-byte run), passed there and copied
// back.  The pass computes the same operations either way.
void column_pass(PassFn f, int r, double* o, ptrdiff_t stride, int64_t t0, int64_t t1, const double* row) {
  constexpr int kGroup = 4;
  int64_t t = t0;
  if (stride >= 256) {
    alignas(64) double buf[32 * kGroup * 2];
    for (; t + kGroup <= t1; t += kGroup) {
      for (int m = 0; m < r; ++m) std::memcpy(buf + 2 * kGroup * m, o + 2 * (t + m * stride), kGroup * 16);
      for (int g = 0; g < kGroup; ++g) f(buf + 2 * g, buf + 2 * g, kGroup, kGroup, row + 2 * r * (t + g));
      for (int m = 0; m < r; ++m) std::memcpy(o + 2 * (t + m * stride), buf + 2 * kGroup * m, kGroup * 16);
    }
  }
  for (; t < t1; ++t) f(o + 2 * t, o + 2 * t, stride, stride, row + 2 * r * t);
}

// The M_j-point DFT of x[0], x[s], x[2s], ... into o[0 .. M_j - 1].
void sub_transform(const Call& c, int j, const double* x, ptrdiff_t s, double* o) {
  const int r = c.plan->radix[j];
  if (j == 0) {
    pass_of(c.fwd, false, r)(o, x, s, 1, nullptr);
    return;
  }
  const int64_t mp = c.layout.sub_length[j - 1];
  for (int g = 0; g < r; ++g) sub_transform(c, j - 1, x + 2 * g * s, s * r, o + 2 * g * mp);
  const double* table = c.tw + 2 * c.layout.level_offset[j];
  column_pass(pass_of(c.fwd, true, r), r, o, mp, 0, mp, table);
}

// Region 1, part p: the blocks b of its share.  Region 2, part p: the
// columns q of its share.
void run_part(const Call& c, int p) {
  const int b_count = c.plan->outer;
  const int64_t m = c.n / b_count;
  if (c.region == 1) {
    const int per = b_count / c.parts;
    for (int b = p * per; b < (p + 1) * per; ++b)
      sub_transform(c, c.plan->levels - 1, c.in + 2 * b, b_count, c.out + 2 * m * b);
    return;
  }
  const int64_t per = m / c.parts;
  column_pass(pass_of(c.fwd, true, b_count), b_count, c.out, m, p * per, (p + 1) * per, c.tw);
}

// The plain static schedule: thread i of T runs one contiguous run of parts,
// the first K mod T threads one part more.
int64_t region_body(void*, int64_t ithr, int64_t nthr, void* arg) {
  const Call& c = *static_cast<const Call*>(arg);
  const int64_t q = c.parts / nthr, r = c.parts % nthr;
  const int64_t lo = ithr * q + (ithr < r ? ithr : r);
  const int64_t count = q + (ithr < r ? 1 : 0);
  for (int64_t p = lo; p < lo + count; ++p) run_part(c, static_cast<int>(p));
  return 0;
}

void run_region(Call& c, int region, int64_t team) {
  c.region = region;
  // A team whose bookkeeping cannot be allocated runs on the calling thread.
  if (ttl_parallel_syncable_dynamic_team(team, region_body, &c) != 0) region_body(nullptr, 0, 1, &c);
}

template <int K> int32_t frame(int log2n, bool fwd, void* input, void* output, dfti_descriptor* d, void* tw) {
  static_assert(K == 2 || K == 4 || K == 8, "two, four or eight parts");
  // The committed count bounded by what the domain may use now; dynamic
  // adjustment also drops the threads that would find no part.
  int64_t team = zeb_serv_domain_max_threads(2);
  if (d->thread_count < team) team = d->thread_count;
  if (zeb_serv_get_dynamic() && team > K) team = K;
  if (team < 1) team = 1;

  Call c{&plan_of(log2n), layout_of(log2n), fwd, static_cast<const double*>(input), static_cast<double*>(output),
         static_cast<const double*>(tw), int64_t{1} << log2n, K, 0};
  run_region(c, 1, team);
  run_region(c, 2, team);

  const double s = fwd ? d->node_forward_scale : d->node_backward_scale;
  if (!(s == 1.0)) {
    double* o = c.out;
    for (int64_t i = 0; i < 2 * c.n; ++i) o[i] *= s;
  }
  return 0;
}

}  // namespace
}  // namespace zeb_ppow2

#define ZEB_PPOW2_DRIVERS(K, L, N)                                                                           \
  extern "C" int32_t zeb_dft_dft_##N##_##K##p_fwd(void* input, void* output, dfti_descriptor* d, void* tw) { \
    return zeb_ppow2::frame<K>(L, true, input, output, d, tw);                                               \
  }                                                                                                          \
  extern "C" int32_t zeb_dft_dft_##N##_##K##p_inv(void* input, void* output, dfti_descriptor* d, void* tw) { \
    return zeb_ppow2::frame<K>(L, false, input, output, d, tw);                                              \
  }
ZEB_PPOW2_LENGTHS(ZEB_PPOW2_DRIVERS, 8)
ZEB_PPOW2_LENGTHS(ZEB_PPOW2_DRIVERS, 4)
ZEB_PPOW2_LENGTHS(ZEB_PPOW2_DRIVERS, 2)
