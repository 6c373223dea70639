/* What the descriptor core's commit decides by the processor class in force:
 * one record per rule set, and the class map of the complex family's list
 * (DFT_CLASS_PARAMS) naming each class's.  Baseline code; C++. */
#ifndef ZEB_DFTI_CLASS_PARAMS_H
#define ZEB_DFTI_CLASS_PARAMS_H

#include "dfti/dispatch_maps.h"
#include "service/dispatch.h"

struct zeb_dft_class_params {
  /* A power of two the four-step could take on several threads stays with
   * the parallel power-of-two drivers where those do best (out of place, up
   * to 2^26, on at most 8 threads in a power of two). */
  bool pow2_drivers_first;
};

inline constexpr zeb_dft_class_params zeb_dft_class_params_sse2 = {.pow2_drivers_first = true};
inline constexpr zeb_dft_class_params zeb_dft_class_params_avx = {.pow2_drivers_first = false};

/* The record of the class in force. */
inline const zeb_dft_class_params& zeb_dft_class_params_in_force() {
  static constexpr const zeb_dft_class_params* of_class[] = {
      ZEB_FOR_EACH_CLASS(ZEB_MAP_ADDRESS, zeb_dft_class_params, ZEB_DFT_CLASS_PARAMS_BUILDS)};
  return *of_class[zeb_serv_cpu_type()];
}

#endif
