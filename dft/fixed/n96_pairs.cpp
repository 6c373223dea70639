// Map FIXED, builds avx avx2.
// Two length-96 transforms at once, one in each 128-bit half of every
// register, by the prime-factor split 96 = 3 x 32: length-3 transforms over
// Good's input map, three split-radix length-32 transforms, and the output
// map of the Chinese remainder theorem.  No twiddle table: the only constants
// are broadcast cosines and sines, and the halves never exchange data.  The
// arithmetic is generated (fixed_butterflies.h); this file moves the data.
#include <utility>

#include "dft/fixed/fixed_butterflies.h"
#include "dft/fixed/fixed_kernels.h"
#include "dft/support/stream_out.h"
#include "service/build/vec128.h"
#include "service/build/vec256.h"

ZEB_BUILD_NS_BEGIN
namespace fixed {
namespace {

// The same element of two transforms `distance` doubles apart.
inline pd pair_load(const double* p, int64_t distance) {
  return vec4::join(vec::ldu(p), vec::ldu(p + distance));
}

// Where a transform's inputs come from: input I is a[I].
struct FromArray {
  const pd* a;
  template <int I>
  pd at() const {
    return a[I];
  }
};

// The length-3 step of column q: elements 3q, 3q + 32 and 3q + 64 (mod 96).
// Rows 1 and 2 go to y, row 0 is returned.
template <int Q, bool Fwd>
pd three(const double* in, int64_t in_distance, pd (&y)[3][32]) {
  pd row0;
  Butterfly<3>::run<Fwd>([&](int r) { return pair_load(in + 2 * ((3 * Q + 32 * r) % 96), in_distance); },
                         [&](int k, pd v) {
                           if (k == 0)
                             row0 = v;
                           else
                             y[k][Q] = v;
                         });
  return row0;
}

// Row 0 straight from the loaded inputs: its input q comes from the
// length-3 step of column q made on demand, which leaves rows 1 and 2 in y.
// Each column is asked for once, in the order of the row's recursion.
template <bool Fwd>
struct FromThree {
  const double* in;
  int64_t in_distance;
  pd (&y)[3][32];
  template <int Q>
  pd at() const {
    return three<Q, Fwd>(in, in_distance, y);
  }
};

// Line j (0 to 47) of the pair at `ahead` asked into the cache with hint H:
// line j / 2 of its first transform for even j, of its second for odd j.
template <int H>
inline void fetch_line(const double* ahead, int64_t distance, int j) {
  const double* t = j % 2 ? ahead + distance : ahead;
  _mm_prefetch(reinterpret_cast<const char*>(t) + 64 * (j / 2), static_cast<_mm_hint>(H));
}

// The 3 KiB of the pair at `ahead` asked into the cache with hint H, a line
// of each transform per step.
template <int H>
inline void fetch_pair(const double* ahead, int64_t distance) {
  const char* next = reinterpret_cast<const char*>(ahead);
  for (int64_t b = 0; b < 16 * 96; b += 64) {
    _mm_prefetch(next + b, static_cast<_mm_hint>(H));
    _mm_prefetch(next + 8 * distance + b, static_cast<_mm_hint>(H));
  }
}

// Output l of the length-32 transform of row R is output k = (64 R + 33 l)
// mod 96 (k = R mod 3, k = l mod 32): its two halves leave for the two
// transforms as soon as the row's last combine has made it, so the stores
// spread over the three rows instead of queueing behind the last one.
// Beside every second output one line of the pair at `ahead` is asked for.
template <int R>
struct ToOutput {
  double* out;
  int64_t out_distance;
  const double* ahead;
  int64_t in_distance;
  template <int L>
  void put(pd v) const {
    constexpr int i = 32 * R + L;
    if constexpr (i % 2 == 0) fetch_line<_MM_HINT_T0>(ahead, in_distance, i / 2);
    constexpr int k = (64 * R + 33 * L) % 96;
    vec::stu(out + 2 * k, vec4::lo_half(v));
    vec::stu(out + out_distance + 2 * k, vec4::hi_half(v));
  }
};

// The same outputs kept whole, element k of both transforms in stage[k].
template <int R>
struct ToStage {
  pd* stage;
  template <int L>
  void put(pd v) const {
    stage[(64 * R + 33 * L) % 96] = v;
  }
};

// One pair: all 96 elements of both transforms are loaded before the first
// result is stored, so the output may be the input.  The pair at `ahead` is
// fetched a line beside every second result, so that its misses overlap the
// work instead of queueing in one burst.  Everything is inlined into the one
// body (flatten), so no row's values pass through the stack.
template <bool Fwd, int... Q>
__attribute__((flatten)) void pair(const double* in, int64_t in_distance, double* out, int64_t out_distance,
                                   const double* ahead, const double* out_ahead, std::integer_sequence<int, Q...>) {
  pd y[3][32];
  ((y[0][Q] = three<Q, Fwd>(in, in_distance, y)), ...);
  if (out_ahead) fetch_pair<_MM_HINT_T0>(out_ahead, out_distance);
  SplitRadix32<Fwd>::run(FromArray{y[0]}, ToOutput<0>{out, out_distance, ahead, in_distance});
  SplitRadix32<Fwd>::run(FromArray{y[1]}, ToOutput<1>{out, out_distance, ahead, in_distance});
  SplitRadix32<Fwd>::run(FromArray{y[2]}, ToOutput<2>{out, out_distance, ahead, in_distance});
}

template <bool Fwd>
void pair_loop(const double* in, double* out, int64_t count, int64_t in_distance, int64_t out_distance) {
  // Two pairs ahead: one pair's work is too short to cover a memory fetch.
  for (int64_t p = 0; p < count; p += 2, in += 2 * in_distance, out += 2 * out_distance) {
    const double* ahead = p + 4 < count ? in + 4 * in_distance : in;
    const double* out_ahead = p + 4 < count && out != in ? out + 4 * out_distance : nullptr;
    pair<Fwd>(in, in_distance, out, out_distance, ahead, out_ahead, std::make_integer_sequence<int, 32>());
  }
}

// Elements [k0, k1) of a staged pair leave by non-temporal stores, which
// write whole lines without first reading them; beside every second element
// one line of the pair at `ahead`, when there is one, is asked for.
inline void stream_out(const pd* stage, double* out, int64_t out_distance, int k0, int k1, const double* ahead,
                       int64_t in_distance) {
  const double* st = reinterpret_cast<const double*>(stage);
  for (int k = k0; k < k1; ++k) {
    if (ahead && k % 2 == 0) fetch_line<_MM_HINT_NTA>(ahead, in_distance, k / 2);
    vec::stream(out + 2 * k, vec::ld(st + 4 * k));
    vec::stream(out + out_distance + 2 * k, vec::ld(st + 4 * k + 2));
  }
}

// Streaming (out of place, output far larger than the caches): the results
// gather in `stage` and leave in address order by whole-line stores while
// the next pair is made, a third after its first row and the rest after its
// second, so that no output line is read before it is written and the
// stores have work beside them.  The input of the pair after next is read
// only once: it is asked for with the hint that keeps it out of the outer
// caches.
template <bool Fwd>
__attribute__((flatten)) void pair_streamed(const double* in, int64_t in_distance, pd* stage, const pd* prev,
                                            double* prev_out, int64_t out_distance, const double* ahead) {
  pd y[3][32];
  SplitRadix32<Fwd>::run(FromThree<Fwd>{in, in_distance, y}, ToStage<0>{stage});
  if (!prev) fetch_pair<_MM_HINT_NTA>(ahead, in_distance);
  if (prev) stream_out(prev, prev_out, out_distance, 0, 32, ahead, in_distance);
  SplitRadix32<Fwd>::run(FromArray{y[1]}, ToStage<1>{stage});
  if (prev) stream_out(prev, prev_out, out_distance, 32, 96, ahead, in_distance);
  SplitRadix32<Fwd>::run(FromArray{y[2]}, ToStage<2>{stage});
}

template <bool Fwd>
void pair_loop_streamed(const double* in, double* out, int64_t count, int64_t in_distance, int64_t out_distance) {
  alignas(32) pd stages[2][96];
  const pd* prev = nullptr;
  double* prev_out = nullptr;
  for (int64_t p = 0; p < count; p += 2, in += 2 * in_distance, out += 2 * out_distance) {
    const double* ahead = p + 4 < count ? in + 4 * in_distance : in;
    pd* stage = stages[(p / 2) % 2];
    pair_streamed<Fwd>(in, in_distance, stage, prev, prev_out, out_distance, ahead);
    prev = stage;
    prev_out = out;
  }
  if (prev) stream_out(prev, prev_out, out_distance, 0, 96, nullptr, 0);
  _mm_sfence();
}

// The non-temporal stores need every output 16-byte aligned: the first one,
// and an even distance in doubles (which the team bodies always pass).
template <bool Fwd>
void pairs(const double* in, double* out, int64_t count, int64_t in_distance, int64_t out_distance) {
  const bool stream = out != in && count * out_distance * 8 >= zeb_stream_share_bytes() && out_distance % 2 == 0 &&
                      reinterpret_cast<uintptr_t>(out) % 16 == 0;
  if (stream)
    pair_loop_streamed<Fwd>(in, out, count, in_distance, out_distance);
  else
    pair_loop<Fwd>(in, out, count, in_distance, out_distance);
}

}  // namespace
}  // namespace fixed
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS::fixed;

