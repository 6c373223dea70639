"""The engine's no-twiddle codelets, one description per size.

A description is a list of lines "name = expression" over two-lane complex
vectors, read by engine_notw_codelets.py, which emits every member of the
size (in place and out of place, instances a and b, forward and backward)
from it.  Expressions:

    x3, t, (e)      inputs x0 .. x(n-1), earlier names, groups
    a + b, a - b    one rounded vector operation each, left to right
    e * K           lane-wise product with a constant pair K:
                      C        (c, c)             the same in both directions
                      -C       (-c, -c)
                      P(S)     (s, -s) forward, (-s, s) backward
                      N(S)     (-s, s) forward, (s, -s) backward
                      Z(S)     (-s, -s) forward, (s, s) backward
                      W(S)     (s, s) forward, (-s, -s) backward
                      K(S)     (-s, s) in both directions
    swap(e)         (im, re)

Constant names are keys of CONSTANTS: the exact value as the cosine or sine
of a fraction of a turn, or a plain number.  The backward member is the
forward one with the sign of every P, N, Z and W pair reversed (the sine terms);
a line starting "fwd:" or "bwd:" belongs to one direction only.  Outputs are
the names y0 .. y(n-1).  The small steps below are written once and placed
into the sizes that use them; sizes 32 and 64 take the whole size-8 and
size-16 descriptions as steps.
"""

import re
from fractions import Fraction as F

from radix_forms import radix4, radix8

# name -> ("cos" | "sin", turns) or a plain value
CONSTANTS = {
    "H": 0.5, "Q": 0.25, "ONE": 1.0,
    "SG": ("sin", F(1, 6)),
    "C51": ("cos", F(1, 5)), "C52": ("cos", F(1, 10)), "S51": ("sin", F(1, 5)), "S52": ("sin", F(2, 5)),
    "C71": ("cos", F(1, 7)), "C72": ("cos", F(3, 14)), "C73": ("cos", F(1, 14)),
    "S71": ("sin", F(1, 7)), "S72": ("sin", F(2, 7)), "S73": ("sin", F(3, 7)),
    "R": ("cos", F(1, 8)), "R8": ("cos", F(1, 8)), "C16": ("cos", F(1, 16)), "S16": ("sin", F(1, 16)),
    "C91": ("cos", F(1, 9)), "S91": ("sin", F(1, 9)), "C92": ("cos", F(2, 9)), "S92": ("sin", F(2, 9)),
    "C94": ("cos", F(1, 18)), "S94": ("sin", F(4, 9)),
    "RHO": ("rho5", 0),
}
for _q in range(1, 6):
    CONSTANTS["G%d" % _q] = ("abscos", F(_q, 11))
    CONSTANTS["E%d" % _q] = ("sin", F(_q, 11))


class Lines:
    """Collects lines and hands out fresh names."""

    def __init__(self):
        self.lines, self.serial = [], 0

    def fresh(self, stem):
        self.serial += 1
        return "%s_%d" % (stem, self.serial)

    def put(self, name, expr):
        self.lines.append("%s = %s" % (name, expr))
        return name


def step3(L, a, b, c):
    u, v = L.put(L.fresh("u"), "%s + %s" % (b, c)), L.put(L.fresh("v"), "%s - %s" % (b, c))
    y0 = L.put(L.fresh("Y"), "%s + %s" % (a, u))
    t = L.put(L.fresh("T"), "%s + %s * -H" % (a, u))
    f = L.put(L.fresh("F"), "swap(%s * N(SG))" % v)
    return [y0, L.put(L.fresh("Y"), "%s + %s" % (f, t)), L.put(L.fresh("Y"), "%s - %s" % (t, f))]


# The butterflies' operations as description text
_TEXT = {"add": lambda a, b: "%s + %s" % (a, b), "sub": lambda a, b: "%s - %s" % (a, b)}


def step4(L, a0, a1, a2, a3):
    stems = {"s02": "e", "s13": "g", "d02": "h", "r": "r"}
    ops = dict(_TEXT, turnsub=lambda a, b: "swap(%s - %s) * P(ONE)" % (a, b))
    return radix4("description", (a0, a1, a2, a3), ops, lambda name, text: L.put(L.fresh(stems.get(name, "Y")), text))


def step5(L, x):
    a1, b1 = L.put(L.fresh("a"), "%s + %s" % (x[1], x[4])), L.put(L.fresh("b"), "%s - %s" % (x[1], x[4]))
    a2, b2 = L.put(L.fresh("a"), "%s + %s" % (x[3], x[2])), L.put(L.fresh("b"), "%s - %s" % (x[3], x[2]))
    y0 = L.put(L.fresh("Y"), "(%s + %s) + %s" % (x[0], a2, a1))
    p1 = L.put(L.fresh("p"), "(%s * C51 - %s * C52) + %s" % (a1, a2, x[0]))
    p2 = L.put(L.fresh("p"), "(%s - %s * C52) + %s * C51" % (x[0], a1, a2))
    q1 = L.put(L.fresh("q"), "swap(%s * P(S52) - %s * P(S51))" % (b2, b1))
    q2 = L.put(L.fresh("q"), "swap(%s * N(S52) + %s * N(S51))" % (b1, b2))
    return [y0, L.put(L.fresh("Y"), "%s + %s" % (q1, p1)), L.put(L.fresh("Y"), "%s + %s" % (q2, p2)),
            L.put(L.fresh("Y"), "%s - %s" % (p2, q2)), L.put(L.fresh("Y"), "%s - %s" % (p1, q1))]


