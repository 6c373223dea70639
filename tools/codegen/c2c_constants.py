"""The stored constants of the whole-transform codelets: one table for every
length and build.

Each entry is a magnitude |cos(2 pi m/N)| or |sin(2 pi m/N)| as the codelets
store it; a few are a unit or two in the last place away from the correctly
rounded value and are kept as they are, since the codelets' bits rest on them.
Equal magnitudes of different angles (cos(2 pi/5) = sin(2 pi/20)) are one
entry: every angle is reduced to a key, the cosine or the sine of a turn in
[0, 1/8], so no value can be stored twice with two spellings.
"""
import functools
import os
import struct
import sys
from decimal import Decimal, localcontext
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import trig_constants as tc  # noqa: E402

# (function, m, N, stored magnitude of fn(2 pi m / N))
# The values the shared table holds as the same doubles.
SHARED = ([("cos", 1, 3, -tc.COS[3][0]), ("sin", 1, 3, tc.SIN[3][0]), ("sin", 1, 5, tc.SIN[5][0])]
          + [("cos", m, 7, v) for m, v in enumerate(tc.COS7_16, 1)]
          + [("sin", m, 7, v) for m, v in enumerate(tc.SIN7_16, 1)]
          + [("cos", 1, 11, tc.COS[11][0]), ("cos", 5, 11, -tc.COS[11][4])]
          + [("sin", m, 11, tc.SIN[11][m - 1]) for m in (1, 4, 5)]
          + [("cos", 1, 8, tc.SQRT_HALF), ("cos", 1, 16, tc.C16), ("sin", 1, 16, tc.S16)]
          + [("cos", n, 32, tc.COS_PI32[2 * n]) for n in (1, 3)]
          + [("sin", n, 32, tc.COS_PI32[16 - 2 * n]) for n in (1, 3)])
ENTRIES = SHARED + [
    # The shared table's 5- and 11-point values are cos and sin at the double
    # argument; these, a unit or a few off them, are what the codelets store.
    ("cos", 1, 5, 0.3090169943749474), ("cos", 2, 5, 0.8090169943749475), ("sin", 2, 5, 0.5877852522924731),
    ("cos", 2, 11, 0.4154150130018864), ("cos", 3, 11, 0.14231483827328514), ("cos", 4, 11, 0.6548607339452851),
    ("sin", 2, 11, 0.9096319953545184), ("sin", 3, 11, 0.9898214418809327),
    ("cos", 1, 9, 0.7660444431189781), ("sin", 1, 9, 0.6427876096865393),
    ("cos", 2, 9, 0.17364817766693033), ("sin", 2, 9, 0.984807753012208),
    ("cos", 1, 25, 0.9685831611286312), ("sin", 1, 25, 0.24868988716485485),
    ("cos", 2, 25, 0.8763066800438636), ("sin", 2, 25, 0.4817536741017153),
    ("cos", 3, 25, 0.7289686274214116), ("sin", 3, 25, 0.6845471059286886),
    ("cos", 4, 25, 0.5358267949789967), ("sin", 4, 25, 0.8443279255020151),
    ("cos", 6, 25, 0.06279051952931337), ("sin", 6, 25, 0.9980267284282716),
    ("cos", 8, 25, 0.42577929156507266), ("sin", 8, 25, 0.9048270524660196),
    ("cos", 9, 25, 0.6374239897486896), ("sin", 9, 25, 0.7705132427757893),
    ("cos", 12, 25, 0.9921147013144779), ("sin", 12, 25, 0.12533323356430426),
    ("cos", 1, 27, 0.9730448705798238), ("sin", 1, 27, 0.23061587074244028),
    ("cos", 2, 27, 0.8936326403234123), ("sin", 2, 27, 0.44879918020046217),
    ("cos", 4, 27, 0.5971585917027862), ("sin", 4, 27, 0.8021231927550437),
    ("cos", 5, 27, 0.3960797660391568), ("sin", 5, 27, 0.918216106880274),
    ("cos", 7, 27, 0.05814482891047583), ("sin", 7, 27, 0.9983081582712682),
    ("cos", 8, 27, 0.2868032327110902), ("sin", 8, 27, 0.9579895123154889),
    ("cos", 4, 9, 0.9396926207859084), ("sin", 4, 9, 0.3420201433256687),
    ("cos", 1, 42, 0.9888308262251285), ("sin", 1, 42, 0.14904226617617444),
    ("cos", 1, 21, 0.9555728057861407), ("sin", 1, 21, 0.2947551744109042),
    ("cos", 5, 42, 0.7330518718298263), ("sin", 5, 42, 0.6801727377709194),
    ("cos", 5, 21, 0.07473009358642425), ("sin", 5, 21, 0.9972037971811801),
    ("cos", 1, 40, 0.9876883405951378), ("sin", 1, 40, 0.15643446504023087),
    ("cos", 3, 40, 0.8910065241883679), ("sin", 3, 40, 0.45399049973954675),
    ("sin", 1, 60, 0.10452846326765346), ("cos", 11, 60, 0.40673664307580015), ("cos", 13, 60, 0.20791169081775931),
]

