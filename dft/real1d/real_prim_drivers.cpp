// Map REAL_PRIM, builds sse2 sse3 ssse3 sse42 avx.
// The drivers of the real plan object and the wrappers of the packed
// conjugate-even layouts.  The drivers read and write the Nyquist-second
// order; the wrappers run the same dispatch and rearrange the spectrum after
// a forward transform, or before a backward one.  Input and output may be
// the same array.
#include <cstdint>

#include "dft/real1d/halfspec_order.h"
#include "dft/real1d/real1d_params.h"
#include "dft/real1d/rcodelet_slots.h"
#include "dft/real1d/real1d.h"
#include "dft/real1d/split_bwd.h"
#include "dft/support/prefetch_next.h"
#include "dft/support/stream_out.h"

using spec_t = zeb_dft_prim_spec;

ZEB_BUILD_NS_BEGIN
namespace {

int check(const void* in, const void* out, const spec_t* p) {
  if (!p) return ZEB_PRIM_NULL;
  if (p->kind != ZEB_KIND_REAL) return ZEB_PRIM_BAD_KIND;
  if (!in || !out) return ZEB_PRIM_NULL;
  return 0;
}

// Runs body(work area): the caller's buffer from its next 32-byte boundary,
// or a block of the object's work bytes taken and released here.
template <class Body>
int with_work(const spec_t* p, void* work, Body body) {
  if (p->work_bytes <= 0) return body(nullptr);
  if (work) return body(reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(work) + 31) & ~uintptr_t(31)));
  char* own = static_cast<char*>(ZEB_PRIM_SHARED(zeb_dft_prim_alloc)(p->work_bytes));
  if (!own) return ZEB_PRIM_NO_MEMORY;
  int s = body(own);
  ZEB_PRIM_SHARED(zeb_dft_prim_dealloc)(own);
  return s;
}

void scale(const spec_t* p, double* out) { ZEB_SFX(zeb_dft_prim_scale_vector)(p->scale, out, p->length); }

// Forward transform of N > 16 into the Nyquist-second order.
int forward_long(const double* in, double* out, spec_t* p, char* w) {
  int32_t n = p->length;
  if (p->is_pow2) return ZEB_SFX(zeb_dft_rdft_pow2_fwd)(in, out, p->pow2_sub, w);
  int s = 0;
  if (n % 2 == 1) {
    if (p->is_mixed) {
      ZEB_SFX(zeb_dft_rdft_mixed_fwd)(p, in, out, w);
    } else if (n > kReal1d.direct_odd) {
      s = ZEB_SFX(zeb_dft_rdft_chirp_fwd)(p, in, out, w);
    } else {
      ZEB_REAL_DIRECT(fwd)(in, out, n, p->direct_table, w);
    }
  } else {
    int32_t h = n / 2;
    if (h <= 16) {
      zeb_half_cplx_fwd(in, out, h, p, w);
    } else if (p->is_mixed) {
      ZEB_SFX(zeb_dft_prim_mixed_cplx_fwd)(p, in, out, w);
    } else if (h > kPrim.odd_limit) {
      s = ZEB_SFX(zeb_dft_prim_bluestein_cplx)(p, in, out, h, 1, w);
    } else {
      ZEB_SFX(zeb_dft_prim_direct_cplx)(in, out, h, 1, p->direct_table, w);
    }
    if (s == 0) ZEB_SFX(zeb_dft_rdft_post_fwd)(out, h, static_cast<const double*>(p->real_twiddles));
  }
  if (s == 0 && p->fwd_scaled) scale(p, out);
  return s;
}

// Backward transform of an even N > 16 that is not a power of two, X_0 and
// X_N/2 given apart (x0, xh) and the other bins where the Nyquist-second
// order holds them: the split step into out, then the half-length complex
// transform in place on out.  in may be out.
int backward_even(double x0, double xh, const double* in, double* out, spec_t* p, char* w) {
  int32_t h = p->length / 2;
  int s = 0;
  rdft_pre_bwd_split(x0, xh, in, out, h, static_cast<const double*>(p->real_twiddles2));
  if (h <= 16) {
    zeb_half_cplx_bwd(out, h);
  } else if (p->is_mixed) {
    ZEB_SFX(zeb_dft_prim_mixed_cplx_bwd)(p, out, out, w);
  } else if (h > kPrim.odd_limit) {
    s = ZEB_SFX(zeb_dft_prim_bluestein_cplx)(p, out, out, h, -1, w);
  } else {
    ZEB_SFX(zeb_dft_prim_direct_cplx)(out, out, h, -1, p->direct_table, w);
  }
  if (s == 0 && p->bwd_scaled) scale(p, out);
  return s;
}