def step7(L, x, sums_first=False):
    """The 7-point step; with sums_first, output 0 and the first cosine part
    are grouped around the pair sums, as the sums' step of size 14 has them."""
    a1, b1 = L.put(L.fresh("a"), "%s + %s" % (x[1], x[6])), L.put(L.fresh("b"), "%s - %s" % (x[1], x[6]))
    a2, b2 = L.put(L.fresh("a"), "%s + %s" % (x[5], x[2])), L.put(L.fresh("b"), "%s - %s" % (x[5], x[2]))
    a3, b3 = L.put(L.fresh("a"), "%s + %s" % (x[4], x[3])), L.put(L.fresh("b"), "%s - %s" % (x[4], x[3]))
    if sums_first:
        y0 = L.put(L.fresh("Y"), "((%s + %s) + %s) + %s" % (a2, a3, a1, x[0]))
        p1 = L.put(L.fresh("p"), "((%s * C71 + %s) - %s * C72) - %s * C73" % (a1, x[0], a2, a3))
    else:
        y0 = L.put(L.fresh("Y"), "((%s + %s) + %s) + %s" % (x[0], a3, a2, a1))
        p1 = L.put(L.fresh("p"), "((%s * C71 - %s * C72) - %s * C73) + %s" % (a1, a2, a3, x[0]))
    p2 = L.put(L.fresh("p"), "((%s - %s * C72) - %s * C73) + %s * C71" % (x[0], a1, a2, a3))
    p3 = L.put(L.fresh("p"), "((%s - %s * C73) + %s * C71) - %s * C72" % (x[0], a1, a2, a3))
    q1 = L.put(L.fresh("q"), "swap((%s * P(S72) - %s * P(S71)) + %s * P(S73))" % (b2, b1, b3))
    q2 = L.put(L.fresh("q"), "swap(%s * N(S72) + (%s * N(S73) + %s * N(S71)))" % (b1, b2, b3))
    q3 = L.put(L.fresh("q"), "swap(%s * P(S72) - (%s * P(S73) + %s * P(S71)))" % (b3, b1, b2))
    Y = [y0, None, None, None, None, None, None]
    for k, p, q in ((1, p1, q1), (2, p2, q2), (3, p3, q3)):
        Y[k] = L.put(L.fresh("Y"), "%s + %s" % (q, p))
        Y[7 - k] = L.put(L.fresh("Y"), "%s - %s" % (p, q))
    return Y


def outputs(L, ys):
    for k, v in enumerate(ys):
        L.put("y%d" % k, v)
    return L.lines


def size2():
    return ["y0 = x0 + x1", "y1 = x0 - x1"]


def size3():
    L = Lines()
    return outputs(L, step3(L, "x0", "x1", "x2"))


def size4():
    L = Lines()
    return outputs(L, step4(L, "x0", "x1", "x2", "x3"))


def size5():
    L = Lines()
    return outputs(L, step5(L, ["x%d" % j for j in range(5)]))


def size6():
    L = Lines()
    A = step3(L, "x0", "x2", "x4")
    B = step3(L, "x3", "x5", "x1")
    y = [None] * 6
    for k in range(6):
        y[k] = "%s %s %s" % (A[k % 3], "+" if k % 2 == 0 else "-", B[k % 3])
    return outputs(L, y)


def size7():
    L = Lines()
    return outputs(L, step7(L, ["x%d" % j for j in range(7)]))


def size8():
    L = Lines()
    ops = dict(_TEXT, turn=lambda o: "swap(%s) * P(ONE)" % o, eighth=lambda o: "%s * R + swap(%s) * P(R)" % (o, o),
               eighth3=lambda o: "%s * -R + swap(%s) * P(R)" % (o, o),
               even=lambda *e: step4(L, *e), odd=lambda *o: step4(L, *o))
    stems = {"u": "e", "t": "o", "w": "w"}

    def bind(name, v):
        return L.put(L.fresh(stems[name[0]]), v) if name[0] in stems else v
    return outputs(L, radix8("description", ["x%d" % j for j in range(8)], ops, bind))


def size9():
    L = Lines()
    V = [step3(L, "x%d" % r, "x%d" % (r + 3), "x%d" % (r + 6)) for r in range(3)]
    rot = {(1, 1): ("C91", "S91"), (1, 2): ("C92", "S92"), (2, 1): ("C92", "S92"), (2, 2): ("-C94", "S94")}
    W = [[V[r][k] for k in range(3)] for r in range(3)]
    for (r, k), (c, s) in rot.items():
        W[r][k] = L.put(L.fresh("W"), "%s * %s + swap(%s) * P(%s)" % (V[r][k], c, V[r][k], s))
    y = [None] * 9
    for k in range(3):
        Y = step3(L, W[0][k], W[1][k], W[2][k])
        y[k], y[k + 3], y[k + 6] = Y
    return outputs(L, y)


