/* The radix-4 family's steps inside one build: the bit reversals of one
 * array by a swap-pair table, the 64-point passes, and the radix-4 passes
 * over one or many transforms with their roots made ready once.  Per-build
 * code. */
#ifndef ZEB_DFT_POW2_RADIX4_STEPS_H
#define ZEB_DFT_POW2_RADIX4_STEPS_H

#include <emmintrin.h>

#include "dft/pow2/radix4.h"
#include "service/build/build.h"
#include "service/build/vec128.h"
#include "service/build/vec256.h"
ZEB_BUILD_NS_BEGIN
#include "dft/pow2/one_vec.h"

/* One array of split data put into bit-reversed order by the swap-pair
 * table of its length, out of place or in place. */
void bitrev_part_outplace(const double* in, double* out, int64_t n, const int32_t* pairs);
void bitrev_part_inplace(double* data, int64_t n, const int32_t* pairs);
/* The same for 64 points, its roots made ready once per process. */
void radix4_passes_64(bool fwd, const double* in, double* out);
/* The roots of the radix-4 stages that follow the first sweep of n-point
 * passes, n <= 512, made ready once for passes over many transforms: stage
 * by stage from the shortest, three per position (16 KiB at 512 points). */
struct StageRoots {
  static constexpr int64_t kMaxPoints = 512;
  Root w[8 + 32 + 128][3];
};
void radix4_stage_roots(bool fwd, StageRoots* r, int64_t n, const double* triples);
/* The radix-4 passes on count consecutive transforms of n points each in
 * bit-reversed order, every root made ready once for all of them; the
 * radix-4 stages' roots from `ready` when not null (made for n). */
void radix4_passes_many(bool fwd, double* data, int64_t n, int64_t count, const double* triples,
                        const StageRoots* ready = nullptr);
/* The radix-4 passes on split data in bit-reversed order. */
void split_radix4_passes(bool fwd, double* re, double* im, int64_t n, const double* triples);
ZEB_BUILD_NS_END

#endif
