// The batch loop of a node's codelet, for the serial batch drivers: a node
// whose transform is one unscaled codelet call hands a rank-1 batch to the
// codelet's own loop, which keeps the codelet inline and fetches vectors
// ahead.  Included inside the build namespace of a per-build driver source.
#ifndef ZEB_DFT_COMPLEX1D_CODELET_BATCH_H
#define ZEB_DFT_COMPLEX1D_CODELET_BATCH_H

using zeb_codelet_batch_fn = decltype(zeb_dft_node_call::batch);

// The loop, or null when the node is not such a codelet call or has a scale
// to apply.  The SSE builds' one-pass whole-transform kernels (2 to 128
// points) have loops of the same shape (dft/pow2/unrolled.h), and so has a
// whole-transform codelet of the build's table (dft/fixed/c2c_codelets.h)
// for a batch whose first input and output lie on 16-byte boundaries: the
// codelet would hand any other to the generic kernel.  The caller checks
// the unit strides.
inline zeb_codelet_batch_fn codelet_batch(const dfti_descriptor* d, bool forward, const void* in, const void* out) {
  if (d->normalised_rank != 1) return nullptr;
  const zeb_dft_kernel codelet_node = forward ? ZEB_SFX(zeb_dft_z1d_codelet_fwd) : ZEB_SFX(zeb_dft_z1d_codelet_bwd);
  const zeb_dft_kernel k = forward ? d->plan.node_forward : d->plan.node_backward;
  const double scale = forward ? d->plan.forward_scale : d->plan.backward_scale;
  if (!(scale == 1.0)) return nullptr;
  const int64_t n = d->length;
  if (n >= 2 && n <= ZEB_C2C_LONGEST &&
      k == (forward ? ZEB_SFX(zeb_dft_c2c_codelet_table_fwd) : ZEB_SFX(zeb_dft_c2c_codelet_table_bwd)).entry[n - 2])
    return ((reinterpret_cast<uintptr_t>(in) | reinterpret_cast<uintptr_t>(out)) & 15) != 0
               ? nullptr
               : (forward ? ZEB_SFX(zeb_dft_c2c_batch_table_fwd) : ZEB_SFX(zeb_dft_c2c_batch_table_bwd)).entry[n - 2];
  if constexpr (ZEB_DEFINES_POW2_WHOLE) {
    if (n >= 2 && n <= 128 && (n & (n - 1)) == 0) {
      int order = 1;
      while ((int64_t{1} << order) < n) ++order;
#define ZEB_WHOLE(n) {ZEB_SFX(zeb_dft_z1d_pow2_n##n##_fwd), ZEB_SFX(zeb_dft_z1d_pow2_n##n##_bwd)}
      static constexpr zeb_dft_kernel whole[8][2] = {{nullptr, nullptr}, ZEB_WHOLE(2),  ZEB_WHOLE(4),  ZEB_WHOLE(8),
                                                     ZEB_WHOLE(16),      ZEB_WHOLE(32), ZEB_WHOLE(64), ZEB_WHOLE(128)};
#undef ZEB_WHOLE
      if (k == whole[order][forward ? 0 : 1])
        return (forward ? ZEB_SFX(zeb_dft_z1d_pow2_batch_fwd) : ZEB_SFX(zeb_dft_z1d_pow2_batch_bwd))[order];
    }
  }
  if (k != codelet_node) return nullptr;
  return d->node_call[forward ? 0 : 1].batch;
}

#endif
