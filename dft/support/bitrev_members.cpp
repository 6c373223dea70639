// Map SUP_BITREV, builds sse3 ssse3 sse42 avx.
// The bit-reversal permutations of one build, every element kind from the
// templates of bitrev_permute.h.  Interleaved complex data (z) is moved in
// vector registers, aligned when the arrays lie on 16-byte boundaries; the
// narrower kinds move through general registers at any address.
#include "dft/support/bitrev.h"
#include "dft/support/bitrev_permute.h"

namespace bitrev = ZEB_BUILD_NS::bitrev;

namespace {
constexpr int64_t kOutplaceThreshold = 65536;  // elements: 1 MiB of z data
constexpr int64_t kOutplaceThresholdS = 131072;

inline char* bytes(void* p) { return static_cast<char*>(p); }
inline const char* bytes(const void* p) { return static_cast<const char*>(p); }
}  // namespace

extern "C" void ZEB_SFX(zeb_dft_sup_bitrev_z_inplace)(void* data, int64_t n, const int32_t* t) {
  if (bitrev::aligned16(data))
    bitrev::index_inplace<bitrev::Z16Aligned>(bytes(data), n, t);
  else
    bitrev::index_inplace<bitrev::Z16Unaligned>(bytes(data), n, t);
}

extern "C" void ZEB_SFX(zeb_dft_sup_bitrev_z_outplace)(const void* in, void* out, int64_t n, const int32_t* t) {
  if (bitrev::aligned16(in) && bitrev::aligned16(out))
    bitrev::index_outplace<bitrev::Z16Aligned, kOutplaceThreshold, true>(bytes(in), bytes(out), n, t);
  else
    bitrev::index_outplace<bitrev::Z16Unaligned, kOutplaceThreshold, true>(bytes(in), bytes(out), n, t);
}

// d and c are the same 8-byte moves; s moves 4 bytes.
#define ZEB_SUP_BITREV_WORD_KIND(e, mover, threshold)                                                    \
  extern "C" void ZEB_SFX(zeb_dft_sup_bitrev_##e##_inplace)(void* data, int64_t n, const int32_t* t) {   \
    bitrev::index_inplace<mover>(bytes(data), n, t);                                                     \
  }                                                                                                      \
  extern "C" void ZEB_SFX(zeb_dft_sup_bitrev_##e##_outplace)(const void* in, void* out, int64_t n,       \
                                                             const int32_t* t) {                         \
    bitrev::index_outplace<mover, threshold, false>(bytes(in), bytes(out), n, t);                        \
  }
ZEB_SUP_BITREV_WORD_KIND(d, bitrev::W8, kOutplaceThreshold)
ZEB_SUP_BITREV_WORD_KIND(c, bitrev::W8, kOutplaceThreshold)
ZEB_SUP_BITREV_WORD_KIND(s, bitrev::W4, kOutplaceThresholdS)

// The block routines: one 2^p-element block in place through the swap-pair
// table of order p.
extern "C" void ZEB_SFX(zeb_dft_sup_bitrev_block_z)(void* data, int64_t n, const int32_t* pairs) {
  if (bitrev::aligned16(data))
    bitrev::pairs_inplace<bitrev::Z16Aligned>(bytes(data), n, pairs);
  else
    bitrev::pairs_inplace<bitrev::Z16Unaligned>(bytes(data), n, pairs);
}

extern "C" void ZEB_SFX(zeb_dft_sup_bitrev_block_split)(double* data, int64_t n, const int32_t* pairs) {
  bitrev::pairs_inplace<bitrev::W8>(bytes(data), n, pairs);
}

#define ZEB_SUP_BITREV_PAIRWISE(e, mover)                                                                   \
  extern "C" void ZEB_SFX(zeb_dft_sup_bitrev_block_##e)(void* data, int64_t n, const int32_t* pairs) {      \
    bitrev::pairs_inplace<mover>(bytes(data), n, pairs);                                                    \
  }                                                                                                         \
  extern "C" void ZEB_SFX(zeb_dft_sup_bitrev_pairwise_##e##_inplace)(void* data, int64_t n,                 \
                                                                     const int32_t* pairs) {                \
    bitrev::pairs_inplace<mover>(bytes(data), n, pairs);                                                    \
  }                                                                                                         \
  extern "C" void ZEB_SFX(zeb_dft_sup_bitrev_pairwise_##e##_outplace)(const void* in, void* out, int64_t n, \
                                                                      const int32_t* pairs) {               \
    bitrev::pairs_outplace<mover>(bytes(in), bytes(out), n, pairs);                                         \
  }
ZEB_SUP_BITREV_PAIRWISE(c, bitrev::W8)
ZEB_SUP_BITREV_PAIRWISE(s, bitrev::W4)
