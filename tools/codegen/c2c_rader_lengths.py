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
}

RADER_LENGTHS = {p: dict(method="rader") for p in RADER}

RADER_FUSED_COUNTS = {
    13: ((32, 25, 27, 33, 6, 6), {"add": 33, "sub": 24}),
    17: ((50, 49, 44, 35, 8, 4), {}),
    19: ((59, 44, 60, 80, 9, 9), {"add": 60, "sub": 43}),
}

RADER_PLAIN_COUNTS = {
    13: (90, 41, 6, 6),
    17: (134, 56, 8, 4),
    19: (182, 108, 9, 9),
}

RADER_SPLIT_COUNTS = {
    13: ((45, 45), (45, 45)),
    17: ((67, 67), (67, 67)),
    19: ((91, 91), (91, 91)),
}

# Where a stated count cannot be met (c2c_lengths.CORRECTED).  19 fused: the
# stated counts have one addition (backward) or subtraction (forward) more
# than the network, which forms each sum once; an operation repeated on the
# same operands changes no result bit.
RADER_CORRECTED = {
    (19, True): {"sub": 43},
    (19, False): {"add": 59},
}
