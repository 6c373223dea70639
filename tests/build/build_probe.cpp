// Compiled once per processor class: reports what the build helper gave it.
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
// An inline function of the same name in every build: each build must keep
// its own copy (it lives in the build's namespace).
inline int vector_width_bits() {
#if defined(__AVX__)
  return 256;
#else
  return 128;
#endif
}
ZEB_BUILD_NS_END

extern "C" int ZEB_SFX(zeb_test_build_class)(void) { return ZEB_BUILD_CLASS; }
extern "C" const char* ZEB_SFX(zeb_test_build_name)(void) { return ZEB_BUILD_NAME; }
extern "C" int ZEB_SFX(zeb_test_build_width)(void) { return ZEB_BUILD_NS::vector_width_bits(); }
extern "C" int ZEB_SFX(zeb_test_build_has_fma)(void) {
#if defined(__FMA__)
  return 1;
#else
  return 0;
#endif
}