def size10():
    L = Lines()
    s = [L.put(L.fresh("s"), "x%d + x%d" % (p, p + 5)) for p in range(5)]
    t = [L.put(L.fresh("t"), "x%d - x%d" % (p, p + 5)) for p in range(5)]
    y = [None] * 10
    # Even outputs: the 5-point step with its sum and first cosine part
    # grouped around s0.
    a1, b1 = L.put(L.fresh("a"), "%s + %s" % (s[1], s[4])), L.put(L.fresh("b"), "%s - %s" % (s[1], s[4]))
    a2, b2 = L.put(L.fresh("a"), "%s + %s" % (s[3], s[2])), L.put(L.fresh("b"), "%s - %s" % (s[3], s[2]))
    y[0] = "%s + (%s + %s)" % (s[0], a1, a2)
    p1 = L.put(L.fresh("p"), "(%s + %s * C51) - %s * C52" % (s[0], a1, a2))
    p2 = L.put(L.fresh("p"), "(%s - %s * C52) + %s * C51" % (s[0], a1, a2))
    q1 = L.put(L.fresh("q"), "swap(%s * P(S52) - %s * P(S51))" % (b2, b1))
    q2 = L.put(L.fresh("q"), "swap(%s * N(S52) + %s * N(S51))" % (b1, b2))
    y[2], y[8], y[4], y[6] = "%s + %s" % (q1, p1), "%s - %s" % (p1, q1), "%s + %s" % (q2, p2), "%s - %s" % (p2, q2)
    # Odd outputs on (t0, -t1, t2, -t3, t4); the negated differences are
    # carried by the constants' signs.
    a1 = L.put(L.fresh("a"), "%s - %s" % (t[4], t[1]))
    a2 = L.put(L.fresh("a"), "%s - %s" % (t[2], t[3]))
    nb1 = L.put(L.fresh("nb"), "%s + %s" % (t[1], t[4]))
    nb2 = L.put(L.fresh("nb"), "%s + %s" % (t[2], t[3]))
    sg = L.put(L.fresh("S"), "%s + %s" % (a1, a2))
    y[5] = "%s + %s" % (t[0], sg)
    h = L.put(L.fresh("h"), "%s - %s * Q" % (t[0], sg))
    e = L.put(L.fresh("e"), "(%s - %s) * RHO" % (a1, a2))
    p1, p2 = L.put(L.fresh("p"), "%s + %s" % (h, e)), L.put(L.fresh("p"), "%s - %s" % (h, e))
    q1 = L.put(L.fresh("q"), "swap(%s * N(S52) - %s * N(S51))" % (nb2, nb1))
    q2 = L.put(L.fresh("q"), "swap(%s * P(S52) + %s * P(S51))" % (nb1, nb2))
    y[7], y[3], y[9], y[1] = "%s + %s" % (q1, p1), "%s - %s" % (p1, q1), "%s + %s" % (q2, p2), "%s - %s" % (p2, q2)
    return outputs(L, y)


def size11():
    L = ["a%d = x%d + x%d" % (m, m, 11 - m) for m in range(1, 6)]
    L += ["b%d = x%d - x%d" % (m, m, 11 - m) for m in range(1, 6)]
    L += [
        "y0 = a1 + (a5 + (a3 + (a4 + (x0 + a2))))",
        "R1 = (((a1 * G1 - a5 * G5) - a3 * G3) - a4 * G4) + (x0 + a2 * G2)",
        "R2 = x0 + ((((a1 * G2 + a5 * G1) - a3 * G5) - a4 * G3) - a2 * G4)",
        "R3 = (((x0 - a1 * G3) - a5 * G4) + (a3 * G2 + a4 * G1)) - a2 * G5",
        "R4 = (((x0 - a1 * G4) + (a3 * G1 + a5 * G2)) - a4 * G5) - a2 * G3",
        "R5 = (((x0 - a1 * G5) - a5 * G3) - a3 * G4) + (a4 * G2 + a2 * G1)",
        "fwd: J1 = ((b5 * P(E5) + b1 * P(E1)) + b3 * P(E3)) + (b4 * P(E4) + b2 * P(E2))",
        "fwd: J2 = b2 * P(E4) + ((b3 * N(E5) + (b1 * P(E2) - b5 * P(E1))) - b4 * P(E3))",
        "fwd: J3 = b2 * N(E5) + (((b1 * P(E3) + b5 * P(E4)) - b3 * P(E2)) + b4 * P(E1))",
        "fwd: J4 = (b4 * P(E5) + (b1 * P(E4) + (b5 * N(E2) + b3 * P(E1)))) - b2 * P(E3)",
        "fwd: J5 = (((b5 * P(E3) + b1 * P(E5)) + b3 * P(E4)) - b4 * P(E2)) - b2 * P(E1)",
        "bwd: J1 = ((b3 * P(E3) + (b1 * P(E1) + b5 * P(E5))) + b4 * P(E4)) + b2 * P(E2)",
        "bwd: J2 = (b4 * N(E3) + ((b1 * P(E2) - b5 * P(E1)) - b3 * P(E5))) + b2 * P(E4)",
        "bwd: J3 = ((b5 * P(E4) + b1 * P(E3)) + (b3 * N(E2) + b4 * P(E1))) - b2 * P(E5)",
        "bwd: J4 = b2 * N(E3) + ((b1 * P(E4) + (b5 * N(E2) + b3 * P(E1))) + b4 * P(E5))",
        "bwd: J5 = (b1 * P(E5) + b5 * P(E3)) + (b3 * P(E4) + (b4 * N(E2) - b2 * P(E1)))",
    ]
    for k in range(1, 6):
        L += ["y%d = R%d - swap(J%d)" % (k, k, k), "y%d = R%d + swap(J%d)" % (11 - k, k, k)]
    return L


def size12():
    L = Lines()
    V = [step4(L, *["x%d" % ((3 * j + 4 * g) % 12) for j in range(4)]) for g in range(3)]
    y = [None] * 12
    for k1 in range(4):
        Y = step3(L, V[0][k1], V[1][k1], V[2][k1])
        for k2 in range(3):
            y[(9 * k1 + 4 * k2) % 12] = Y[k2]
    return outputs(L, y)


def size14():
    L = Lines()
    e = [2 * r % 14 for r in range(7)]
    A = [L.put(L.fresh("A"), "x%d + x%d" % (j, (j + 7) % 14)) for j in e]
    B = [L.put(L.fresh("B"), "x%d - x%d" % (j, (j + 7) % 14)) for j in e]
    y = [None] * 14
    for q, v in enumerate(step7(L, A, sums_first=True)):
        y[8 * q % 14] = v
    for q, v in enumerate(step7(L, B)):
        y[(7 + 8 * q) % 14] = v
    return outputs(L, y)


