/* The roots of the radix-4 stages of the passes of one order up to 10, made
 * ready (one_vec.h's Root) once per process and direction: stage by stage
 * from sub-length 16 (even orders) or 32 (odd orders) up to 2^order, three
 * per position, w^j, w^2j, w^3j with w = exp(-2 pi i/L) at sub-length L.
 * The passes of these orders run on the plan's triples, whose factors are
 * single entries of the built-in quarter-wave table of order 10: the same
 * bits as the roots made here from that table.  Included inside a build
 * namespace after one_vec.h. */
#ifndef ZEB_DFT_POW2_READY_ROOTS_H
#define ZEB_DFT_POW2_READY_ROOTS_H

constexpr int kReadyRootsTo = 10;
/* The rows of sub-length 16 come first in an even order's table: the
 * stages after the first sweep start this many rows on. */
constexpr int ready_first_rows(int order) { return order % 2 == 0 && order >= 4 ? 4 : 0; }
const Root (*ready_roots(bool fwd, int order))[3];

#endif
