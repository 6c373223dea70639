/* Which build's member of the real multi-dimensional family serves each
 * processor class, and the members reached through dispatch points: the
 * maps and dispatch rows of the family's algorithm list, algorithms.txt. */
#ifndef ZEB_DFT_REALMD_REALMD_PARAMS_H
#define ZEB_DFT_REALMD_REALMD_PARAMS_H

#include "dft/realmd/algorithm_list.h"

#endif