extern "C" __m256d ZEB_SFX(zeb_dft_fixed_pair_load)(const double* p, int64_t distance) {
  return pair_load(p, distance);
}

#define ZEB_FIXED_PAIRS(dir, fwd)                                                                                 \
  extern "C" void ZEB_SFX(zeb_dft_fixed_n96_pairs_kernel_##dir)(double* data, int64_t count, int64_t distance) {  \
    pairs<fwd>(data, data, count, distance, distance);                                                            \
  }                                                                                                               \
  extern "C" void ZEB_SFX(zeb_dft_fixed_n96_pairs_out_kernel_##dir)(const double* in, double* out, int64_t count, \
                                                                    int64_t in_distance, int64_t out_distance) {  \
    pairs<fwd>(in, out, count, in_distance, out_distance);                                                        \
  }                                                                                                               \
  extern "C" void ZEB_SFX(zeb_dft_fixed_n96_pairs_##dir)(double* data, int64_t count, int64_t distance) {         \
    ZEB_SFX(zeb_dft_fixed_n96_pairs_kernel_##dir)(data, count, distance);                                         \
  }                                                                                                               \
  extern "C" void ZEB_SFX(zeb_dft_fixed_n96_pairs_out_##dir)(const double* in, double* out, int64_t count,        \
                                                             int64_t in_distance, int64_t out_distance) {         \
    ZEB_SFX(zeb_dft_fixed_n96_pairs_out_kernel_##dir)(in, out, count, in_distance, out_distance);                 \
  }
ZEB_FIXED_PAIRS(fwd, true)
ZEB_FIXED_PAIRS(bwd, false)
