"""The engine's direct kernels, one description per length, in the order of
the length index (1 to 45).  A description is a function of (graph, inputs)
that returns the outputs, composed from engine_direct_blocks.py; every
member of a length (strided and contiguous, forward and backward) is written
from it by engine_direct_kernels.py.  A pair (forward, backward) serves the
lengths whose backward kernel is not the conjugate twin of the forward one;
the backward entry is then written as the forward graph whose twin it is.
"""

from engine_direct_blocks import (conv13, conv13_39, conv13_parts26, conv13_parts52, ct, dft2, dft2_parts,
                                  dft3, dft4, dft4_parts, dft8, dft9, dft16, dft25, dft32, dft32_classes,
                                  dft36, dft36_transforms, dft54_halves, dft55, dft64, dft128, odd, odd5_sums30, pfa,
                                  pfa13_parts, quarter5)

dft9_012, dft9_042, dft9_015, dft9_075 = dft9((0, 1, 2)), dft9((0, 4, 2)), dft9((0, 1, 5)), dft9((0, 7, 5))
dft6 = pfa(3, 2, dft3, dft2)
# The sums of length 30 take the plain 5-point form (with associations of
# their own), its differences the quarter form, as length 10 does.
dft15_30 = [pfa(5, 3, odd5_sums30, dft3), pfa(5, 3, quarter5, dft3)]
dft18 = pfa(2, 9, dft2, dft9_042)
# The 25-point transforms turn the frequencies 1 and 2 as pair rotations,
# but those of the backward 50 turn 4 and 2; the backward 32 goes by index
# classes, the backward 36 transforms its twiddled parts as complex values,
# the backward 54 splits its 18-point transforms by output parity.
dft25_f, dft25_b = dft25((1, 2)), dft25((4, 2))

LENGTHS = {
    2: dft2,
    3: dft3,
    4: dft4,
    5: odd,
    6: dft6,
    7: odd,
    8: dft8,
    9: dft9_012,
    10: pfa(2, 5, dft2, [odd, quarter5]),
    11: odd,
    12: pfa(4, 3, dft4, dft3),
    13: conv13,
    14: pfa(2, 7, dft2, odd),
    15: pfa(3, 5, dft3, quarter5),
    16: dft16,
    18: dft18,
    20: pfa(4, 5, dft4, odd),
    21: pfa(3, 7, dft3, odd),
    22: pfa(2, 11, dft2, odd),
    24: pfa(3, 8, dft3, dft8),
    25: dft25_f,
    26: pfa13_parts(2, conv13_parts26, dft2_parts),
    27: ct(9, 3, dft9_012, dft3),
    28: pfa(7, 4, odd, dft4),
    30: pfa(2, 15, dft2, dft15_30),
    32: (dft32, dft32_classes),
    33: pfa(3, 11, dft3, odd),
    35: pfa(7, 5, odd, quarter5),
    36: (dft36, dft36_transforms),
    39: pfa(13, 3, conv13_39, dft3),
    40: pfa(5, 8, quarter5, dft8),
    42: pfa(6, 7, pfa(2, 3, dft2, dft3), odd),
    44: pfa(4, 11, dft4, odd),
    45: pfa(5, 9, quarter5, dft9_015),
    48: pfa(16, 3, dft16, dft3),
    49: ct(7, 7, odd, odd),
    50: (pfa(25, 2, dft25_f, dft2), pfa(25, 2, dft25_b, dft2)),
    52: pfa13_parts(4, conv13_parts52, dft4_parts),
    54: (ct(3, 18, dft3, dft18), dft54_halves),
    55: dft55,
    56: pfa(8, 7, dft8, odd),
    60: pfa(4, 15, dft4, pfa(3, 5, dft3, quarter5)),
    63: pfa(9, 7, dft9_075, odd),
    64: dft64,
    128: dft128,
}