def step5_quarter(L, z):
    """The 5-point step whose cosine parts come from 1/4 and sqrt(5)/4."""
    p1, p2 = L.put(L.fresh("P"), "%s + %s" % (z[1], z[4])), L.put(L.fresh("P"), "%s + %s" % (z[2], z[3]))
    d1, d2 = L.put(L.fresh("D"), "%s - %s" % (z[1], z[4])), L.put(L.fresh("D"), "%s - %s" % (z[2], z[3]))
    s = L.put(L.fresh("S"), "%s + %s" % (p1, p2))
    y0 = L.put(L.fresh("Y"), "%s + %s" % (z[0], s))
    b = L.put(L.fresh("B"), "%s - %s * Q" % (z[0], s))
    c = L.put(L.fresh("C"), "(%s - %s) * -RHO" % (p1, p2))
    bmc, bpc = L.put(L.fresh("M"), "%s - %s" % (b, c)), L.put(L.fresh("M"), "%s + %s" % (b, c))
    m = L.put(L.fresh("m"), "swap(%s * N(S51) + %s * N(S52))" % (d1, d2))
    q = L.put(L.fresh("q"), "swap(%s * P(S52) - %s * P(S51))" % (d1, d2))
    return [y0, L.put(L.fresh("Y"), "%s + %s" % (bmc, m)), L.put(L.fresh("Y"), "%s - %s" % (bpc, q)),
            L.put(L.fresh("Y"), "%s + %s" % (bpc, q)), L.put(L.fresh("Y"), "%s - %s" % (bmc, m))]


def size15():
    L = Lines()
    cols = [step3(L, "x%d" % a, "x%d" % ((a + 5) % 15), "x%d" % ((a + 10) % 15)) for a in (3 * r % 15 for r in range(5))]
    y = [None] * 15
    for k1 in range(3):
        for q, v in enumerate(step5_quarter(L, [cols[r][k1] for r in range(5)])):
            y[(10 * k1 + 6 * q) % 15] = v
    return outputs(L, y)


def size16():
    L = ["e%d = x%d + x%d" % (j, j, j + 8) for j in range(8)] + ["o%d = x%d - x%d" % (j, j, j + 8) for j in range(8)]
    L += [
        "A0 = e0 + e4", "A1 = e0 - e4", "B0 = e2 + e6", "B1 = e2 - e6",
        "D0 = e1 + e5", "D1 = e1 - e5", "G0 = e3 + e7", "G1 = e3 - e7",
        "P = A0 + B0", "Q = A0 - B0", "R = D0 + G0", "T = D0 - G0",
        "U = D1 * R8 - G1 * R8", "V = D1 * R8 + G1 * R8",
        "y0 = P + R", "y8 = P - R",
        "mT = swap(T) * P(ONE)", "y4 = Q + mT", "y12 = Q - mT",
        "W1 = A1 + U", "m1 = swap(B1 + V) * P(ONE)", "y2 = W1 + m1", "y14 = W1 - m1",
        "W2 = A1 - U", "p2 = swap(B1 - V) * N(ONE)", "y6 = W2 + p2", "y10 = W2 - p2",
        "M0 = o2 * R8 - o6 * R8", "M1 = o2 * R8 + o6 * R8",
        "K0 = o0 + M0", "K1 = o0 - M0", "L0 = o4 + M1", "L1 = o4 - M1",
        "t1 = o1 * C16 - o5 * S16", "t2 = o1 * S16 + o5 * C16",
        "t3 = o3 * S16 - o7 * C16", "t4 = o3 * C16 + o7 * S16",
        "E = t1 + t3", "F = t1 - t3", "J = t2 + t4", "Z = t4 - t2",
    ]
    for k, re, im in ((1, "K0 + E", "L0 + J"), (7, "K0 - E", "J - L0"), (3, "K1 - Z", "F - L1"), (5, "K1 + Z", "L1 + F")):
        L += ["c%d = %s" % (k, re), "s%d = swap(%s) * P(ONE)" % (k, im)]
        L += ["y%d = c%d + s%d" % (k, k, k), "y%d = c%d - s%d" % (16 - k, k, k)]
    return L


def size20():
    L = Lines()
    X = [step4(L, *["x%d" % ((5 * q + 4 * r) % 20) for q in range(4)]) for r in range(5)]
    y = [None] * 20
    for k1 in range(4):
        z = [X[r][k1] for r in range(5)]
        p1, m1 = L.put(L.fresh("p"), "%s + %s" % (z[1], z[4])), L.put(L.fresh("m"), "%s - %s" % (z[1], z[4]))
        p2, m2 = L.put(L.fresh("p"), "%s + %s" % (z[2], z[3])), L.put(L.fresh("m"), "%s - %s" % (z[2], z[3]))
        if k1 < 2:
            y0 = "%s + (%s + %s)" % (z[0], p1, p2)
            r1 = L.put(L.fresh("R"), "(%s + %s * C51) - %s * C52" % (z[0], p1, p2))
        else:
            y0 = "(%s + %s) + %s" % (z[0], p2, p1)
            r1 = L.put(L.fresh("R"), "%s + (%s * C51 - %s * C52)" % (z[0], p1, p2))
        r2 = L.put(L.fresh("R"), "(%s - %s * C52) + %s * C51" % (z[0], p1, p2))
        t1 = L.put(L.fresh("T"), "swap(%s * P(S51) + %s * P(S52))" % (m1, m2))
        t2 = L.put(L.fresh("T"), "swap(%s * P(S52) - %s * P(S51))" % (m1, m2))
        Y = [y0, "%s - %s" % (r1, t1), "%s - %s" % (r2, t2), "%s + %s" % (r2, t2), "%s + %s" % (r1, t1)]
        for k2 in range(5):
            y[(5 * k1 + 16 * k2) % 20] = L.put(L.fresh("Y"), Y[k2])
    return outputs(L, y)


