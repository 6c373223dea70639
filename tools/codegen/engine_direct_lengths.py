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


# The stated cost of each description, checked by the generator before it
# writes: (additions and subtractions, multiplications, lane swaps, sign
# flips), or a (forward, backward) pair where the directions differ.
COUNTS = {
    2: (2, 0, 0, 0), 3: (6, 2, 1, 0), 4: (8, 0, 1, 1), 5: (16, 8, 4, 0), 6: (18, 4, 2, 0), 7: (30, 18, 9, 0),
    8: (26, 4, 5, 3), 9: (40, 20, 10, 0), 10: (42, 14, 8, 0), 11: (70, 50, 25, 0), 12: (48, 8, 7, 3),
    13: (90, 39, 6, 6), 14: (74, 36, 18, 0), 15: (78, 28, 17, 0), 16: (72, 12, 7, 7), 18: (98, 40, 20, 0),
    20: (104, 32, 21, 5), 21: (132, 68, 34, 0), 22: (162, 100, 50, 0), 24: (126, 28, 23, 9), 25: (176, 92, 14, 10),
    26: (206, 78, 12, 24), 27: (190, 110, 55, 0), 28: (176, 72, 43, 7), 30: (186, 62, 34, 0),
    32: ((188, 46, 23, 21), (188, 47, 19, 19)), 33: (276, 172, 86, 0), 35: (262, 132, 73, 0),
    36: ((236, 88, 17, 19), (236, 88, 33, 23)), 39: (348, 143, 31, 18), 40: (258, 68, 57, 15), 42: (306, 136, 68, 0),
    44: (368, 200, 111, 11), 45: (344, 154, 86, 0), 48: (312, 68, 37, 21), 49: (456, 324, 162, 0),
    50: ((402, 184, 28, 20), (402, 184, 28, 24)), 52: (464, 156, 25, 41), 54: (436, 224, 112, 0),
    55: (526, 316, 29, 25), 56: (422, 172, 107, 21), 60: (432, 112, 83, 15), 63: (550, 302, 151, 0),
    64: (462, 122, 31, 31), 128: (1094, 330, 63, 63),
}
