"""The prime-factor codelets' descriptions and operation counts, in the form
of c2c_lengths.py (which joins them to its tables): p is the first factor,
q the second."""

# The AVX build's 7- and 11-point modules, as its codelets of those lengths
# run them and as its prime-factor codelets take them (with their own
# departures): pair order and groupings, per direction where they differ.
AVX7 = {"pair_order": [1, 5, 4], "sin_tree": {1: "(0+1)+2", 2: "0+(1+2)", 3: "(0+1)+2"}}
AVX7_FWD = {"negated_sin": {1, 3}}
AVX11 = {"pair_order": [1, 6, 3, 7, 9],
         "cos_tree": {1: "((((x+0)+1)+2)+3)+4", 2: "(((x+(0+1))+2)+3)+4", 3: "(((x+0)+1)+(2+3))+4",
                      4: "(((x+0)+(1+2))+3)+4", 5: "(((x+0)+1)+2)+(3+4)"}}
AVX11_FWD = {"sin_tree": {1: "((0+1)+2)+(3+4)", 2: "(((0+1)+2)+3)+4", 3: "(((0+1)+2)+3)+4",
                          4: "((0+(1+2))+3)+4", 5: "(((0+1)+2)+3)+4"},
             "negated_sin": {4, 5}}
AVX11_BWD = {"sin_tree": {1: "(((0+1)+2)+3)+4", 2: "(((0+1)+2)+3)+4", 3: "((0+1)+(2+3))+4",
                          4: "((0+(1+2))+3)+4", 5: "(0+1)+(2+(3+4))"}}


def _trees(base, sums):
    """A module's direction with some sine sums grouped otherwise."""
    return dict(base, sin_tree={**base["sin_tree"], **sums})


def _first11(forward):
    """The fused 55: 11-point blocks first, in the AVX module's pair order,
    the cosine sums of the columns 1 to 4 in orders of their own."""
    chain = "((((x+0)+1)+2)+3)+4"
    sin = {1: "(((0+1)+2)+3)+4" if forward else "((0+1)+2)+(3+4)", 2: "(((0+1)+2)+3)+4",
           3: "(((2+3)+0)+1)+4" if forward else "(((0+1)+2)+3)+4", 4: "((0+(1+2))+3)+4",
           5: "(((0+1)+2)+3)+4" if forward else "(0+1)+(2+(3+4))"}
    cos0 = {1: chain, 2: chain, 3: chain, 4: chain, 5: "(((x+0)+1)+2)+(3+4)"}
    cos = {**cos0, 2: "((((x+1)+0)+2)+3)+4", 3: "((((x+2)+1)+0)+3)+4", 4: "((((x+2)+1)+0)+3)+4"}
    module = {"pair_order": [1, 6, 3, 7, 9], "sin_tree": sin, "negated_sin": set() if forward else {1}}
    return {"factors": (11, 5),
            "column_sites": {q: dict(module, cos_tree=cos0 if q == 0 else cos) for q in range(5)}}


