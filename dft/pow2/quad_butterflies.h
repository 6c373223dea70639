/* Two register forms of four-double vectors, on which the generated
 * radix-4 and radix-8 butterflies of the power-of-two transforms
 * (pow2_butterflies.h) run; their operations (+, -, times, rot, add_rot,
 * sub_rot) are the vocabulary's (service/build/vec256.h):
 *   Quad: four complex values as their four real parts and their four
 *         imaginary parts (the quad-split layout of the one-call transforms);
 *   Pair: two interleaved complex values in one register (the codelets).
 * Forward butterflies rotate by -i, backward ones by +i; inputs are in
 * natural phase order.  Included inside a build namespace, after
 * service/build/vec256.h. */
#ifndef ZEB_DFT_POW2_QUAD_BUTTERFLIES_H
#define ZEB_DFT_POW2_QUAD_BUTTERFLIES_H

typedef vec4::pd v4d;

typedef vec4::parts Quad;
typedef vec4::cx Pair;
using vec4::add_rot;
using vec4::rot;
using vec4::sub_rot;
using vec4::times;

#include "dft/pow2/pow2_butterflies.h"

#endif
