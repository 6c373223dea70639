// Map own, builds sse2 sse3 ssse3 sse42 avx avx2.
// Out-of-place matrix copy and transposition: the real and complex kernels
// of this build and the two dispatchers that decode the letters, remove the
// storage order and refuse what would address outside the matrices.
#include "service/build/build.h"
#include "service/build/vec128.h"
#include "trans/bands.h"
#include "trans/letters.h"
#include "trans/recursion.h"
#include "trans/trans.h"

ZEB_BUILD_NS_BEGIN
namespace trans {
namespace {

// Unscaled transpositions with unit strides take the build's bands, whose
// heights divide by the leading dimensions: only where those hold the rows.
template <class Op>
void transpose_kernel(uint64_t rows, uint64_t cols, const double* a, uint64_t lda, uint64_t sa, double* b,
                      uint64_t ldb, uint64_t sb, const Op& op) {
  constexpr bool banded = kTrans.blocking != zeb_trans_blocking::recursion;
  if constexpr (banded && Op::is_move) {
    if (sa == 1 && sb == 1 && rows && cols && lda >= cols && ldb >= rows)
      return transpose_bands<Op::width>(rows, cols, a, lda, b, ldb);
  }
  transpose(rows, cols, a, lda, sa, b, ldb, sb, op);
}

}  // namespace
}  // namespace trans
ZEB_BUILD_NS_END

using namespace ZEB_BUILD_NS;
using namespace ZEB_BUILD_NS::trans;

extern "C" void ZEB_SFX(zeb_trans_d_copy)(uint64_t rows, uint64_t cols, double alpha, const double* a,
                                          uint64_t lda, uint64_t stridea, double* b, uint64_t ldb,
                                          uint64_t strideb) {
  with_real_op(alpha, [&](const auto& op) { copy(rows, cols, a, lda, stridea, b, ldb, strideb, op); });
}

extern "C" void ZEB_SFX(zeb_trans_d_transpose)(uint64_t rows, uint64_t cols, double alpha, const double* a,
                                               uint64_t lda, uint64_t stridea, double* b, uint64_t ldb,
                                               uint64_t strideb) {
  with_real_op(alpha, [&](const auto& op) { transpose_kernel(rows, cols, a, lda, stridea, b, ldb, strideb, op); });
}

// The two recursions by name: the scaled one multiplies every element (by
// 1.0 too), the unscaled one moves bit patterns; neither takes the bands.
extern "C" void ZEB_SFX(zeb_trans_d_transpose_leaf)(uint64_t rows, uint64_t cols, double alpha, const double* a,
                                                    uint64_t lda, uint64_t stridea, double* b, uint64_t ldb,
                                                    uint64_t strideb) {
  transpose(rows, cols, a, lda, stridea, b, ldb, strideb, RealScale{alpha});
}

extern "C" void ZEB_SFX(zeb_trans_d_transpose_unscaled)(uint64_t rows, uint64_t cols, const double* a, uint64_t lda,
                                                        uint64_t stridea, double* b, uint64_t ldb, uint64_t strideb) {
  transpose(rows, cols, a, lda, stridea, b, ldb, strideb, Move<1>{});
}

// The complex leaves by name are units of their own (leaf_entries.h, stamped
// by algorithms.txt), compiled in the builds their maps name.

extern "C" void ZEB_SFX(zeb_trans_z_copy)(uint64_t rows, uint64_t cols, const double* alpha, const double* a,
                                          uint64_t lda, uint64_t stridea, double* b, uint64_t ldb,
                                          uint64_t strideb) {
  with_complex_op<false>(alpha, [&](const auto& op) { copy(rows, cols, a, lda, stridea, b, ldb, strideb, op); });
}

extern "C" void ZEB_SFX(zeb_trans_z_conj_copy)(uint64_t rows, uint64_t cols, const double* alpha, const double* a,
                                               uint64_t lda, uint64_t stridea, double* b, uint64_t ldb,
                                               uint64_t strideb) {
  with_complex_op<true>(alpha, [&](const auto& op) { copy(rows, cols, a, lda, stridea, b, ldb, strideb, op); });
}

extern "C" void ZEB_SFX(zeb_trans_z_transpose)(uint64_t rows, uint64_t cols, const double* alpha, const double* a,
                                               uint64_t lda, uint64_t stridea, double* b, uint64_t ldb,
                                               uint64_t strideb) {
  with_complex_op<false>(
      alpha, [&](const auto& op) { transpose_kernel(rows, cols, a, lda, stridea, b, ldb, strideb, op); });
}

extern "C" void ZEB_SFX(zeb_trans_z_conj_transpose)(uint64_t rows, uint64_t cols, const double* alpha,
                                                    const double* a, uint64_t lda, uint64_t stridea, double* b,
                                                    uint64_t ldb, uint64_t strideb) {
  with_complex_op<true>(alpha, [&](const auto& op) { transpose(rows, cols, a, lda, stridea, b, ldb, strideb, op); });
}

namespace {

typedef void (*RealKernel)(uint64_t, uint64_t, double, const double*, uint64_t, uint64_t, double*, uint64_t,
                           uint64_t);
typedef void (*ComplexKernel)(uint64_t, uint64_t, const double*, const double*, uint64_t, uint64_t, double*,
                              uint64_t, uint64_t);

// Real conjugation changes nothing: 'R' copies and 'C' transposes.
constexpr OpRow<RealKernel> kRealOps[] = {
    {'N', false, ZEB_SFX(zeb_trans_d_copy)},
    {'R', false, ZEB_SFX(zeb_trans_d_copy)},
    {'T', true, ZEB_SFX(zeb_trans_d_transpose)},
    {'C', true, ZEB_SFX(zeb_trans_d_transpose)},
};
constexpr OpRow<ComplexKernel> kComplexOps[] = {
    {'N', false, ZEB_SFX(zeb_trans_z_copy)},
    {'R', false, ZEB_SFX(zeb_trans_z_conj_copy)},
    {'T', true, ZEB_SFX(zeb_trans_z_transpose)},
    {'C', true, ZEB_SFX(zeb_trans_z_conj_transpose)},
};

}  // namespace

extern "C" void ZEB_SFX(zeb_trans_matcopy_d)(char ordering, char op, uint64_t rows, uint64_t cols, double alpha,
                                             const double* a, uint64_t lda, double* b, uint64_t ldb) {
  const OpRow<RealKernel>* row = find_op(kRealOps, op);
  if (!row || !a || !b || !row_major(ordering, &rows, &cols)) return;
  if (!leading_dims_fit(rows, cols, lda, ldb, row->transposes)) return;
  row->kernel(rows, cols, alpha, a, lda, 1, b, ldb, 1);
}

extern "C" void ZEB_SFX(zeb_trans_matcopy_z)(char ordering, char op, uint64_t rows, uint64_t cols,
                                             const double* alpha, const double* a, uint64_t lda, double* b,
                                             uint64_t ldb) {
  const OpRow<ComplexKernel>* row = find_op(kComplexOps, op);
  if (!row || !alpha || !a || !b || !row_major(ordering, &rows, &cols)) return;
  if (!leading_dims_fit(rows, cols, lda, ldb, row->transposes)) return;
  const double scale[2] = {alpha[0], alpha[1]};  // read once, before any store
  row->kernel(rows, cols, scale, a, lda, 1, b, ldb, 1);
}
