/* What the plan record's init asks of the interim engine (cpow2_engine.cpp)
 * for the orders it still serves: the bytes of its tables behind the record,
 * and their set-up (the init buffer is the N-point root table's scratch). */
#ifndef ZEB_DFT_POW2_INTERIM_ENGINE_H
#define ZEB_DFT_POW2_INTERIM_ENGINE_H

#include "dft/pow2/cpow2.h"
#include "service/build/build.h"

ZEB_BUILD_NS_BEGIN
long interim_table_bytes(int k);
int interim_init(zeb_dft_cpow2_plan* p, int k, char* tables, void* scratch);
ZEB_BUILD_NS_END

#endif