def size25():
    """5 x 5 by decimation in time; the first pass keeps its outputs 1 to 4
    as split pairs U = A + iB (i the plain unit, the direction in the
    signed constants Z and W), the rotations act on the pairs, and the
    second pass runs one step on each part."""
    L = Lines()

    def step(e, sine_pairs):
        p, q = L.put(L.fresh("p"), "%s + %s" % (e[1], e[4])), L.put(L.fresh("q"), "%s + %s" % (e[2], e[3]))
        d1, d2 = L.put(L.fresh("d"), "%s - %s" % (e[1], e[4])), L.put(L.fresh("d"), "%s - %s" % (e[2], e[3]))
        s_, dd = L.put(L.fresh("S"), "%s + %s" % (p, q)), L.put(L.fresh("D"), "%s - %s" % (p, q))
        e0 = L.put(L.fresh("E"), "%s + %s" % (e[0], s_))
        m = L.put(L.fresh("m"), "%s - %s * Q" % (e[0], s_))
        r = L.put(L.fresh("r"), "%s * RHO" % dd)
        a1, a2 = L.put(L.fresh("A"), "%s + %s" % (m, r)), L.put(L.fresh("A"), "%s - %s" % (m, r))
        return e0, a1, a2, d1, d2

    cols = []
    for j1 in range(5):
        e0, a1, a2, d1, d2 = step(["x%d" % (j1 + 5 * j2) for j2 in range(5)], None)
        b1 = L.put(L.fresh("B"), "%s * Z(S51) - %s * W(S52)" % (d1, d2))
        b2 = L.put(L.fresh("B"), "%s * Z(S52) - %s * Z(S51)" % (d1, d2))
        cols.append([e0, (a1, b1), (a2, b2)])
    y = [None] * 25
    # k2 = 0: the column sums, with i folded into the sine pairs.
    e0, a1, a2, d1, d2 = step([c[0] for c in cols], None)
    ib1 = L.put(L.fresh("iB"), "swap(%s * N(S51) - %s * P(S52))" % (d1, d2))
    ib2 = L.put(L.fresh("iB"), "swap(%s * N(S52) + %s * P(S51))" % (d1, d2))
    y[0], y[5], y[20], y[10], y[15] = e0, "%s + %s" % (a1, ib1), "%s - %s" % (a1, ib1), "%s + %s" % (a2, ib2), \
        "%s - %s" % (a2, ib2)
    for k2 in (1, 2):
        P, Qs = [], []
        for j1 in range(5):
            a, b = cols[j1][k2]
            if j1 == 0:
                P.append(a), Qs.append(b)
                continue
            c, t = constant("cos", F(j1 * k2, 25)), constant("sin", F(j1 * k2, 25))
            P.append(L.put(L.fresh("P"), "%s * %s - %s * Z(%s)" % (a, c, b, t)))
            Qs.append(L.put(L.fresh("Q"), "%s * Z(%s) + %s * %s" % (a, t, b, c)))
        fp0, pa1, pa2, dp1, dp2 = step(P, None)
        fq0, qa1, qa2, dq1, dq2 = step(Qs, None)
        ifq = L.put(L.fresh("i"), "swap(%s) * K(ONE)" % fq0)
        y[k2], y[25 - k2] = "%s + %s" % (fp0, ifq), "%s - %s" % (fp0, ifq)
        sps = {1: L.put(L.fresh("sP"), "%s * Z(S51) + %s * Z(S52)" % (dp1, dp2)),
               2: L.put(L.fresh("sP"), "%s * Z(S52) - %s * Z(S51)" % (dp1, dp2))}
        sqs = {1: L.put(L.fresh("sQ"), "%s * Z(S51) + %s * Z(S52)" % (dq1, dq2)),
               2: L.put(L.fresh("sQ"), "%s * Z(S52) - %s * Z(S51)" % (dq1, dq2))}
        for h, pa, qa in ((1, pa1, qa1), (2, pa2, qa2)):
            g = L.put(L.fresh("G"), "%s - %s" % (pa, sqs[h]))
            hh = L.put(L.fresh("H"), "%s + %s" % (pa, sqs[h]))
            ik = L.put(L.fresh("i"), "swap(%s + %s) * K(ONE)" % (qa, sps[h]))
            il = L.put(L.fresh("i"), "swap(%s - %s) * K(ONE)" % (qa, sps[h]))
            y[k2 + 5 * h] = "%s + %s" % (g, ik)
            y[k2 + 5 * (5 - h)] = "%s + %s" % (hh, il)
            y[5 - k2 + 5 * (h - 1)] = "%s - %s" % (hh, il)
            y[5 - k2 + 5 * (4 - h)] = "%s - %s" % (g, ik)
    return outputs(L, y)


