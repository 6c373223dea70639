// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// The codelet tables of lengths 2 to ZEB_C2C_LONGEST and the codelets' batch
// loops, filled from the generated members of this build
// (dft/fixed/c2c_members.h); a length without a member stops the build.
#include "dft/fixed/c2c_codelets.h"

#include "dft/fixed/c2c_members.h"
#include "service/build/build.h"

#define ZEB_C2C_THIS_BUILD ZEB_CAT(ZEB_C2C_MEMBERS_, ZEB_BUILD_SUFFIX_NAME)

extern "C" {
ZEB_C2C_THIS_BUILD(ZEB_C2C_DECLARE_MEMBER)
}

ZEB_BUILD_NS_BEGIN
namespace {
// Checked on the lengths, since a member's address is no constant
// expression where the library keeps default visibility.
#define ZEB_C2C_LENGTH(b, n, mirror, recipe) n,
constexpr int kLengths[] = {ZEB_C2C_THIS_BUILD(ZEB_C2C_LENGTH) 0};
#undef ZEB_C2C_LENGTH
constexpr bool every_length_has_a_member() {
  for (int n = 2; n <= ZEB_C2C_LONGEST; ++n) {
    bool found = false;
    for (int m : kLengths) found = found || m == n;
    if (!found) return false;
  }
  return true;
}
static_assert(every_length_has_a_member(), "a length the codelet tables hold has no generated codelet in this build");

constexpr zeb_dft_c2c_codelet_table table(bool forward) {
  zeb_dft_c2c_codelet_table t{};
#define ZEB_C2C_SLOT(b, n, mirror, recipe) \
  t.entry[n - 2] = forward ? zeb_dft_c2c_codelet_n##n##_fwd_##b : zeb_dft_c2c_codelet_n##n##_bwd_##b;
  ZEB_C2C_THIS_BUILD(ZEB_C2C_SLOT)
#undef ZEB_C2C_SLOT
  t.entry[ZEB_DFT_C2C_ROW_CODELET_SLOTS] = nullptr;
  return t;
}

constexpr zeb_dft_c2c_batch_table batches(bool forward) {
  zeb_dft_c2c_batch_table t{};
#define ZEB_C2C_BATCH_SLOT(b, n, mirror, recipe) \
  t.entry[n - 2] = forward ? zeb_dft_c2c_batch_n##n##_fwd_##b : zeb_dft_c2c_batch_n##n##_bwd_##b;
  ZEB_C2C_THIS_BUILD(ZEB_C2C_BATCH_SLOT)
#undef ZEB_C2C_BATCH_SLOT
  return t;
}
}  // namespace
ZEB_BUILD_NS_END

extern "C" const zeb_dft_c2c_codelet_table ZEB_SFX(zeb_dft_c2c_codelet_table_fwd) = ZEB_BUILD_NS::table(true);
extern "C" const zeb_dft_c2c_codelet_table ZEB_SFX(zeb_dft_c2c_codelet_table_bwd) = ZEB_BUILD_NS::table(false);
extern "C" const zeb_dft_c2c_batch_table ZEB_SFX(zeb_dft_c2c_batch_table_fwd) = ZEB_BUILD_NS::batches(true);
extern "C" const zeb_dft_c2c_batch_table ZEB_SFX(zeb_dft_c2c_batch_table_bwd) = ZEB_BUILD_NS::batches(false);
