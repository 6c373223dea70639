// The fixed-size family's registration table, from its algorithm list
// (algorithms.txt): the codelet tables.
#include "dft/fixed/c2c_codelets.h"
#include "dfti/plan_describe.h"

#include "dft/fixed/algorithm_rows.h"