// Backward transform of N > 16 from the Nyquist-second order; in may be out.
int backward_long(const double* in, double* out, spec_t* p, char* w) {
  int32_t n = p->length;
  if (p->is_pow2) return ZEB_SFX(zeb_dft_rdft_pow2_bwd)(in, out, p->pow2_sub, w);
  if (n % 2 == 0) return backward_even(in[0], in[1], in, out, p, w);
  int s = 0;
  if (p->is_mixed) {
    ZEB_SFX(zeb_dft_rdft_mixed_bwd)(p, in, out, w);
  } else if (n > kReal1d.direct_odd) {
    s = ZEB_SFX(zeb_dft_rdft_chirp_bwd)(p, in, out, w);
  } else {
    ZEB_REAL_DIRECT(bwd)(in, out, n, p->direct_table, w);
  }
  if (s == 0 && p->bwd_scaled) scale(p, out);
  return s;
}

int forward(const double* in, double* out, spec_t* p, void* work) {
  if (p->length <= 16) {
    zeb_real_codelet_fwd(in, out, p->length, p->fwd_scaled, p->scale, p, work);
    return 0;
  }
  return with_work(p, work, [&](char* w) { return forward_long(in, out, p, w); });
}

// Backward transform in place on out, which already holds the
// Nyquist-second order.
int backward_in_place(double* out, spec_t* p, void* work) {
  if (p->length <= 16) {
    zeb_real_codelet_bwd(out, out, p->length, p->bwd_scaled, p->scale, p, work);
    return 0;
  }
  return with_work(p, work, [&](char* w) { return backward_long(out, out, p, w); });
}

// The post-processing of a forward transform of even N > 32 whose
// half-length transform is in y: the split step, then the half-spectrum
// layout.
void post_halfspec(double* y, const spec_t* p) {
  ZEB_SFX(zeb_dft_rdft_post_fwd)(y, p->length / 2, static_cast<const double*>(p->real_twiddles));
  zeb_halfspec_from_nyquist_second(y, p->length);
}

}  // namespace
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;

extern "C" int32_t ZEB_SFX(zeb_dft_prim_real_fwd)(void* in, void* out, spec_t* p, void* work) {
  if (int s = check(in, out, p)) return s;
  return forward(static_cast<const double*>(in), static_cast<double*>(out), p, work);
}

extern "C" int32_t ZEB_SFX(zeb_dft_prim_real_bwd)(void* in, void* out, spec_t* p, void* work) {
  if (int s = check(in, out, p)) return s;
  const double* x = static_cast<const double*>(in);
  double* y = static_cast<double*>(out);
  if (p->length <= 16) {
    zeb_real_codelet_bwd(x, y, p->length, p->bwd_scaled, p->scale, p, work);
    return 0;
  }
  return with_work(p, work, [&](char* w) { return backward_long(x, y, p, w); });
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_halfspec_fwd)(void* in, void* out, spec_t* p, void* work) {
  if (int s = check(in, out, p)) return s;
  double* y = static_cast<double*>(out);
  int s = forward(static_cast<const double*>(in), y, p, work);
  zeb_halfspec_from_nyquist_second(y, p->length);
  return s;
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_halfspec_bwd)(void* in, void* out, spec_t* p, void* work) {
  if (int s = check(in, out, p)) return s;
  const double* x = static_cast<const double*>(in);
  double* y = static_cast<double*>(out);
  int32_t n = p->length;
  // Past the codelets an even length starts with the split step, which
  // reads bins 1 .. N/2 - 1 where this layout has them: it takes X_N/2
  // from its place, and the copy into the Nyquist-second order is not made.
  if (n % 2 == 0 && n > 32)
    return with_work(p, work, [&](char* w) {
      return p->is_pow2 ? rdft_pow2_bwd_split(x[0], x[n], x, y, p->pow2_sub, w) : backward_even(x[0], x[n], x, y, p, w);
    });
  zeb_halfspec_to_nyquist_second(x, y, n);
  return backward_in_place(y, p, work);
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_realpairs_fwd)(void* in, void* out, spec_t* p, void* work) {
  if (int s = check(in, out, p)) return s;
  double* y = static_cast<double*>(out);
  int s = forward(static_cast<const double*>(in), y, p, work);
  int32_t n = p->length;
  if (n % 2 == 0 && n > 2) {
    double t = y[1];
    for (int32_t j = 1; j <= n - 2; ++j) y[j] = y[j + 1];
    y[n - 1] = t;
  }
  return s;
}