# Constants stored as the doubles nearest their formulas (values computed here).
ROUNDED = ([(fn, a, 49) for a in (1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 15, 18) for fn in ("cos", "sin")]
           + [(fn, a, 64) for a in (1, 3, 5, 7) for fn in ("cos", "sin")]
           + [("cos", 1, 60), ("cos", 7, 60), ("sin", 7, 60), ("sin", 11, 60), ("sin", 13, 60)])
# The turns of 53's sine half: two sines a unit below their nearest doubles.
ENTRIES += [("sin", 2, 52, 0.23931566428755774), ("sin", 4, 52, 0.46472317204376851)]
ROUNDED += [(fn, a, 52) for a in (1, 2, 3, 4, 5, 6) for fn in ("cos", "sin") if (fn, a) not in (("sin", 2), ("sin", 4))]

# Constants that are no sine or cosine of a rational turn: key -> (stored
# value, the formula in 40 digits).
ALGEBRAIC = {
    ("v", Fraction(1, 4)): (0.25, lambda: Decimal(1) / 4),
    ("v", "sqrt5/4"): (0.5590169943749475, lambda: Decimal(5).sqrt() / 4),
}



def _trig(fn, m, n):
    sign, key = reduce(fn, Fraction(m, n))
    return sign * exact(key)


def _rader7():
    """The folded constants of the 7-point Rader block (generator 3, the
    inner length 6 as 3 x 2 with the factors of the two inverse 3-point
    transforms folded in), by name: formula in 40 digits."""
    c1, c2, c3 = (_trig("cos", m, 7) for m in (1, 2, 3))
    s1, s2, s3 = (_trig("sin", m, 7) for m in (1, 2, 3))
    r3 = Decimal(3).sqrt()
    return {"k1": (s1 + s2 - s3) / 3, "k2": (c1 - c3) / r3, "k3": (c1 + c3 - 2 * c2) / (2 * r3),
            "k4": -c2 - Decimal(1) / 6, "k5": (c1 - c3) / 2, "k6": (s1 + s3) / r3,
            "k7": (2 * s2 + s3 - s1) / (2 * r3), "k8": (2 * s2 - s1 + s3) / 3, "k9": (s1 + s3) / 2}


# The 7-point Rader block's constants as stored: double evaluations of their
# formulas (up to 2.2e-16 off, 31 units in the last place for the smallest), kept as
# the codelets' bits rest on them.
RADER7 = {"k1": 0.44095855184409843, "k2": 0.8801466233550601, "k3": 0.048371214382600954,
          "k4": 0.05585426728964752, "k5": 0.7622293348805761, "k6": 0.7018935104403645,
          "k7": 0.4624310308949968, "k8": 0.5339693603377251, "k9": 0.6078576107927938}