# Size 13's multipliers: the Gauss sums of 13 over the characters of its
# 3 x 4 index arrangement, as stored (the sigma products are the double
# products of the stored factors).
CONSTANTS.update({
    "TWELFTH": 0.08333333333333333, "RHO13": 0.3004626062886657,
    "KAPPA1": -0.1741386011521359, "KAPPA2": 0.5751407294740031,
    "ALPHA1": 0.15180597207438773, "ALPHA2": 0.5814344829416822,
    "BETA1": 0.5165207806234897, "BETA2": 0.30711137115908277,
    "GAMMA1": -0.31378278210316923, "GAMMA2": 0.5124953431658732,
    "DELTA1": 0.02319821121153658, "DELTA2": -0.6004772719326652,
    "SALPHA2": 0.5035370328637666, "SALPHA1": 0.13146782826261083,
    "SBETA2": 0.26596624921483725, "SBETA1": 0.4473201176025111,
    "HALFSG": 0.4330127018922193, "SGSQ": 0.7499999999999999,
})


def size13():
    """Rader's reduction with primitive root 2, the twelve inputs in three
    rows by four columns (j = 3^t 8^m): 3-point steps down the columns,
    the 4-point combination across them, the products with the transformed
    kernel, and back.  The i here is the plain unit; the backward members
    negate the six multipliers that feed only sine parts (W)."""
    cols = [[1, 3, 9], [8, 11, 7], [12, 10, 4], [5, 2, 6]]
    L = []
    for m, (a, b, c) in enumerate(cols):
        L += ["u%d = x%d + x%d" % (m, b, c), "S%d = x%d + u%d" % (m, a, m), "R%d = x%d - u%d * H" % (m, a, m),
              "T%d = (x%d - x%d) * SG" % (m, b, c)]
    L += [
        "S02 = S0 + S2", "S13 = S1 + S3", "M = S02 + S13", "y0 = x0 + M", "N = x0 - M * TWELFTH",
        "U1 = S0 - S2", "U2 = S1 - S3", "U3 = S02 - S13",
        "R02 = R0 + R2", "R13 = R1 + R3", "T02 = T0 + T2", "T13 = T1 + T3",
        "O = R02 + R13", "P = T02 + T13", "D = R02 - R13", "E = T13 - T02",
        "Ra = R0 - R2", "Rb = R1 - R3", "Ta = T3 - T1", "Tb = T2 - T0",
        "F1 = Ra + Ta", "G1 = Tb - Rb", "F2 = Ra - Ta", "G2 = Tb + Rb",
        "C0 = U1 * W(KAPPA1) + U2 * W(KAPPA2)", "C1 = U1 * W(KAPPA2) - U2 * W(KAPPA1)", "C2 = U3 * RHO13",
        "Q0 = O * ALPHA1 + P * ALPHA2", "Q1 = O * SALPHA2 - P * SALPHA1",
        "B0 = D * BETA1 + E * BETA2", "B1 = D * SBETA2 - E * SBETA1",
        "H1 = F1 * W(GAMMA1) + G1 * W(GAMMA2)", "K1 = F1 * W(GAMMA2) - G1 * W(GAMMA1)",
        "H2 = F2 * W(DELTA1) - G2 * W(DELTA2)", "K2 = F2 * W(DELTA2) + G2 * W(DELTA1)",
        "X = N - Q0 * H", "Y = C2 - B0 * H",
        "NQ = N + Q0", "BC = B0 + C2", "XQ = X + Q1", "YB = Y - B1", "XR = X - Q1", "YC = Y + B1",
        "c1 = NQ + BC", "c5 = NQ - BC", "c3 = XQ + YB", "c2 = XQ - YB", "c9 = XR + YC", "c6 = XR - YC",
        "Hd = H1 - H2", "Ks = K1 + K2", "Hs = H1 + H2",
        "V = Hd * SG + Ks * -H", "Wv = Hd * -HALFSG - Ks * SGSQ", "Z = V * H + C1", "Lv = C0 - Hs * H",
        "A = (K2 - K1) * SG",
    ]
    # Output k = c + i v and its partner c - i v; the y_5 pair the other way.
    for k, partner, bracket in ((1, 12, "C0 + Hs"), (8, 5, "Z + Wv"), (3, 10, "Lv + A"), (2, 11, "V - C1"),
                                (9, 4, "Lv - A"), (6, 7, "Wv - Z")):
        c = "c5" if k == 8 else "c%d" % k
        L += ["i%d = swap(%s) * K(ONE)" % (k, bracket), "y%d = %s + i%d" % (k, c, k), "y%d = %s - i%d" % (partner, c, k)]
    return L


def by_direction(L, stem, fwd, bwd):
    """One name, formed one way forward and another backward."""
    name = L.fresh(stem)
    L.lines += ["fwd: %s = %s" % (name, fwd), "bwd: %s = %s" % (name, bwd)]
    return name


