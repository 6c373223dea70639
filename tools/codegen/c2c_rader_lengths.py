"""The Rader lengths: per prime the generator, the kernel constants as
stored (|Re|, |Im| of K_t/(M/2) per multiplier, signed as the formula
gives them), 1/M, sqrt(p)/M and the length's folded constants
({name: (stored, formula)}), and the operation counts (c2c_lengths.py
says how they are stated).  c2c_rader.py checks every constant against
its formula."""
import math

S3 = 0.8660254037844386  # sqrt(3)/2 as stored

RADER = {
    13: dict(g=2, inv=0.08333333333333333, mid=0.3004626062886658,
             kernel={1: {1: (0.31378278210316923, -0.512495343165873),
                         2: (0.5165207806234898, -0.3071113711590827),
                         3: (0.174138601152136, -0.5751407294740031),
                         4: (0.15180597207438776, -0.581434482941682),
                         5: (-0.023198211211536608, 0.600477271932665)}},
             # the stored sqrt(3)/2 squared (one unit below 3/4) and sqrt(3)/4
             folded={"h3sq": (0.7499999999999999, 0.8660254037844386 ** 2),
                     "h3half": (0.4330127018922193, math.sqrt(3) / 4)}),
    17: dict(g=3, inv=0.0625, mid=0.2576941016011038,
             kernel={1: {1: (0.425612278682049, 0.29065303754661476),
                         2: (0.38099117604477367, 0.3470889277635061),
                         3: (0.5094301241979151, -0.07814056923069299),
                         4: (0.3171761928327251, -0.40623178445333147),
                         5: (-0.5020314050995693, 0.11657387483373866),
                         6: (0.039110758925753164, -0.5139020806887744),
                         7: (-0.071769331593242, -0.5103666946839882)}}),
    19: dict(g=2, inv=0.05555555555555555, mid=0.24216105241892627,
             kernel={1: {1: (0.47488792844636335, 0.09512810652215008),
                         2: (0.32553565392043055, -0.35860066823859305),
                         3: (-0.04733572347201225, -0.4820033511480486),
                         4: (0.36625249372335195, -0.3169022121664567),
                         5: (-0.3712153751939134, 0.311074020860325),
                         6: (-0.14809047148830945, -0.4611259193419277),
                         7: (0.02620158700531977, -0.48361283902825686),
                         8: (0.45767512110071745, 0.1584341653811184)}},
             # (sqrt(3)/2) V_t of t = 3, 6 formed directly: the magnitudes
             # times sqrt(3)/2, (re, im)
             s3v={3, 6}, s3k={1: {3: (0.040993939033277936, 0.41742714680344134),
                                  6: (0.1282501103672911, 0.3993467604935634)}},
             # sqrt(3)/2 times the cosines and sines of the halves' rotations
             folded={"s3c1_9": (0.6634139481689384, S3 * math.cos(2 * math.pi / 9)),
                     "s3s1_9": (0.5566703992264193, S3 * math.sin(2 * math.pi / 9)),
                     "s3c2_9": (0.15038373318043527, S3 * math.cos(4 * math.pi / 9)),
                     "s3s2_9": (0.8528685319524432, S3 * math.sin(4 * math.pi / 9)),
                     "s3c1_18": (0.8137976813493737, S3 * math.cos(math.pi / 9)),
                     "s3s1_18": (0.2961981327260238, S3 * math.sin(math.pi / 9))}),
    23: dict(g=5, inv=0.045454545454545456, mid=0.21799234196875997,
             kernel={1: {1: (0.4304011613922186, -0.06955203016683636),
                         2: (0.04453017869194627, -0.43370463199482057),
                         3: (-0.3365292465824254, -0.2771835327409695),
                         4: (0.3725646557234261, -0.22644695169903326),
                         5: (-0.005975249750695986, -0.43594373606982373),
                         6: (0.1664104262200477, -0.40297669246913187),
                         7: (0.3989562961623706, -0.17583093692664625),
                         8: (-0.0051342274353610015, 0.43595445213547396),
                         9: (-0.43504853203320304, 0.028555549440596382),
                         10: (0.4300007996022861, 0.07198581089002057)},
                     2: {1: (0.39967916400094217, 0.17418154463549557),
                         2: (0.4130101145562367, -0.13966134004205835),
                         3: (0.32225530934492586, -0.2936565344532715),
                         4: (-0.07284077652875157, 0.42985679697172136),
                         5: (0.12855275355334125, 0.4166015292602187),
                         6: (-0.27320128861116055, 0.3397700700904961),
                         7: (-0.3941449686576059, -0.18636627460459215),
                         8: (0.4322477411542684, -0.05696081894716527),
                         9: (-0.15475065017493034, 0.4075964682115579),
                         10: (0.40065815943044086, -0.17191766607859343)}}),
    29: dict(g=2, inv=0.03571428571428571, mid=0.192327314540518,
             kernel={1: {1: (0.26708213584302615, -0.2768145884649086),
                         2: (0.21129297752958615, -0.3214256699769812),
                         3: (-0.24918970083675968, -0.2930250444422039),
                         4: (0.32905927019721765, -0.19919633623825486),
                         5: (0.27532091814028575, -0.2686216218174917),
                         6: (0.13741940099767347, -0.3592702212860259),
                         7: (-0.3777140697119294, 0.07274108340629193),
                         8: (-0.32051157130472296, -0.21267702351981232),
                         9: (0.3830387979264483, -0.03522020665088202),
                         10: (0.37569917287106025, 0.08251857474211784),
                         11: (0.2878778045356918, 0.25511870438911255),
                         12: (0.08704827659303983, -0.37467556794599116),
                         13: (-0.3714454456857386, 0.09993730310946128)}}),
    31: dict(g=3, inv=0.03333333333333333, mid=0.1855921454276674,
             kernel={1: {1: (-0.03988273291964545, 0.3690354256607866),
                         2: (0.37118337509439325, 0.0008245188371258649),
                         3: (0.20210094150400287, -0.3113406289275034),
                         4: (0.05773296769459161, -0.36666699090448956),
                         5: (0.2580069240952765, -0.2668524028309882),
                         6: (0.30349444463155195, 0.2137028307149057),
                         7: (-0.3698524193746273, -0.031416009621091444),
                         8: (-0.22434412781271768, -0.2957152178933792),
                         9: (-0.35029620511956006, -0.12276133942171258),
                         10: (0.3417205692768942, -0.14493043265944247),
                         11: (-0.050801005468589455, -0.36769149517109867),
                         12: (0.3484386235098738, -0.12793867055867902),
                         13: (0.3664308719441357, 0.05921312239730474),
                         14: (-0.18536257780875884, -0.3215874570406464)}},
             # the sine-half products take the direction's sign in their
             # constants; the V_t of t = 5, 10 enter only as the sine parts of
             # 3-point blocks
             signed_constants=True, s3v={5, 10},
             s3k={1: {5: (0.2234405506187928, 0.23110095991255422), 10: (0.29593869398947054, 0.12551343646454705)}}),
}