PFA_LENGTHS = {
    6: dict(method="pfa", p=2, q=3),
    10: dict(method="pfa", p=5, q=2, site={"winograd1": True}),
    12: dict(method="pfa", p=3, q=4),
    14: dict(method="pfa", p=2, q=7,
             site_bwd={"sin_tree": {1: "(0+1)+2", 2: "(0+1)+2", 3: "(0+1)+2"}, "negated_sin": {2}}),
    15: dict(method="pfa", p=5, q=3),
    18: dict(method="pfa", p=9, q=2, site={"fuse_y01b": True, "columns1": [2]}, site_bwd={"fuse_secondb": True}),
    20: dict(method="pfa", p=5, q=4),
    21: dict(method="pfa", p=7, q=3, site_bwd={"sin_tree": {1: "(0+1)+2", 2: "(0+1)+2", 3: "(0+1)+2"},
                                               "negated_sin": {2}}),
    22: dict(method="pfa", p=11, q=2, site={"cos_split": {5: [3]}}, site_bwd={"sin_split": {1: [3], 5: [2]}},
             site_avx=AVX11, site_avx_fwd=_trees(AVX11_FWD, {1: "(((0+1)+2)+3)+4"}),
             site_avx_bwd=_trees(AVX11_BWD, {1: "((0+1)+2)+(3+4)"})),
    24: dict(method="pfa", p=8, q=3),
    28: dict(method="pfa", p=4, q=7, site_fwd={"sin_tree": {1: "(0+1)+2", 2: "(0+1)+2", 3: "(0+1)+2"},
                                               "negated_sin": {2}},
             site_avx=AVX7, site_avx_fwd=AVX7_FWD),
    30: dict(method="pfa", p=10, q=3, site={"inner": {10: (2, 5)}}),
    33: dict(method="pfa", p=11, q=3, site={"cos_split": {5: [3]}}, site_fwd={"sin_split": {1: [3], 5: [2]}},
             site_avx=AVX11, site_avx_fwd=dict(_trees(AVX11_FWD, {3: "((0+1)+(2+3))+4", 5: "(0+1)+(2+(3+4))"}), negated_sin={4}),
             site_avx_bwd=dict(_trees(AVX11_BWD, {3: "(((0+1)+2)+3)+4", 5: "(((0+1)+2)+3)+4"}), negated_sin={5})),
    # 35's Rader block over the column sums: taken with the second stage's
    # root w7^5 it is this block up to the signs of its values and the
    # outputs its pairs serve, the same products and sums, so the builds
    # without fused operations keep the one form: the bits are the same.
    35: dict(method="pfa", p=5, q=7, site={"winograd1": True, "rader7a": True}, site_avx=AVX7,
             site_avx_fwd=AVX7_FWD),
    36: dict(method="pfa", p=4, q=9, site={"fuse_y0ab": True, "fuse_y0bb": True, "columnsa": [4], "columnsb": [4]},
             site_avx2={"fused_negativea": True, "fused_negativeb": True}),
    40: dict(method="pfa", p=8, q=5),
    42: dict(method="pfa", p=14, q=3, site={"inner": {14: (2, 7)}}),
    44: dict(method="pfa", p=4, q=11, site={"cos_split": {5: [3]}}, site_bwd={"sin_split": {1: [3], 5: [2]}}),
    45: dict(method="pfa", p=5, q=9, site={"fuse_y0ab": True, "fuse_y0bb": True, "columnsa": [5], "columnsb": [5]},
             site_ssse3={"columnsa": [4], "columnsb": [4]},
             site_avx={"columnsa": [1], "columnsb": [1], "anchorsa": {2: 5}, "anchorsb": {2: 5}},
             site_avx2={"columnsa": [4], "columnsb": [4], "fused_negativea": True, "fused_negativeb": True}),
    48: dict(method="pfa", p=16, q=3),
    50: dict(method="pfa", p=25, q=2, site={"winograd11": True, "winograd1z": True, "columns1": [2, 4]}),
    54: dict(method="pfa", p=2, q=27,
             site_avx2={"fuse_y0aab": True, "fuse_y0ab1": True, "fuse_y0abb": True, "fuse_y0azb": True},
             site_avx2_bwd={"negative_firsta": {(1, 2)}}),
    55: dict(method="pfa", p=5, q=11, site_avx2_fwd=_first11(True), site_avx2_bwd=_first11(False)),
    56: dict(method="pfa", p=8, q=7),
    60: dict(method="pfa", p=15, q=4, site={"inner": {15: (3, 5)}, "winograd_plain1a": True},
             site_avx2={"fused_inputs1b": {1, 3}, "fuse_y01b": True},
             site_avx2_bwd={"other_first_plain1a": {2}, "other_first1a": {1}, "other_first1b": {1}}),
    63: dict(method="pfa", p=7, q=9, site_avx2={"fuse_y0ab": True, "fuse_y0bb": True}),
}

# Lengths whose backward codelet a build does not promise to be the mirrored
# forward one (c2c_lengths.BUILDS): where the two directions start some sums
# from other products or group them apart.
PFA_MIRROR_INEXACT = {"avx2": {35, 50, 54, 55, 56, 60, 63}, "avx": {50}, "sse42": {50}, "sse3": {50}}

