// Choosing the part count and installing a driver pair at commit.
#include "dft/ppow2/ppow2.h"
#include "dft/ppow2/ppow2_plans.h"
#include "service/service.h"

namespace {

// One driver pair with the setup that prepares a descriptor for it; a nonzero result from setup
// counts as failure.
struct Row {
  zeb_dft_kernel fwd, inv;
  int32_t (*setup)(dfti_descriptor*);
};

// The entries must come out in ascending length, since a row is found by log2 N - 10 alone.
#define ZEB_PPOW2_ROW(K, L, N) {zeb_dft_dft_##N##_##K##p_fwd, zeb_dft_dft_##N##_##K##p_inv, zeb_dft_dft_##N##_##K##p_twiddle_setup},
// [8, 4, 2 parts][log2 N - 10]
const Row kRows[3][zeb_ppow2::kLengths] = {
    {ZEB_PPOW2_LENGTHS(ZEB_PPOW2_ROW, 8)},
    {ZEB_PPOW2_LENGTHS(ZEB_PPOW2_ROW, 4)},
    {ZEB_PPOW2_LENGTHS(ZEB_PPOW2_ROW, 2)},
};

// Returns log2 n, or -1 unless n is a power of two from 2^10 to 2^26: 4096 gives 12, 512 gives -1.
// Zero needs its own test because 0 & (0 - 1) is 0 and would pass as a power of two.
int log2_in_range(int64_t n) {
  if (n <= 0 || (n & (n - 1)) != 0) return -1;
  int k = 0;
  while ((int64_t{1} << k) < n) ++k;
  return k >= zeb_ppow2::kMinLog2 && k <= zeb_ppow2::kMaxLog2 ? k : -1;
}

}  // namespace

extern "C" int32_t zeb_dft_pow2par_parts(int32_t dynamic, int64_t length, int32_t threads) {
  if (dynamic) {
    // Short transforms and small teams gain nothing from more parts.
    if (length < 2048) return 2;
    // With 8 threads 2^17 points get 8 parts, but 2^16 points get 4.
    if (length >= 131072 && threads >= 8) return 8;
    return threads < 4 ? 2 : 4;
  }
  // Without dynamic adjustment the largest of 8, 4 and 2 that the team can fill is taken, so 7
  // threads give 4 parts and one thread gives 0, meaning no parallel plan.
  if (threads >= 8) return 8;
  if (threads >= 4) return 4;
  return threads >= 2 ? 2 : 0;
}

// A zero return means either success or that nothing was installed. The drivers go in even when
// setup fails, so on a nonzero status the caller must take them out again.
extern "C" int32_t zeb_dft_select_pow2_par(dfti_descriptor* d) {
  const int k = log2_in_range(d->length);
  const int32_t parts = zeb_dft_pow2par_parts(zeb_serv_get_dynamic(), d->length, zeb_dft_commit_team(d));
  if (k < 0 || parts == 0) return 0;
  const Row& row = kRows[parts == 8 ? 0 : parts == 4 ? 1 : 2][k - zeb_ppow2::kMinLog2];
  const int32_t status = row.setup(d);
  zeb_dft_plan_large(&d->plan, &zeb_dft_pow2par_row_drivers, row.fwd, row.inv);
  return status;
}

extern "C" void zeb_dft_pow2par_commit(dfti_descriptor* d) {
  const bool fits = d->forward_domain == DFTI_COMPLEX_DOMAIN && d->precision == DFTI_DOUBLE &&
                    d->complex_storage == DFTI_COMPLEX_COMPLEX && d->normalised_rank == 1 &&
                    d->transform_count == 1 && d->user_threads <= 1 && zeb_dft_commit_team(d) > 1 &&
                    d->placement == DFTI_NOT_INPLACE && d->output_ordering == DFTI_ORDER_NATURAL &&
                    d->input_stride == 1 && d->output_stride == 1 && log2_in_range(d->length) >= 0;
  // A preferred two-factor split takes the lengths it serves (2^16 up).
  const bool split_preferred = d->two_factor_select == DFTI_TWO_FACTOR_PREFERRED && d->length >= 65536;
  // Four-step drivers installed before the plan step stay: these drivers
  // serve only where the two-factor split was not allowed or failed.
  if (!fits || split_preferred || d->plan.large_forward != nullptr) return;
  // The tests above rule out a bad length and a team of one, so zero here means the drivers are in
  // place.
  if (zeb_dft_select_pow2_par(d) != 0) {
    zeb_dft_plan_large(&d->plan, nullptr, nullptr, nullptr);
    zeb_serv_free(d->twiddle_buffer);
    d->twiddle_buffer = nullptr;
  }
}

extern "C" int32_t zeb_dft_pow2par_describe(const dfti_descriptor* d, zeb_dft_text* t) {
  static const int kParts[3] = {8, 4, 2};
  for (int r = 0; r < 3; ++r)
    for (int k = zeb_ppow2::kMinLog2; k <= zeb_ppow2::kMaxLog2; ++k) {
      // The installed forward driver identifies the row; 2^14 in 8 parts reads "parallel
      // pow2(16384) 8 parts: 32 x 32*16".
      if (d->plan.large_forward != kRows[r][k - zeb_ppow2::kMinLog2].fwd) continue;
      const zeb_ppow2::Plan& p = zeb_ppow2::plan_of(kParts[r], k);
      zeb_dft_text_add(t, "parallel pow2(%lld) %d parts: %d x ", static_cast<long long>(int64_t{1} << k), kParts[r],
                       p.outer);
      for (int j = 0; j < p.levels; ++j) zeb_dft_text_add(t, j ? "*%d" : "%d", p.radix[j]);
      return 1;
    }
  return 0;
}
