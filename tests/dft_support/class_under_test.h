// The processor class whose members a per-class test exercises: the class
// forced on the process, else the highest this machine runs.
#ifndef ZEB_TESTS_DFT_SUPPORT_CLASS_UNDER_TEST_H
#define ZEB_TESTS_DFT_SUPPORT_CLASS_UNDER_TEST_H

#include "tests/support/reference_dft.h"

namespace zeb_test {

inline int class_under_test() {
  int cls = forced_class();
  if (cls < 0)
    for (int k = 0; k <= 5; ++k)
      if (machine_supports_class(k)) cls = k;
  return cls;
}

}  // namespace zeb_test

#endif