def size32():
    """4 x 8 by decimation in time in conjugate pairs: the classes j mod 8
    of 0 and 4 through one 8-point step, the mirrored classes r and 8 - r
    (r = 1, 2, 3) through a 4-point stage on their sums and i-turned
    differences and a rotation, then the 8-point combinations per q."""
    L = Lines()
    E = STEPS[8](L, ["x%d" % (4 * m) for m in range(8)])
    R, Rp = {}, {}
    for r in (1, 2, 3):
        u = ["x%d" % (8 * m + r) for m in range(4)]
        v = ["x%d" % (32 - 8 * m - r) for m in range(4)]
        sm = [L.put(L.fresh("s"), "%s + %s" % (u[m], v[m])) for m in range(4)]
        dm = [L.put(L.fresh("d"), "%s - %s" % (u[m], v[m])) for m in range(4)]
        tm = [L.put(L.fresh("t"), "swap(%s) * K(ONE)" % d) for d in dm]
        a, ap = L.put(L.fresh("a"), "%s + %s" % (sm[0], sm[2])), L.put(L.fresh("a"), "%s - %s" % (sm[0], sm[2]))
        b, bp = L.put(L.fresh("b"), "%s + %s" % (sm[1], sm[3])), L.put(L.fresh("b"), "%s - %s" % (sm[1], sm[3]))
        g, gp = L.put(L.fresh("g"), "%s + %s" % (tm[0], tm[2])), L.put(L.fresh("g"), "%s - %s" % (tm[0], tm[2]))
        h, hp = L.put(L.fresh("h"), "%s + %s" % (tm[1], tm[3])), L.put(L.fresh("h"), "%s - %s" % (tm[1], tm[3]))
        P = [L.put(L.fresh("P"), "%s + %s" % (a, b)), by_direction(L, "P", "%s - %s" % (ap, hp), "%s + %s" % (ap, hp)),
             L.put(L.fresh("P"), "%s - %s" % (a, b)), by_direction(L, "P", "%s + %s" % (ap, hp), "%s - %s" % (ap, hp))]
        Q = [L.put(L.fresh("Q"), "%s + %s" % (g, h)), by_direction(L, "Q", "%s + %s" % (gp, bp), "%s - %s" % (gp, bp)),
             L.put(L.fresh("Q"), "%s - %s" % (g, h)), by_direction(L, "Q", "%s - %s" % (gp, bp), "%s + %s" % (gp, bp))]
        R[r, 0], Rp[r, 0] = P[0], Q[0]
        for q in (1, 2, 3):
            c, sn = constant("cos", F(r * q, 32)), constant("sin", F(r * q, 32))
            R[r, q] = L.put(L.fresh("R"), "%s * %s - %s * W(%s)" % (P[q], c, Q[q], sn))
            Rp[r, q] = L.put(L.fresh("Rp"), "%s * W(%s) + %s * %s" % (P[q], sn, Q[q], c))
    y = [None] * 32
    for q in range(4):
        f0 = L.put(L.fresh("F"), "%s + %s" % (E[q], R[2, q]))
        f2 = L.put(L.fresh("F"), "%s - %s" % (E[q], R[2, q]))
        f1 = by_direction(L, "F", "%s - %s" % (E[q + 4], Rp[2, q]), "%s + %s" % (E[q + 4], Rp[2, q]))
        f3 = by_direction(L, "F", "%s + %s" % (E[q + 4], Rp[2, q]), "%s - %s" % (E[q + 4], Rp[2, q]))
        S, D = L.put(L.fresh("S"), "%s + %s" % (R[1, q], R[3, q])), L.put(L.fresh("D"), "%s - %s" % (R[1, q], R[3, q]))
        Sp = L.put(L.fresh("Sp"), "%s + %s" % (Rp[1, q], Rp[3, q]))
        Dp = L.put(L.fresh("Dp"), "%s - %s" % (Rp[1, q], Rp[3, q]))
        cd, ss = L.put(L.fresh("cD"), "%s * R" % D), L.put(L.fresh("sS"), "%s * W(R)" % Sp)
        U, V = L.put(L.fresh("U"), "%s - %s" % (cd, ss)), L.put(L.fresh("V"), "%s + %s" % (cd, ss))
        y[q], y[q + 16] = "%s + %s" % (f0, S), "%s - %s" % (f0, S)
        y[q + 4], y[q + 20] = "%s + %s" % (f1, U), "%s - %s" % (f1, U)
        y[q + 12], y[q + 28] = "%s - %s" % (f3, V), "%s + %s" % (f3, V)
        y[q + 8] = by_direction(L, "X", "%s - %s" % (f2, Dp), "%s + %s" % (f2, Dp))
        y[q + 24] = by_direction(L, "X", "%s + %s" % (f2, Dp), "%s - %s" % (f2, Dp))
    return outputs(L, y)


class Signed:
    """Values that may carry an exact negation, so that a turn by pi/2 or a
    negative cosine costs no operation: a sum with a negated operand is
    written as a difference."""

    def __init__(self, L):
        self.L = L

    def add(self, a, b, stem="v"):
        (x, nx), (y, ny) = a, b
        if nx == ny:
            return (self.L.put(self.L.fresh(stem), "%s + %s" % (x, y)), nx)
        if ny:
            return (self.L.put(self.L.fresh(stem), "%s - %s" % (x, y)), False)
        return (self.L.put(self.L.fresh(stem), "%s - %s" % (y, x)), False)

    def sub(self, a, b, stem="v"):
        return self.add(a, (b[0], not b[1]), stem)

    def mul(self, a, const):
        neg = const.startswith("-")
        return (self.L.put(self.L.fresh("k"), "%s * %s" % (a[0], const.lstrip("-"))), a[1] != neg)

    def plain(self, a):
        return a[0] if not a[1] else self.L.put(self.L.fresh("n"), "%s * -ONE" % a[0])


