// The named cos(pi x) and sin(pi x) of the twiddle module.
#include "dft/support/twiddles.h"

extern "C" double zeb_dft_cospi(double x) { return cos(zeb_tw_angle_by_step(x, zeb_tw_pi)); }
extern "C" double zeb_dft_sinpi(double x) { return sin(zeb_tw_angle_by_step(x, zeb_tw_pi)); }