ALGEBRAIC[("v", Fraction(1, 6))] = (0.16666666666666666, lambda: Decimal(1) / 6)
for _name, _v in RADER7.items():
    ALGEBRAIC[("v", "rader7_" + _name)] = (_v, lambda name=_name: _rader7()[name], 5e-16)

# How far a stored value may lie from its formula, in units in the last place.
ULP_TOLERANCE = 4


def reduce(fn, turn):
    """fn(2 pi turn) as (sign, key) with key = ("c" | "s", u), u in [0, 1/8],
    the magnitude being cos(2 pi u) or sin(2 pi u); (0, None) for a zero and
    (+-1, "one") for a unit."""
    t = Fraction(turn) % 1
    if fn == "cos":
        sign = 1
        if t > Fraction(1, 2):
            t = 1 - t
        if t > Fraction(1, 4):
            sign, t = -1, Fraction(1, 2) - t
        elif t == Fraction(1, 4):
            return 0, None
        u, f = (t, "c") if t <= Fraction(1, 8) else (Fraction(1, 4) - t, "s")
    else:
        sign = 1
        if t > Fraction(1, 2):
            sign, t = -1, 1 - t
        if t in (0, Fraction(1, 2)):
            return 0, None
        if t > Fraction(1, 4):
            t = Fraction(1, 2) - t
        u, f = (t, "s") if t < Fraction(1, 8) else (Fraction(1, 4) - t, "c")
    if f == "c" and u == 0:
        return sign, "one"
    return sign, (f, u)


_PI = Decimal("3.14159265358979323846264338327950288419716939937510")


def formula(key):
    """cos(2 pi u) or sin(2 pi u), correctly rounded."""
    return float(exact(key))


@functools.lru_cache(maxsize=None)
def exact(key):
    """cos(2 pi u) or sin(2 pi u) in 40 digits (Taylor series); the kernels
    of Rader's method ask for the same angles many times."""
    f, u = key
    with localcontext() as ctx:
        ctx.prec = 40
        x = 2 * _PI * Decimal(u.numerator) / Decimal(u.denominator)
        term, total, k = (Decimal(1), Decimal(1), 0) if f == "c" else (x, x, 1)
        while abs(term) > Decimal(10) ** -38:
            term = -term * x * x / ((k + 1) * (k + 2))
            total += term
            k += 2
        return +total


def ulps(a, b):
    ia, ib = (struct.unpack("<q", struct.pack("<d", v))[0] for v in (a, b))
    return abs(ia - ib)


def table(entries=ENTRIES):
    """key -> stored value; refuses two different values for one key and a
    value that is not its formula to within ULP_TOLERANCE units."""
    out = {}
    rounded = [(fn, m, n, abs(formula(reduce(fn, Fraction(m, n))[1]))) for fn, m, n in ROUNDED]
    for fn, m, n, value in entries + rounded:
        sign, key = reduce(fn, Fraction(m, n))
        if key in (None, "one"):
            raise ValueError("%s(2 pi %d/%d) is not a stored constant" % (fn, m, n))
        if key in out and out[key] != value:
            raise ValueError("%s(2 pi %d/%d): two stored values, %r and %r" % (fn, m, n, out[key], value))
        if ulps(abs(value), formula(key)) > ULP_TOLERANCE:
            raise ValueError("%s(2 pi %d/%d) stored as %r, %d units from %r"
                             % (fn, m, n, value, ulps(value, formula(key)), formula(key)))
        out[key] = value
    with localcontext() as ctx:
        ctx.prec = 40
        for key, (value, exact, *far) in ALGEBRAIC.items():
            # a double evaluation of a long formula may lie further off, by at most far[0]
            if (abs(value - float(exact())) > far[0]) if far else ulps(value, float(exact())) > ULP_TOLERANCE:
                raise ValueError("%r stored as %r, far from %r" % (key, value, float(exact())))
            out[key] = value
    return out