RADER_LENGTHS = {p: dict(method="rader") for p in RADER}

# The Rader transforms nested in the halves of a larger one (11 in 23), in
# the form of RADER; no codelet of their own.
RADER_INNER = {
    11: dict(g=2, inv=0.1, mid=0.33166247903554,
             kernel={1: {1: (0.6352132971504781, -0.19106037559687392),
                         2: (0.5272211128649671, -0.4025393125514895),
                         3: (-0.4262349587304204, -0.5082556049431005),
                         4: (0.4140324199662142, -0.5182443007085755)}}),
}

# 23: the inner transform's 11-point cosine sum C_5 from y_0 and the pairs 1,
# 3, 5, joined to the pairs 2 and 4.
# The fused build forms no F' of the nested blocks: both its terms are
# fused into E'_0 +- F' in turn.
RADER_LENGTHS[23].update(site={"cos_tree": {5: "(((x+0)+2)+4)+(1+3)"}},
                         site_avx2={"cos_tree": {5: "(((x+0)+2)+4)+(1+3)"}, "split_f": True})

# 29: the groupings of the halves' 7-point blocks in the builds without
# fused operations (pair orders by u and v; c+/c- the cosine half's even
# and odd r, s+/s- the sine half's); the fused build chains every sum.
_S29 = {"c+": {"pair_order": [2, 1, 3], "sin_tree": {3: "0+(1+2)"}},
        "c-": {"pair_order": [2, 1, 3], "cos_tree": {0: "(x+(0+1))+2", 1: "(x+0)+(1+2)"}, "sin_tree": {3: "0+(1+2)"}},
        "s+": {"pair_order": [1, 3, 2], "cos_tree": {0: "(x+0)+(1+2)", 2: "(x+(0+1))+2"}, "sin_tree": {1: "0+(1+2)"}},
        "s-": {"pair_order": [1, 3, 2], "cos_tree": {0: "((x+0)+1)+2", 1: "(x+(0+1))+2", 3: "(x+0)+(1+2)"},
               "sin_tree": {2: "2+(0+1)", 3: "(1+0)+2"}}}