# Fused build: (add, sub, mul, fma, swap, flip), bwd: the entries that differ.
PFA_FUSED_COUNTS = {
    6: ((7, 5, 6, 6, 2, 0), {}),
    10: ((17, 15, 14, 10, 4, 4), {}),
    12: ((22, 18, 14, 8, 5, 5), {}),
    14: ((25, 19, 20, 30, 6, 6), {}),
    15: ((28, 17, 21, 33, 7, 6), {}),
    18: ((38, 28, 33, 32, 8, 8), {}),
    20: ((44, 36, 28, 24, 9, 9), {}),
    21: ((41, 25, 30, 66, 10, 9), {}),
    22: ((43, 31, 34, 88, 10, 10), {"add": 47, "mul": 38, "fma": 84}),
    24: ((52, 44, 27, 30, 11, 9), {}),
    28: ((64, 52, 40, 60, 13, 13), {}),
    30: ((71, 49, 42, 66, 14, 12), {}),
    33: ((76, 41, 57, 159, 16, 15), {"add": 70, "mul": 51, "fma": 165}),
    35: ((90, 69, 67, 107, 17, 17), {}),
    36: ((92, 73, 64, 68, 17, 15), {"sub": 72}),
    40: ((108, 92, 61, 58, 19, 15), {}),
    42: ((103, 71, 60, 132, 20, 18), {}),
    44: ((108, 84, 68, 176, 21, 21), {"add": 116, "sub": 85, "mul": 76, "fma": 168}),
    45: ((124, 81, 98, 139, 22, 21), {"sub": 82}),
    48: ((128, 112, 66, 72, 23, 21), {}),
    50: ((143, 119, 122, 140, 24, 24), {}),
    54: ((163, 117, 146, 154, 26, 24), {"add": 161, "sub": 119}),
    55: ((146, 94, 107, 286, 27, 25), {"add": 156, "mul": 117, "fma": 276}),
    56: ((156, 132, 87, 134, 27, 27), {}),
    60: ((180, 144, 96, 108, 29, 29), {}),
    63: ((179, 118, 139, 254, 31, 30), {"sub": 117}),
}

# Builds that state additions and subtractions apart (c2c_lengths.SPLIT_COUNTS).
# Three AVX rows hold the split the network has, not the stated one: backward
# 35 is stated 134 / 132, one operation from the network's, where the signs
# of its 7-point modules move four at once and those its Rader block and
# Winograd blocks are stated with give the forward split as stated; backward
# 28 is stated 89 / 87, but every carried sign its modules offer moves four
# operations at once (the stated split wants one complete 7-point module of
# the rows 0 and 2 alone carried otherwise); forward 50 is stated 207 / 195,
# and neither its stated regroupings of column 4 (203 / 199) nor any other
# grouping of those sums tried moves it off the backward's 205 / 197.
PFA_SPLIT_COUNTS = {
    "avx": {6: ((9, 9), (9, 9)), 12: ((24, 24), (24, 24)), 14: ((37, 37), (39, 35)), 15: ((42, 36), (42, 36)),
            18: ((49, 49), (49, 49)), 20: ((56, 48), (56, 48)), 21: ((66, 66), (69, 63)), 24: ((63, 63), (63, 63)),
            30: ((99, 87), (99, 87)), 36: ((116, 116), (116, 116)),
            22: ((73, 89), (85, 77)), 28: ((92, 84), (88, 88)), 33: ((141, 135), (129, 147)),
            35: ((137, 129), (133, 133)),
            50: ((205, 197), (205, 197))},
}

# Where a stated fused count cannot be met (c2c_lengths.CORRECTED): forward
# 36 and backward 44 and 45 are stated with one subtraction more than the
# other direction of the same length with the same additions, products and
# fused operations; the two directions run one network up to carried signs,
# which move operations between additions and subtractions but never add one.
# Forward 63 is stated with one subtraction more, a difference formed in both
# orientations; which one is not stated, and the second would change no bit.
PFA_CORRECTED = {
    (36, True): {"sub": 72},
    (44, False): {"sub": 84},
    (45, False): {"sub": 81},
    (63, True): {"sub": 117},
}

# Other builds: (additions and subtractions, products by constants, swap, flip).
PFA_PLAIN_COUNTS = {
    6: (18, 4, 2, 0), 10: (42, 12, 4, 4), 12: (48, 8, 5, 5), 14: (74, 36, 6, 6), 15: (78, 34, 7, 6),
    18: (98, 40, 8, 8), 20: (104, 32, 9, 9), 21: (132, 68, 10, 9), 22: (162, 100, 10, 10),
    24: (126, 22, 11, 9), 28: (176, 72, 13, 13), 30: (186, 68, 14, 12),
    33: (276, 172, 16, 15), 35: (266, 130, 17, 17), 36: (232, 80, 17, 15), 40: (258, 74, 19, 15), 42: (306, 136, 20, 18),
    44: (368, 200, 21, 21), 45: (344, 172, 22, 21), 48: (312, 68, 23, 21),
    50: (402, 200, 24, 24), 54: (434, 220, 26, 24), 55: (526, 338, 27, 27), 56: (422, 158, 27, 27),
    60: (432, 128, 29, 29), 63: (550, 302, 31, 30),
}
