// The per-build helper compiles one source per class with that class's flags,
// suffix and namespace.
#include <gtest/gtest.h>

#include <string>

#include "service/build/build_list.h"
#include "tests/support/reference_dft.h"

// Declares the four probe functions of every build in the build list, gathers those of six builds
// in a table beside the values expected of them, and checks the table row by row. A row's index is
// also the class number its probe must report, so the rows have to stay in class order.
#define ZEB_PROBE(sfx)                                  \
  extern "C" int zeb_test_build_class_##sfx(void);      \
  extern "C" const char* zeb_test_build_name_##sfx(void); \
  extern "C" int zeb_test_build_width_##sfx(void);      \
  extern "C" int zeb_test_build_has_fma_##sfx(void);
ZEB_FOR_EACH_BUILD(ZEB_PROBE)

namespace {
struct Probe {
  int (*cls)(void);
  const char* (*name)(void);
  int (*width)(void);
  int (*fma)(void);
  const char* expected_name;
  int expected_width;
  int expected_fma;
};
// The suffix serves twice: pasted into the function names and, as #sfx, as the expected name, so
// avx2 must report "avx2".
#define ROW(sfx, w, f) \
  {zeb_test_build_class_##sfx, zeb_test_build_name_##sfx, zeb_test_build_width_##sfx, zeb_test_build_has_fma_##sfx, #sfx, w, f}
const Probe kProbes[6] = {ROW(sse2, 128, 0), ROW(sse3, 128, 0), ROW(ssse3, 128, 0),
                          ROW(sse42, 128, 0), ROW(avx, 256, 0), ROW(avx2, 256, 1)};
}  // namespace

TEST(PerBuild, EachClassGetsItsOwnFlagsSuffixAndInlineCopies) {
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(kProbes[k].cls(), k);
    EXPECT_EQ(std::string(kProbes[k].name()), kProbes[k].expected_name);
    EXPECT_EQ(kProbes[k].fma(), kProbes[k].expected_fma);
    // Only the width check depends on the machine; the others run for every row.
    if (zeb_test::machine_supports_class(k)) {
      EXPECT_EQ(kProbes[k].width(), kProbes[k].expected_width);
    }
  }
}