RADER_LENGTHS[29].update(
    site=_S29,
    site_bwd={"s+": dict(_S29["s+"], cos_tree={0: "x+(0+(1+2))", 2: "(x+(0+1))+2"}),
              "s-": dict(_S29["s-"], cos_tree={0: "((x+0)+1)+2", 3: "x+((1+2)+0)"},
                         sin_tree={2: "2+(0+1)", 3: "(1+2)+0"})},
    site_avx2={k: {"pair_order": v["pair_order"]} for k, v in _S29.items()},
    site_avx2_bwd={k: {"pair_order": _S29[k]["pair_order"]} for k in ("s+", "s-")})
RADER_LENGTHS[31].update(site={"inner": {15: (3, 5)}, "fuse_prods1b": True, "fuse_y01b": True})

RADER_FUSED_COUNTS = {
    23: ((82, 59, 88, 183, 11, 11), {"add": 84, "sub": 57}),
    13: ((32, 25, 27, 33, 6, 6), {"add": 33, "sub": 24}),
    17: ((50, 49, 44, 35, 8, 4), {}),
    19: ((59, 44, 60, 80, 9, 9), {"add": 60, "sub": 43}),
    29: ((99, 80, 85, 155, 14, 14), {}),
    31: ((113, 85, 90, 148, 15, 15), {"add": 117, "sub": 81}),
}

RADER_PLAIN_COUNTS = {
    23: (322, 242, 11, 11),
    13: (90, 41, 6, 6),
    17: (134, 56, 8, 4),
    19: (182, 108, 9, 9),
    29: (334, 210, 14, 14),
    31: (346, 192, 15, 15),
}

RADER_SPLIT_COUNTS = {
    23: ((158, 164), (159, 163)),
    13: ((45, 45), (45, 45)),
    17: ((67, 67), (67, 67)),
    19: ((91, 91), (91, 91)),
    29: ((171, 163), (172, 162)),
    31: ((180, 166), (183, 163)),
}

# Where a stated count cannot be met (c2c_lengths.CORRECTED).  19 fused: the
# stated counts have one addition (backward) or subtraction (forward) more
# than the network, which forms each sum once; an operation repeated on the
# same operands changes no result bit.
#
# 23, 29 and 31: every total is met (additive operations, products, fused
# operations), but additions and subtractions trade places.  Which of the
# two a sum is follows from the sign each value is carried with; the
# network carries every value as its builder's rule gives (a product-sum
# positive where it can be), the stated splits follow sign choices of their
# own, value by value, which change no result bit.
RADER_CORRECTED = {
    (19, True): {"sub": 43},
    (19, False): {"add": 59},
    (23, True): {"add": 84, "sub": 57},
    (29, True): {"add": 97, "sub": 82},
    (31, False): {"add": 113, "sub": 85},
}

# The same for the builds that state additions and subtractions apart:
# (suffix, N, forward) -> (add, sub) the network has.
RADER_SPLIT_CORRECTED = {
    ("avx", 23, True): (168, 154),
    ("avx", 23, False): (170, 152),
    ("avx", 29, True): (163, 171),
    ("avx", 29, False): (166, 168),
    ("avx", 31, True): (181, 165),
}

# Lengths whose backward codelet is not promised to mirror the forward one
# bit for bit (their halves group a few sums apart per direction).
RADER_MIRROR_INEXACT = {23, 29, 31}