extern "C" int32_t ZEB_SFX(zeb_dft_d1d_realpairs_bwd)(void* in, void* out, spec_t* p, void* work) {
  if (int s = check(in, out, p)) return s;
  const double* x = static_cast<const double*>(in);
  double* y = static_cast<double*>(out);
  int32_t n = p->length;
  y[0] = x[0];
  if (n % 2 == 0) {
    double t = x[n - 1];
    for (int32_t j = n - 2; j >= 1; --j) y[j + 1] = x[j];
    y[1] = t;
  } else {
    for (int32_t j = 1; j < n; ++j) y[j] = x[j];
  }
  return backward_in_place(y, p, work);
}

// count forward transforms into the half-spectrum layout, in + t in_step to
// out + t out_step (doubles), two at a time through the half-length plan's
// routine for two transforms, each with the bits of zeb_dft_d1d_halfspec_fwd.
// Each pair asks for the lines of the pair after it while it computes.
// stream: out and out_step whole 16-byte units, and each row made in a buffer
// and left by streaming stores.  in may be out when each row's output takes
// the room of its own input.  The status of the transforms.
// Rows of the longest half length a small plan has, 500 points.
constexpr int64_t kPairRowDoubles = 1002;

static int32_t two_batch_fwd(spec_t* p, const double* in, double* out, int64_t count,
                         int64_t in_step, int64_t out_step, int32_t stream, void* work) {
  const zeb_dft_prim_pair_fn two = ZEB_SFX(zeb_dft_prim_mixed_small_pair)(p, 1);
  const int64_t n = p->length, in_bytes = 8 * n, out_bytes = 8 * (n + 2);
  alignas(64) double buf[2][kPairRowDoubles];
  for (int64_t t = 0; t + 1 < count; t += 2) {
    if (t + 3 < count) {
      zeb_prefetch_next_vector(in + (t + 2) * in_step, in_bytes);
      zeb_prefetch_next_vector(in + (t + 3) * in_step, in_bytes);
    }
    double* y = out + t * out_step;
    double* ya = stream ? buf[0] : y;
    double* yb = stream ? buf[1] : y + out_step;
    two(in + t * in_step, in + (t + 1) * in_step, ya, yb, p);
    post_halfspec(ya, p);
    post_halfspec(yb, p);
    if (stream) {
      zeb_stream_lines(y, ya, out_bytes);
      zeb_stream_lines(y + out_step, yb, out_bytes);
    }
  }
  if (stream) _mm_sfence();
  if (count % 2 == 0) return 0;
  const int64_t t = count - 1;
  return ZEB_SFX(zeb_dft_d1d_halfspec_fwd)(const_cast<double*>(in + t * in_step), out + t * out_step, p, work);
}

extern "C" zeb_dft_rdft_two_batch_fn ZEB_SFX(zeb_dft_rdft_two_batch_fwd)(const spec_t* p) {
  const int64_t n = p ? p->length : 0;
  if (!p || p->kind != ZEB_KIND_REAL || n % 2 || p->is_pow2 || n / 2 <= 16 || p->fwd_scaled ||
      n + 2 > kPairRowDoubles || !ZEB_SFX(zeb_dft_prim_mixed_small_pair)(p, 1))
    return nullptr;
  return two_batch_fwd;
}
