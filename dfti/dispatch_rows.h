/* The per-build members the descriptor core reaches through dispatch
 * points, one row each (service/dispatch.h).  The rows are written in the
 * algorithm lists of the families that define the members, marked core,
 * and the build writes them with the maps they name into
 * dfti/dispatch_table.h and dfti/dispatch_maps.h, not into the families'
 * headers: the descriptor core defines the points and may not include a
 * family's headers, while the families may include these.  Including this header
 * declares the points and every build's members, so that a definition
 * that disagrees with its row does not compile; dispatch_points.cpp
 * defines the points. */
#ifndef ZEB_DFTI_DISPATCH_ROWS_H
#define ZEB_DFTI_DISPATCH_ROWS_H

#include <stdint.h>

#include "dfti/descriptor.h"
#include "dfti/dispatch_table.h"
#ifdef __cplusplus
#include "service/dispatch.h"
#endif

/* The gather blocks of the two-factor split's passes (their rows in
 * dft/large/algorithms.txt): min(count, ZEB_BIG2F_GATHER_COLUMNS) vectors
 * of `column_ld` values for a column pass, min(count,
 * ZEB_BIG2F_GATHER_ROWS) of `ld` values for the strided batch. */
#define ZEB_BIG2F_GATHER_COLUMNS 8
#define ZEB_BIG2F_GATHER_ROWS 16

#ifdef __cplusplus
ZEB_DFTI_DISPATCH(ZEB_DISPATCH_ROW_CALLS)
ZEB_DFTI_DISPATCH(ZEB_DISPATCH_ROW_MEMBERS)
#endif

#endif