def size64():
    """8 x 8 in conjugate pairs: the multiples of 4 through the 16-point
    step, the mirrored groups r and 8 - r (r = 1, 2, 3) through an 8-point
    transform on the pairs of sums and i-turned differences and a rotation,
    then the 8-point combinations per k."""
    L = Lines()
    V = Signed(L)
    A = STEPS[16](L, ["x%d" % (4 * m) for m in range(16)])
    G, H = {}, {}
    for r in (1, 2, 3):
        u = ["x%d" % (8 * m + r) for m in range(8)]
        v = ["x%d" % ((64 - 8 * m - r) % 64) for m in range(8)]
        sm = [(L.put(L.fresh("s"), "%s + %s" % (u[m], v[m])), False) for m in range(8)]
        dm = [L.put(L.fresh("d"), "%s - %s" % (u[m], v[m])) for m in range(8)]
        tm = [(L.put(L.fresh("t"), "swap(%s) * N(ONE)" % d), False) for d in dm]

        def turn(pair, m):
            a, b = pair
            if m == 0:
                return pair
            if m == 2:
                return ((b[0], not b[1]), a)
            ap, bp = V.mul(a, "R"), V.mul(b, "R")
            if m == 1:
                return (V.sub(ap, bp), V.add(bp, ap))
            return (V.sub((ap[0], not ap[1]), bp), V.sub(ap, bp))

        def four(w):
            u0 = (V.add(w[0][0], w[2][0]), V.add(w[0][1], w[2][1]))
            u1 = (V.add(w[1][0], w[3][0]), V.add(w[1][1], w[3][1]))
            v0 = (V.sub(w[0][0], w[2][0]), V.sub(w[0][1], w[2][1]))
            v1 = turn((V.sub(w[1][0], w[3][0]), V.sub(w[1][1], w[3][1])), 2)
            return [(V.add(u0[0], u1[0]), V.add(u0[1], u1[1])), (V.add(v0[0], v1[0]), V.add(v0[1], v1[1])),
                    (V.sub(u0[0], u1[0]), V.sub(u0[1], u1[1])), (V.sub(v0[0], v1[0]), V.sub(v0[1], v1[1]))]

        z = list(zip(sm, tm))
        even = [(V.add(z[m][0], z[m + 4][0]), V.add(z[m][1], z[m + 4][1])) for m in range(4)]
        odd = [turn((V.sub(z[m][0], z[m + 4][0]), V.sub(z[m][1], z[m + 4][1])), m) for m in range(4)]
        SD = [None] * 8
        for kk, pair in enumerate(four(even)):
            SD[2 * kk] = pair
        for kk, pair in enumerate(four(odd)):
            SD[2 * kk + 1] = pair
        G[r, 0], H[r, 0] = SD[0]
        for k in range(1, 8):
            S_, D_ = SD[k]
            if r * k == 8:  # pi/4: the two products first
                sp, dp = V.mul(S_, "R"), V.mul(D_, "R")
                G[r, k], H[r, k] = V.sub(sp, dp), V.add(sp, dp)
                continue
            c, sn = constant("cos", F(r * k, 64)), constant("sin", F(r * k, 64))
            G[r, k] = V.sub(V.mul(S_, c), V.mul(D_, sn))
            H[r, k] = V.add(V.mul(S_, sn), V.mul(D_, c))
    y = [None] * 64
    for k in range(8):
        ak, ak8 = (A[k], False), (A[k + 8], False)
        a0, a1 = V.add(ak, G[2, k]), V.sub(ak, G[2, k])
        b0, b1 = V.sub(ak8, H[2, k]), V.add(ak8, H[2, k])
        e, f = V.add(G[1, k], G[3, k]), V.sub(G[1, k], G[3, k])
        g, h = V.add(H[1, k], H[3, k]), V.sub(H[1, k], H[3, k])
        fp, gp = V.mul(f, "R"), V.mul(g, "R")
        u, vv = V.sub(fp, gp), V.add(fp, gp)
        for t, val in ((0, V.add(a0, e)), (32, V.sub(a0, e)), (16, V.sub(a1, h)), (48, V.add(a1, h)),
                       (8, V.add(b0, u)), (40, V.sub(b0, u)), (24, V.sub(b1, vv)), (56, V.add(b1, vv))):
            y[k + t] = V.plain(val)
    return outputs(L, y)


# --- shared pieces of the larger sizes ----------------------------------------------


def constant(kind, turns):
    """The constant cos or sin of a fraction of a turn, named and registered."""
    name = "%s_%d_%d" % (kind, turns.numerator, turns.denominator)
    CONSTANTS.setdefault(name, (kind, turns))
    return name


def as_step(size_lines, n):
    """A whole size as a step of a larger form: its lines renamed apart."""

    def step(L, x):
        tag = L.fresh("s")
        names = {}
        out = [None] * n
        for line in size_lines():
            name, expr = [p.strip() for p in line.split("=", 1)]
            expr = re.sub(r"\b([A-Za-z_]\w*)\b(?!\()", lambda m: names.get(m.group(1), m.group(1)), expr)
            expr = re.sub(r"\bx(\d+)\b", lambda m: x[int(m.group(1))], expr)
            new = L.put("%s_%s" % (tag, name), expr)
            names[name] = new
            if name.startswith("y") and name[1:].isdigit():
                out[int(name[1:])] = new
        return out

    return step


STEPS = {8: as_step(size8, 8), 16: as_step(size16, 16)}

SIZES = {
    2: size2, 3: size3, 4: size4, 5: size5, 6: size6, 7: size7, 8: size8, 9: size9, 10: size10, 11: size11,
    12: size12,
    13: size13,
    14: size14,
    15: size15,
    16: size16,
    20: size20,
    25: size25,
    32: size32,
    64: size64,
}

# The stated cost of each description, checked by the generator before it
# writes: (additions, subtractions, multiplications, swaps), or a (forward,
# backward) pair where the directions differ.
COUNTS = {
    2: (1, 1, 0, 0), 3: (4, 2, 2, 1), 4: (4, 4, 1, 1), 5: (9, 7, 8, 2), 6: (11, 7, 4, 2), 7: (16, 14, 18, 3),
    8: (14, 12, 7, 5), 9: (28, 12, 20, 10), 10: (22, 20, 14, 4), 11: ((39, 31, 50, 5), (41, 29, 50, 5)),
    12: (28, 20, 11, 7), 13: (45, 45, 45, 6), 14: (39, 35, 36, 6), 15: (44, 34, 28, 11), 16: (36, 36, 19, 7),
    20: (56, 48, 37, 13), 25: (83, 93, 102, 12), 32: (95, 93, 63, 17), 64: (231, 231, 153, 31),
}
