"""The Rader lengths: per prime the generator, the kernel constants as
stored (|Re|, |Im| of K_t/(M/2) per multiplier, signed as the formula
gives them), 1/M, sqrt(p)/M and the length's folded constants
({name: (stored, formula)}), and the operation counts (c2c_lengths.py
says how they are stated).  c2c_rader.py checks every constant against
its formula."""
import math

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
}

RADER_LENGTHS = {p: dict(method="rader") for p in RADER}

RADER_FUSED_COUNTS = {
    13: ((32, 25, 27, 33, 6, 6), {"add": 33, "sub": 24}),
    17: ((50, 49, 44, 35, 8, 4), {}),
}

RADER_PLAIN_COUNTS = {
    13: (90, 41, 6, 6),
    17: (134, 56, 8, 4),
}

RADER_SPLIT_COUNTS = {
    13: ((45, 45), (45, 45)),
    17: ((67, 67), (67, 67)),
}
