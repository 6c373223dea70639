/* The plans of the parallel power-of-two drivers, one row per length
 * N = 2^10 to 2^26, shared by the 8-, 4- and 2-part frames so that every
 * part count computes the same operations.
 *
 * N = B x M.  Region 1 computes the M-point DFT of each residue class
 * x_b[n] = in[b + B n] (b < B) into the contiguous block out[M b ...], by
 * decimation in time: the leaf pass of radix f[0] reads the input, and the
 * level-j pass (radix f[j], j >= 1) combines f[j] sub-transforms of length
 * M_{j-1} = f[0]...f[j-1] in place at stride M_{j-1}, twiddled by
 * w_{M_j}(t g).  Region 2 combines the B blocks with one twiddled radix-B
 * pass per column q < M, in place at stride M, twiddled by w_N(q b).
 *
 * Twiddle buffer: entries {cos, sin} of w_L(x) = (cos(x c_L), sin(x c_L)),
 * x an integer product and c_L the double nearest to 2 pi / L; the region-2
 * table (N entries, row q = entries B q ... B q + B - 1) at entry 0, then the
 * table of level 1, 2, ... (M_j entries each, row t = f[j] entries). */
#ifndef ZEB_DFT_PPOW2_PPOW2_PLANS_H
#define ZEB_DFT_PPOW2_PPOW2_PLANS_H

#include <cstdint>

namespace zeb_ppow2 {

constexpr int kMinLog2 = 10;
constexpr int kMaxLog2 = 26;
constexpr int kMaxLevels = 5;

struct Plan {
  int outer;                 // B, the radix of region 2
  int levels;                // passes of region 1
  int radix[kMaxLevels];     // f[0] (the leaf, reading the input) first
};

// Radix 32 wherever it divides, a 16 or 8 pass for the remainder: few
// passes over memory, every part count the same operations.
constexpr Plan kPlans[kMaxLog2 - kMinLog2 + 1] = {
    {32, 1, {32}},                 // 2^10
    {16, 2, {16, 8}},              // 2^11
    {8, 2, {16, 32}},              // 2^12
    {8, 2, {32, 32}},              // 2^13
    {16, 2, {32, 32}},             // 2^14
    {32, 2, {32, 32}},             // 2^15
    {8, 3, {8, 32, 32}},           // 2^16
    {8, 3, {16, 32, 32}},          // 2^17
    {8, 3, {32, 32, 32}},          // 2^18
    {8, 4, {8, 8, 32, 32}},        // 2^19
    {8, 4, {16, 8, 32, 32}},       // 2^20
    {8, 4, {8, 32, 32, 32}},       // 2^21
    {8, 4, {16, 32, 32, 32}},      // 2^22
    {8, 4, {32, 32, 32, 32}},      // 2^23
    {8, 5, {8, 8, 32, 32, 32}},    // 2^24
    {8, 5, {16, 8, 32, 32, 32}},   // 2^25
    {8, 5, {8, 32, 32, 32, 32}},   // 2^26
};

constexpr const Plan& plan_of(int log2n) { return kPlans[log2n - kMinLog2]; }

// Entry offsets of the twiddle tables of a plan, and the buffer's size.
struct Layout {
  int64_t level_offset[kMaxLevels];  // level j >= 1; level 0 has no twiddles
  int64_t sub_length[kMaxLevels];    // M_j
  int64_t entries;
};

constexpr Layout layout_of(int log2n) {
  const Plan& p = plan_of(log2n);
  Layout l{};
  int64_t next = int64_t{1} << log2n;
  int64_t m = 1;
  for (int j = 0; j < p.levels; ++j) {
    m *= p.radix[j];
    l.sub_length[j] = m;
    if (j > 0) {
      l.level_offset[j] = next;
      next += m;
    }
  }
  l.entries = next;
  return l;
}

}  // namespace zeb_ppow2

#endif
