// The calling thread's next vector of a batch loop (prefetch_next.h).
#include "dft/support/prefetch_next.h"

__thread zeb_next_lines zeb_next_lines_of_thread = {nullptr, nullptr};
