// The 32-point codelets and their batch loops, in every build of the quad
// codelets (quad_codelet.h).
#include "dft/pow2/quad_codelet.h"

using namespace ZEB_BUILD_NS;

ZEB_QUAD_CODELETS(32, fwd, true)
ZEB_QUAD_CODELETS(32, bwd, false)
ZEB_QUAD_BATCH(32, fwd, true)
ZEB_QUAD_BATCH(32, bwd, false)
