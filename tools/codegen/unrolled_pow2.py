#!/usr/bin/env python3
"""Generator of the unrolled power-of-two whole-transform kernels (2 to 1024
points) of the SSE builds.

usage: unrolled_pow2.py <out.h>

One recipe per length, written once for both directions (R is the quarter
turn: -i forward, +i backward).  Lengths 2 to 128 are one straight-line body
each; 256, 512 and 1024 are two passes through a workspace whose inner
blocks (a first-pass row or column, a second-pass column or step) are
straight-line bodies that a loop in dft/pow2/unrolled_kernels.cpp walks.
Every body is a template over how it moves data (Io) and, where it stores
results, over what it does to each of them (Out: nothing, or the scale), so
the aligned kernels and their unaligned twins, and the four builds, share
one arithmetic and give the same bits.

Before writing anything the generator requires of every kernel the
operation counts its design states (per block for the two-pass kernels:
they are what the stated factorisation costs), runs every kernel in
Python's doubles (the same rounded operations the C++ performs) on random
data in both directions and compares the result with an extended-precision
DFT (decimal arithmetic, 34 digits); it refuses to write on a mismatch.
"""

import decimal
import random
import struct
import sys

sys.path.insert(0, __import__("os").path.dirname(__file__))
from codegen_common import (ComplexGraph, c_double, declare, generated_header, run_pairs, spell,  # noqa: E402
                            write_generated)
from radix_forms import radix4, radix4_parts, radix8, radix8_prefix  # noqa: E402

# cos(k pi / 64) and sin(k pi / 64), k = 0 .. 16, as the kernels store them
# (some one unit in the last place from the nearest double: these digits are
# the ones to use).
COS64 = [1.0, 0.9987954562051724, 0.9951847266721969, 0.989176509964781, 0.9807852804032304, 0.970031253194544,
         0.9569403357322088, 0.9415440651830208, 0.9238795325112867, 0.9039892931234433, 0.881921264348355,
         0.8577286100002721, 0.8314696123025452, 0.8032075314806449, 0.773010453362737, 0.7409511253549592,
         0.7071067811865476]
SIN64 = [0.0, 0.049067674327418015, 0.0980171403295606, 0.14673047445536175, 0.19509032201612825,
         0.24298017990326387, 0.29028467725446233, 0.33688985339222005, 0.3826834323650898, 0.4275550934302821,
         0.47139673682599764, 0.5141027441932217, 0.5555702330196022, 0.5956993044924334, 0.6343932841636455,
         0.6715589548470183, 0.7071067811865476]


def cs(e):
    """(cos, sin) of e pi / 64 for any integer e, from the stored table by
    symmetry (signs exact)."""
    e %= 128
    if e > 64:
        c, s = cs(128 - e)
        return c, -s
    if e <= 16:
        return COS64[e], SIN64[e]
    if e <= 32:
        return SIN64[32 - e], COS64[32 - e]
    if e <= 48:
        return -SIN64[e - 32], COS64[e - 32]
    return -COS64[64 - e], SIN64[64 - e]


def cs_turns(num, den):
    """(cos, sin) of 2 pi num / den, den dividing 128."""
    assert 128 % den == 0
    return cs(num * (128 // den))


C4 = COS64[16]


class Graph(ComplexGraph):
    """ComplexGraph with a product of two loaded vectors (a table entry times
    a value), values kept in a buffer of the block between its two phases,
    and a run in Python's doubles."""

    def mulv(self, a, b):
        return self._node("mulv", a, b)

    def keep(self, a, slot):
        """a written to slot `slot` of the block's buffer and read back there
        once every kept value is written: the same value, out of registers."""
        return self._node("keep", a, slot)

    def counts(self):
        live = self.live()
        adds = sum(1 for n in live if self.ops[n][0] in ("add", "sub"))
        muls = sum(1 for n in live if self.ops[n][0] in ("mulc", "mulv", "muls"))
        return adds, muls

    def run(self, loads, s=1.0):
        """loads: expression -> (re, im); returns store key -> (re, im)."""
        kinds = {"mulc": lambda a, op, val: (op[2] * a[0], op[2] * a[1]),
                 "mulv": lambda a, op, val: (a[0] * val[op[2]][0], a[1] * val[op[2]][1]),
                 "J": lambda a, op, val: (a[1], -a[0]), "nJ": lambda a, op, val: (-a[1], a[0]),
                 "keep": lambda a, op, val: a}
        val = run_pairs(self, loads, kinds)
        return {key: val[a] for key, a in self.stores}

    def emit_body(self, load, store, indent="    ", separate=False):
        consts = {}
        name = lambda n: "v%d" % n

        def const(c):
            key = c_double(c)
            if key not in consts:
                consts[key] = "k%d" % len(consts)
            return consts[key]

        def expr(op):
            kind, a = op[0], name(op[1])
            if kind in ("add", "sub"):
                return spell("vec", kind, a, name(op[2]))
            if kind == "mulv":
                return spell("vec", "mul", a, name(op[2]))
            if kind == "neg":
                return "U::neg(%s)" % a
            if kind == "mulc":
                return spell("vec", "mul", a, const(op[2]))
            if kind == "J":
                return "U::turn_mi(%s)" % a
            if kind == "nJ":
                return "U::turn_pi(%s)" % a
            raise ValueError(kind)

        live = self.live()
        order = self._pressure_order(live, separate)
        kept = sorted(n for n in live if self.ops[n][0] == "keep")
        keep_of = {self.ops[n][1]: n for n in kept}
        lines = []
        for step, n in order:
            op = self.ops[n]
            if step == "store":
                lines.append(store(self.stores[n][0], name(self.stores[n][1])))
            elif step == "read":
                lines.append("U::kept(b);")
            elif op[0] == "load":
                lines.append(declare("vec", name(n), load(op[1])))
            elif op[0] == "keep":
                lines.append(declare("vec", name(n), "U::Aligned::ld(b + %d)" % (2 * op[2])))
            else:
                lines.append(declare("vec", name(n), expr(op)))
                if n in keep_of:
                    lines.append("U::Aligned::st(b + %d, %s);" % (2 * self.ops[keep_of[n]][2], name(n)))
        head = [declare("vec", kn, spell("vec", "dup", v)) for v, kn in consts.items()]
        if kept:
            head.append("alignas(16) double b[%d];" % (2 * len(kept)))
        return "".join(indent + line + "\n" for line in head + lines)

    def _pressure_order(self, live, separate):
        """The order of the block's statements, chosen to keep few values in
        registers: among the operations whose operands exist (or are loads,
        read just before), the one that adds the fewest live values, the
        earliest formed on a tie.  Each store follows its value at once when
        the block's output cannot alias its input (separate), else once the
        last load is done.  Kept values are read back only after every one
        of them is written (the "read" step between the two)."""
        ops = self.ops
        inputs = {n: self._inputs(ops[n]) for n in live}
        uses, users = {n: 0 for n in live}, {n: [] for n in live}
        for n in live:
            for a in inputs[n]:
                uses[a] += 1
                users[a].append(n)
        stores_of = {}
        for i, (_, a) in enumerate(self.stores):
            stores_of.setdefault(a, []).append(i)
            uses[a] += 1
        kept = [n for n in live if ops[n][0] == "keep"]
        writes_left = [len(kept)]
        loads_left = [sum(1 for n in live if ops[n][0] == "load")]
        pending = []
        done, order = set(), []

        def lazy(a):  # emitted just before its first user
            return ops[a][0] == "load" or ops[a][0] == "keep"

        def ready(n):
            return all(a in done or (ops[a][0] == "load" or (ops[a][0] == "keep" and not writes_left[0]))
                       for a in inputs[n])

        def put(n):
            order.append(("node", n))
            done.add(n)
            for a in inputs[n]:
                uses[a] -= 1
            if ops[n][0] == "load":
                loads_left[0] -= 1
            pending.extend(stores_of.get(n, ()))
            if separate or not loads_left[0]:
                for i in pending:
                    order.append(("store", i))
                    uses[self.stores[i][1]] -= 1
                del pending[:]
            if any(ops[m][0] == "keep" for m in users[n]):
                writes_left[0] -= 1
                if not writes_left[0]:
                    order.append(("read", n))

        cand = {n for n in live if not lazy(n) and ready(n)}
        while cand:
            def cost(n):
                new = set(a for a in inputs[n] if a not in done)
                freed = sum(1 for a in set(inputs[n]) if uses[a] == inputs[n].count(a))
                stored = n in stores_of and uses[n] == len(stores_of[n])
                return (1 + len(new) - freed - stored, n)
            best = min(cand, key=cost)
            cand.discard(best)
            for a in inputs[best]:
                if a not in done:
                    put(a)
            was_reading = not writes_left[0]
            put(best)
            woken = list(users[best])
            for a in inputs[best]:
                woken += users[a]
            if was_reading != (not writes_left[0]):
                woken = [m for k in kept for m in users[k]]
            for u in woken:
                if u not in done and not lazy(u) and ready(u):
                    cand.add(u)
        return order


# ---- signed values: a node and a sign, so that exact negations fold into
# the additions that follow (a - (-b) is a + b, bit for bit) ----

class S:
    __slots__ = ("n", "neg")

    def __init__(self, n, neg=False):
        self.n, self.neg = n, neg


class Net:
    def __init__(self, forward):
        self.g = Graph()
        self.forward = forward

    def load(self, expr):
        return S(self.g.load(expr))

    def add(self, a, b):
        if a is None:
            return b
        if b is None:
            return a
        g = self.g
        if a.neg == b.neg:
            return S(g.add(a.n, b.n), a.neg)
        if b.neg:
            return S(g.sub(a.n, b.n))
        return S(g.sub(b.n, a.n))

    def neg(self, a):
        return None if a is None else S(a.n, not a.neg)

    def sub(self, a, b):
        return self.add(a, self.neg(b))

    def mul(self, a, c):
        if a is None or c == 0.0:
            return None
        if c == 1.0:
            return a
        if c == -1.0:
            return self.neg(a)
        return S(self.g.mulc(a.n, abs(c)), a.neg != (c < 0))

    def mulv(self, a, t):
        return S(self.g.mulv(a.n, t.n), a.neg)

    def R(self, a):
        """The quarter turn of the direction: -i forward, +i backward."""
        if a is None:
            return None
        return S(self.g.J(a.n) if self.forward else self.g.nJ(a.n), a.neg)

    def keep(self, a, slot):
        """a through slot `slot` of the block's buffer (its sign stays a flag)."""
        return S(self.g.keep(a.n, slot), a.neg)

    def value(self, a):
        """A node holding a, negated when it must be."""
        return self.g.neg(a.n) if a.neg else a.n

    def store(self, key, a, positive=False):
        """positive: a negated difference is stored as the difference taken
        the other way, which differs at most in the sign of a zero."""
        op = self.g.ops[a.n]
        if positive and a.neg and op[0] == "sub":
            self.g.store(key, self.g.sub(op[2], op[1]))
        else:
            self.g.store(key, self.value(a))


# ---- the recipes of lengths 2 to 128 ----

def net4(t, x):
    """The 4-point network of the length-4 kernel."""
    return radix4("direct", x, {"add": t.add, "sub": t.sub, "turn": t.R})


def _ops8(t):
    return {"add": t.add, "sub": t.sub, "turn": t.R, "half": lambda a: t.mul(a, C4)}


def net8_parts(t, x):
    """Steps 1 to 3 of the 8-point network on x[0..7]."""
    return radix8_prefix("unrolled", x, _ops8(t))


def net8(t, x):
    return radix8("unrolled", x, _ops8(t))


def net16(t, x):
    E = net8(t, [x[2 * m] for m in range(8)])
    s = [t.add(x[4 * m + 1], x[15 - 4 * m]) for m in range(4)]
    d = [t.R(t.sub(x[4 * m + 1], x[15 - 4 * m])) for m in range(4)]
    Sa, Sb, Sc, Sd = t.add(s[0], s[2]), t.sub(s[0], s[2]), t.add(s[1], s[3]), t.sub(s[1], s[3])
    Da, Db, Dc, Dd = t.add(d[0], d[2]), t.sub(d[0], d[2]), t.add(d[1], d[3]), t.sub(d[1], d[3])
    C, Sn, c = COS64[8], SIN64[8], C4
    O = [None] * 8
    O[0], O[4] = t.add(Sa, Sc), t.add(Da, Dc)
    u, v = t.mul(t.sub(Sa, Sc), c), t.mul(t.sub(Da, Dc), c)
    O[2], O[6] = t.add(u, v), t.sub(v, u)
    p, q = t.add(Sb, Dd), t.sub(Db, Sd)
    O[1], O[5] = t.add(t.mul(p, C), t.mul(q, Sn)), t.sub(t.mul(q, C), t.mul(p, Sn))
    p, q = t.sub(Sb, Dd), t.add(Db, Sd)
    O[3], O[7] = t.add(t.mul(p, Sn), t.mul(q, C)), t.sub(t.mul(q, Sn), t.mul(p, C))
    return [t.add(E[k], O[k]) for k in range(8)] + [t.sub(E[k], O[k]) for k in range(8)]


def rot(t, P, Q, c, s):
    """(c P - s Q, s P + c Q)."""
    return t.sub(t.mul(P, c), t.mul(Q, s)), t.add(t.mul(P, s), t.mul(Q, c))


def radix4_pairs(t, U, V):
    """The four output pairs (operands of V +- R(W)) of the 32-point network's
    step 5 from the class values U[0..3], V[0..3]: X[k], X[16+k], X[8+k],
    X[24+k] with their mirrors."""
    return radix4_parts("parts_unrolled", U, V, {"add": t.add, "sub": t.sub})


def net32_kept(t, x):
    """The 32-point network of x[0..31] up to its output pairs: returns the
    dictionary of (V, W) operands by output index k (X[k] = V + R(W), and
    X[mirror] = V - R(W)), and the (g, p), (h, q) operands of outputs 0/16
    and 8/24."""
    cls = [net8_parts(t, [x[4 * m + r] for m in range(8)]) for r in range(4)]
    A0 = [t.add(t.add(p["e0"], p["e2"]), t.add(p["o0"], p["o2"])) for p in cls]
    A4 = [t.sub(t.add(p["e0"], p["e2"]), t.add(p["o0"], p["o2"])) for p in cls]
    pairs = {}
    g, h = t.add(A0[0], A0[2]), t.sub(A0[0], A0[2])
    p, q = t.add(A0[1], A0[3]), t.sub(A0[1], A0[3])
    pairs["0"] = (g, p)
    pairs[8] = (h, q)
    u, v = t.mul(A4[1], C4), t.mul(A4[3], C4)
    a_, b_ = t.add(u, v), t.sub(u, v)
    pairs[4] = (t.add(A4[0], b_), t.add(A4[2], a_))  # X[4], X[28]
    pairs[12] = (t.sub(A4[0], b_), t.neg(t.sub(A4[2], a_)))  # X[12] = V + R(W), X[20] = V - R(W)
    for k in (1, 2, 3):
        U, V = [None] * 4, [None] * 4
        for r in range(4):
            P, Q = cls[r]["P%d" % k], cls[r]["Q%d" % k]
            if k == 3:
                Q = t.neg(Q)
            if r == 0:
                U[0], V[0] = P, Q
            else:
                U[r], V[r] = rot(t, P, Q, *cs(4 * r * k))
        o1, o2, o3, o4 = radix4_pairs(t, U, V)
        pairs[k] = o1  # X[k], X[32-k]
        pairs[16 - k] = (o2[0], t.neg(o2[1]))  # X[16-k] = V + R(W)
        pairs[8 + k] = o3  # X[8+k], X[24-k]
        pairs[8 - k] = (o4[0], t.neg(o4[1]))  # X[8-k] = V + R(W), X[24+k] = V - R(W)
    return pairs


def recipe(n, t):
    """Stores the n outputs of the length-n kernel; returns nothing."""
    x = [t.load(j) for j in range(n)]
    X = [None] * n
    if n == 2:
        X = [t.add(x[0], x[1]), t.sub(x[0], x[1])]
    elif n == 4:
        X = net4(t, x)
    elif n == 8:
        X = net8(t, x)
    elif n == 16:
        X = net16(t, x)
    elif n == 32:
        pairs = net32_kept(t, x)
        g, p = pairs["0"]
        X[0], X[16] = t.add(g, p), t.sub(g, p)
        for k in range(1, 16):
            V, W = pairs[k]
            r = t.R(W)
            X[k], X[32 - k] = t.add(V, r), t.sub(V, r)
        # pairs[8]: X[8] = h + R(q), X[24] = h - R(q)
    elif n == 64:
        X = recipe64(t, x)
    elif n == 128:
        X = recipe128(t, x)
    for k in range(n):
        t.store(k, X[k])


def recipe64(t, x):
    F = net8(t, [x[8 * m] for m in range(8)])
    Pp = {}
    for r in range(1, 8):
        lead = {n: n for n in (r, 32 - r, 16 + r, 16 - r)}
        Sx = {n: t.add(x[n], x[(64 - n) % 64]) for n in lead}
        Dx = {n: t.R(t.sub(x[n], x[(64 - n) % 64])) for n in lead}
        a, b = t.add(Sx[r], Sx[32 - r]), t.add(Sx[16 + r], Sx[16 - r])
        c_, d = t.sub(Sx[r], Sx[32 - r]), t.sub(Sx[16 + r], Sx[16 - r])
        e, f = t.add(Dx[r], Dx[32 - r]), t.sub(Dx[r], Dx[32 - r])
        g_, h = t.add(Dx[16 + r], Dx[16 - r]), t.sub(Dx[16 + r], Dx[16 - r])
        P = [t.add(a, b), t.add(c_, g_), t.sub(a, b), t.sub(c_, g_)]
        Q = [t.add(f, h), t.sub(e, d), t.sub(f, h), t.add(e, d)]
        for k1 in range(4):
            if k1 == 0:
                Pp[r, 0] = (P[0], Q[0])
            elif r * k1 == 8:
                # cos = sin = c: the two products formed once
                cp, cq = t.mul(P[k1], C4), t.mul(Q[k1], C4)
                Pp[r, k1] = (t.add(cp, cq), t.sub(cq, cp))
            else:
                co, si = cs(2 * r * k1)
                Pp[r, k1] = (t.add(t.mul(P[k1], co), t.mul(Q[k1], si)), t.sub(t.mul(Q[k1], co), t.mul(P[k1], si)))
    # Every output needs some of all 64 first-stage values, too many for the
    # registers: they go through the buffer in the order the second stage
    # reads them.
    slots = iter(range(64))
    for k1 in range(4):
        F[k1], F[k1 + 4] = t.keep(F[k1], next(slots)), t.keep(F[k1 + 4], next(slots))
        for r in range(1, 8):
            Pp[r, k1] = (t.keep(Pp[r, k1][0], next(slots)), t.keep(Pp[r, k1][1], next(slots)))
    X = [None] * 64
    C, Sn, c = COS64[8], SIN64[8], C4
    for k1 in range(4):
        A, B = F[k1], F[k1 + 4]
        U = {r: Pp[r, k1][0] for r in range(1, 8)}
        T = {r: Pp[r, k1][1] for r in range(1, 8)}
        e1, e2, e3, e4 = t.add(A, U[4]), t.sub(A, U[4]), t.sub(B, T[4]), t.add(B, T[4])
        e5, e6, e7, e8 = t.add(U[2], U[6]), t.sub(U[2], U[6]), t.add(T[2], T[6]), t.sub(T[2], T[6])
        p6, p7 = t.mul(e6, c), t.mul(e7, c)
        e9, e10 = t.add(p6, p7), t.sub(p7, p6)
        E = [t.add(e1, e5), t.add(e4, e9), t.add(e2, e8), t.add(e3, e10), t.sub(e1, e5), t.sub(e4, e9),
             t.sub(e2, e8), t.sub(e3, e10)]
        o1, o2, o3, o4 = t.add(U[1], U[7]), t.sub(U[1], U[7]), t.add(T[1], T[7]), t.sub(T[1], T[7])
        o5, o6, o7, o8 = t.add(U[3], U[5]), t.sub(U[5], U[3]), t.add(T[3], T[5]), t.sub(T[5], T[3])
        O = [None] * 8
        O[0], O[4] = t.add(o1, o5), t.add(o4, o8)
        o9, o10 = t.mul(t.sub(o1, o5), c), t.mul(t.sub(o4, o8), c)
        O[2], O[6] = t.add(o9, o10), t.sub(o10, o9)
        o11, o12, o13, o14 = t.add(o2, o7), t.sub(o3, o6), t.sub(o2, o7), t.add(o3, o6)
        O[1], O[5] = t.add(t.mul(o11, C), t.mul(o12, Sn)), t.sub(t.mul(o12, C), t.mul(o11, Sn))
        O[3], O[7] = t.add(t.mul(o13, Sn), t.mul(o14, C)), t.sub(t.mul(o14, Sn), t.mul(o13, C))
        for k2 in range(8):
            X[k1 + 4 * k2] = t.add(E[k2], O[k2])
            X[k1 + 4 * k2 + 32] = t.sub(E[k2], O[k2])
    return X


def recipe128(t, x):
    kept = []
    for r in range(4):
        pairs = net32_kept(t, [x[4 * a + r] for a in range(32)])
        kv = {}
        kv["E"], kv["O"] = pairs["0"]
        for k in range(1, 16):
            kv[k] = pairs[k]
        kept.append(kv)
    # The 128 values of the four 32-point networks go through the buffer,
    # in the order the radix-4 step across them reads them.
    slots = iter(range(128))
    for kv in kept:
        kv["E"], kv["O"] = t.keep(kv["E"], next(slots)), t.keep(kv["O"], next(slots))
    for tt in range(1, 16):
        for kv in kept:
            kv[tt] = tuple(t.keep(v, next(slots)) for v in kv[tt])
    X = [None] * 128
    c = C4
    A = [t.add(kv["E"], kv["O"]) for kv in kept]
    B = [t.sub(kv["E"], kv["O"]) for kv in kept]
    G, H, P, Q = t.add(A[0], A[2]), t.sub(A[0], A[2]), t.add(A[1], A[3]), t.sub(A[1], A[3])
    rq = t.R(Q)
    X[0], X[64], X[32], X[96] = t.add(G, P), t.sub(G, P), t.add(H, rq), t.sub(H, rq)
    u, v = t.mul(B[1], c), t.mul(B[3], c)
    a, b = t.add(u, v), t.sub(u, v)
    r1, r2 = t.R(t.add(B[2], a)), t.R(t.sub(B[2], a))
    X[16], X[112] = t.add(t.add(B[0], b), r1), t.sub(t.add(B[0], b), r1)
    X[80], X[48] = t.add(t.sub(B[0], b), r2), t.sub(t.sub(B[0], b), r2)
    for tt in range(1, 16):
        U, V = [None] * 4, [None] * 4
        for r in range(4):
            C_, S_ = kept[r][tt]
            if r == 0:
                U[0], V[0] = C_, S_
            else:
                U[r], V[r] = rot(t, C_, S_, *cs(r * tt))
        o1, o2, o3, o4 = radix4_pairs(t, U, V)
        for (Vv, W), k, km in ((o1, tt, 128 - tt), (o2, 64 + tt, 64 - tt), (o3, 32 + tt, 96 - tt), (o4, 96 + tt, 32 - tt)):
            rw = t.R(W)
            X[k], X[km] = t.add(Vv, rw), t.sub(Vv, rw)
    return X


# ---- formal complex values for the two-pass blocks: a + j b with a, b
# vectors and j a formal unit that no instruction sees, so the complex
# networks above run on pairs of cosine and sine sums with real
# coefficients only ----

class F:
    __slots__ = ("a", "b")

    def __init__(self, a, b=None):
        self.a, self.b = a, b


class Formal:
    """The Net vocabulary on formal values, the turn being j^sign: a network
    of this file run on it computes sum z_m e^(sign j 2 pi m k / M), each
    formal operation two vector operations."""

    def __init__(self, t, sign):
        self.t, self.sign = t, sign

    def add(self, x, y):
        if x is None:
            return y
        if y is None:
            return x
        return F(self.t.add(x.a, y.a), self.t.add(x.b, y.b))

    def neg(self, x):
        return None if x is None else F(self.t.neg(x.a), self.t.neg(x.b))

    def sub(self, x, y):
        return self.add(x, self.neg(y))

    def mul(self, x, c):
        return None if x is None else F(self.t.mul(x.a, c), self.t.mul(x.b, c))

    def R(self, x):
        if x is None:
            return None
        return F(self.t.neg(x.b), x.a) if self.sign > 0 else F(x.b, self.t.neg(x.a))


def rotate_back(t, x, c, s):
    """(c a + s b, c b - s a) of x = a + j b: x e^(-j phi).  At an odd
    multiple of pi/4 the two products of c (a +- b)."""
    a, b = x.a, x.b
    if abs(c) == abs(s):
        q = s / c
        return F(t.mul(t.add(a, t.mul(b, q)), c), t.mul(t.sub(b, t.mul(a, q)), c))
    return F(t.add(t.mul(a, c), t.mul(b, s)), t.sub(t.mul(b, c), t.mul(a, s)))


def pair_step(t, z, Q):
    """The Q-point (4 or 8) transform of the formal z_m = u_m + j v_m with
    e^(-j 2 pi m k / Q): A[k] + j B[k] with A = sum (u cos + v sin) and
    B = sum (v cos - u sin), through the network of the length-Q kernel."""
    return (net4 if Q == 4 else net8)(Formal(t, -1), z)


def pair_row(t, xa, xb, tw):
    """First-pass row of the 256- and 1024-point kernels: the column pair
    (c, cols - c) from xa = x + c and xb = x + N - c, m = 0..7; returns the
    16 workspace values (sums, then differences)."""
    s = [t.add(xa[m], xb[m]) for m in range(8)]
    d = [t.R(t.sub(xa[m], xb[m])) for m in range(8)]
    PQ = pair_step(t, [F(s[m], d[m]) for m in range(8)], 8)
    out = [None] * 16
    out[0], out[8] = PQ[0].a, PQ[0].b
    for k in range(1, 8):
        C, Sn = tw[k]
        P, Q = PQ[k].a, PQ[k].b
        out[k] = t.sub(t.mulv(P, C), t.mulv(Q, Sn))
        out[8 + k] = t.add(t.mulv(P, Sn), t.mulv(Q, C))
    return out


def residue0(t, A, B, z):
    """A or B (by the parity of j) + sum over q = 1..3 of S_q cos(2 pi q j / 8)
    + D_q sin(2 pi q j / 8), j = 0..7, from z[q - 1] = S_q + j D_q: 18
    additions, the two products of sqrt(1/2)."""
    (S1, D1), (S2, D2), (S3, D3) = [(v.a, v.b) for v in z]
    a0, a2, b1, b3 = t.add(A, S2), t.sub(A, S2), t.add(B, D2), t.sub(B, D2)
    p, q, m, n = t.add(S1, S3), t.sub(D1, D3), t.sub(S1, S3), t.add(D1, D3)
    m1, m3 = t.mul(t.add(m, n), C4), t.mul(t.sub(n, m), C4)
    return [t.add(a0, p), t.add(b1, m1), t.add(a2, q), t.add(b3, m3), t.sub(a0, p), t.sub(b1, m1), t.sub(a2, q),
            t.sub(b3, m3)]


def odd_half(t, L, W):
    """sum over the odd r < L/2 of cos(2 pi r j / L) W[r].a + sin(2 pi r j / L)
    W[r].b for j = 0 .. L/2 - 1 (the other half is its negative), the
    residues r and L/2 - r taken together."""
    if L == 4:
        return [W[1].a, W[1].b]
    if L == 8:
        (G1, H1), (G3, H3) = (W[1].a, W[1].b), (W[3].a, W[3].b)
        m, n = t.sub(G1, G3), t.add(H1, H3)
        return [t.add(G1, G3), t.mul(t.add(m, n), C4), t.sub(H1, H3), t.mul(t.sub(n, m), C4)]
    G, H = {r: W[r].a for r in W}, {r: W[r].b for r in W}
    ap, am, bp, bm = t.add(G[1], G[7]), t.sub(G[1], G[7]), t.add(G[3], G[5]), t.sub(G[3], G[5])
    dp, dm, ep, em = t.add(H[1], H[7]), t.sub(H[1], H[7]), t.add(H[3], H[5]), t.sub(H[3], H[5])
    c, s = COS64[8], SIN64[8]
    x, y = t.mul(t.sub(ap, bp), C4), t.mul(t.add(dm, em), C4)
    p, q, p_, q_ = t.add(am, ep), t.add(dp, bm), t.sub(am, ep), t.sub(dp, bm)
    return [t.add(ap, bp), t.add(t.mul(p, c), t.mul(q, s)), t.add(x, y), t.add(t.mul(p_, s), t.mul(q_, c)),
            t.sub(dm, em), t.sub(t.mul(q, c), t.mul(p, s)), t.sub(y, x), t.sub(t.mul(q_, s), t.mul(p_, c))]


def across(t, R, E2, W):
    """The R outputs j of one k: the split-radix sum over the residues, from
    E2 (the parts of residues 0 and R/2 for even and odd j) and the rotated
    pairs W[r], r = 1 .. R/2 - 1: level L joins the sums of the even
    residues with the odd half of its own residues."""
    E, L = list(E2), 2
    while L < R:
        L *= 2
        O = odd_half(t, L, {r: W[r * R // L] for r in range(1, L // 2, 2)})
        E = [t.add(E[j], O[j]) for j in range(L // 2)] + [t.sub(E[j], O[j]) for j in range(L // 2)]
    return E


def column_sweep(t, A, B, Sg, Dg, M):
    """Second pass of the 256- and 1024-point kernels for one first-pass
    frequency: y[k2] = (A or B by the parity of k2) + sum over g = 1 .. M/2-1
    of S_g cos(2 pi g k2 / M) + D_g sin(2 pi g k2 / M), factored R x Q
    (g = r + R q, k2 = k + Q j) through the mirrors S_(M-g) = S_g,
    D_(M-g) = -D_g: residue 0 (with residue R/2 at 32 points), the residues
    r and R - r together as a Q-point pair step rotated by 2 pi r k / M, and
    at 128 points residue R/2 as the 4-point one of residue 2 at 32 points;
    then the split-radix sum across the residues."""
    R = 8 if M == 32 else 16
    Q = M // R

    def u(g):
        return F(Sg[g], Dg[g]) if g < M // 2 else F(Sg[M - g], t.neg(Dg[M - g]))

    def rotated(r, z):
        GH = pair_step(t, z, len(z))
        return [GH[k] if k == 0 else rotate_back(t, GH[k], *cs_turns(r * k, M)) for k in range(len(z))]

    if M == 32:
        S1 = residue0(t, A, B, [u(4), u(8), u(12)])
        E2 = [(S1[k], S1[k + 4]) for k in range(Q)]
    else:
        U0 = residue0(t, A, B, [u(16), u(32), u(48)])
        GH = rotated(8, [u(8 + 32 * q) for q in range(4)])
        V8 = [GH[k].a for k in range(4)] + [GH[k].b for k in range(4)]
        E2 = [(t.add(U0[k], V8[k]), t.sub(U0[k], V8[k])) for k in range(Q)]
    W = {r: rotated(r, [u(r + R * q) for q in range(Q)]) for r in range(1, R // 2)}
    if M == 128:
        # The 128 values that every output of the sum across needs are too
        # many for the registers: they go to the block's buffer, in the
        # order that sum reads them, and come back one k at a time.
        slots = iter(range(2 * Q * (R // 2)))
        for k in range(Q):
            E2[k] = tuple(t.keep(v, next(slots)) for v in E2[k])
            for r in W:
                W[r][k] = F(t.keep(W[r][k].a, next(slots)), t.keep(W[r][k].b, next(slots)))
    out = [None] * M
    for k in range(Q):
        for j, v in enumerate(across(t, R, E2[k], {r: W[r][k] for r in W})):
            out[k + Q * j] = v
    return out


def blocks(n, forward):
    """The straight-line blocks of a two-pass kernel: name -> Net with loads
    named by C++ expressions."""
    out = {}
    R = lambda: Net(forward)
    if n in (256, 1024):
        cols, stride = n // 8, n // 8
        t = R()
        x = [t.load("x + %d" % (stride * j)) for j in range(16)]
        W = net16(t, x)
        for k in range(16):
            t.store("w + %d" % (2 * k), W[k])
        out["row0"] = t
        t = R()
        xa = [t.load("xa + %d" % (2 * stride * m)) for m in range(8)]
        xb = [t.load("xb - %d" % (2 * stride * m)) for m in range(8)]
        tw = {k: (t.load("tw + %d" % (4 * (k - 1))), t.load("tw + %d" % (4 * (k - 1) + 2))) for k in range(1, 8)}
        W = pair_row(t, xa, xb, tw)
        for k in range(16):
            t.store("w + %d" % (2 * k), W[k])
        out["row"] = t
        t = R()
        half = cols // 2
        A, B = t.load("w + 0"), t.load("w + 16")
        Sg = {g: t.load("w + %d" % (32 * g)) for g in range(1, half)}
        Dg = {g: t.load("w + %d" % (32 * g + 16)) for g in range(1, half)}
        Y = column_sweep(t, A, B, Sg, Dg, cols)
        for k2 in range(cols):
            t.store("y + %d" % (16 * k2), Y[k2])
        out["sweep"] = t
    else:
        # pass 1: the 32-point cosine and sine sums of a column, E and O in
        # place of the cosine sums at 0 and 16
        t = R()
        pairs = net32_kept(t, [t.load("x + %d" % (32 * m)) for m in range(32)])
        for key, (C_, S_) in pairs.items():
            p = 0 if key == "0" else key
            t.store("w + %d" % (64 * p), C_)
            t.store("w + %d" % (64 * p + 32), S_, positive=True)
        out["column"] = t
        # step 0: the same network on the input folded modulo 32
        t = R()
        pairs = net32_kept(t, [t.load("w + %d" % (2 * m)) for m in range(32)])
        g, p = pairs["0"]
        t.store("y + 0", t.add(g, p))
        t.store("y + %d" % (2 * 256), t.sub(g, p))
        for j in range(1, 16):
            A_, B_ = pairs[j]
            r = t.R(B_)
            t.store("y + %d" % (32 * j), t.add(A_, r))
            t.store("y + %d" % (2 * (512 - 16 * j)), t.sub(A_, r))
        out["step0"] = t
        # steps 1 to 15: rotate the column sums by the row's twiddles, then a
        # 16-point transform in real form across the columns
        t = R()
        G = []
        for c in range(16):
            C_, S_ = t.load("wp + %d" % (2 * c)), t.load("wp + %d" % (2 * c + 32))
            if c == 0:
                G.append(F(C_, S_))
            else:
                co, si = t.load("tw + %d" % (4 * (c - 1))), t.load("tw + %d" % (4 * (c - 1) + 2))
                G.append(F(t.sub(t.mulv(C_, co), t.mulv(S_, si)), t.add(t.mulv(C_, si), t.mulv(S_, co))))
        AB = net16(Formal(t, +1), G)
        for k2 in range(16):
            r = t.R(AB[k2].b)
            t.store("ya + %d" % (64 * k2), t.add(AB[k2].a, r))
            t.store("yb - %d" % (64 * k2), t.sub(AB[k2].a, r))
        out["step"] = t
    return out


# ---- the Python run of whole kernels, for the check ----

def table(n):
    import math
    rows, K, sign, pi_n = {256: (15, 7, -1, 0.01227184630308513), 512: (15, 15, 1, 0.006135923151542565),
                           1024: (63, 7, -1, 0.0030679615757712823)}[n]
    t = []
    for r in range(1, rows + 1):
        for k in range(1, K + 1):
            a = float(2 * r * k) * pi_n
            c, s = math.cos(a), math.sin(a)
            t += [c, c, (0.0 - s) if sign < 0 else s, (0.0 - s) if sign < 0 else s]
    return t


class Mem:
    """Named double arrays with pointer arithmetic in doubles, as the C++
    sees them."""

    def __init__(self, arrays):
        self.arrays = arrays

    def load(self, base, expr):
        name, off = base[expr.split()[0]]
        parts = expr.split()
        d = 0 if len(parts) == 1 else (int(parts[2]) if parts[1] == "+" else -int(parts[2]))
        arr = self.arrays[name]
        i = off + d
        return (arr[i], arr[i + 1])

    def store(self, base, expr, v):
        name, off = base[expr.split()[0]]
        parts = expr.split()
        d = 0 if len(parts) == 1 else (int(parts[2]) if parts[1] == "+" else -int(parts[2]))
        arr = self.arrays[name]
        arr[off + d], arr[off + d + 1] = v


def run_block(net, mem, base, s=1.0):
    res = net.g.run(lambda e: mem.load(base, e))
    for key, v in res.items():
        mem.store(base, key, (s * v[0], s * v[1]) if s != 1.0 else v)


def kernel_nets(n, forward):
    """The kernel of length n as its straight-line blocks: name -> Net."""
    if n > 128:
        return blocks(n, forward)
    t = Net(forward)
    recipe(n, t)
    return {"run": t}


def run_kernel(n, b, x):
    """b: the kernel's blocks; x: list of (re, im); returns the unscaled
    output list."""
    flat = [v for z in x for v in z]
    if n <= 128:
        res = b["run"].g.run(lambda j: x[j])
        return [res[k] for k in range(n)]
    mem = Mem({"x": flat, "w": [0.0] * (2 * n), "y": [0.0] * (2 * n), "t": table(n)})
    if n in (256, 1024):
        cols = n // 8
        run_block(b["row0"], mem, {"x": ("x", 0), "w": ("w", 0)})
        for c in range(1, cols // 2):
            base = {"xa": ("x", 2 * c), "xb": ("x", 2 * (n - c)), "tw": ("t", 28 * (c - 1)), "w": ("w", 32 * c)}
            run_block(b["row"], mem, base)
        for k1 in range(8):
            run_block(b["sweep"], mem, {"w": ("w", 2 * k1), "y": ("y", 2 * k1)})
    else:
        for c in range(16):
            run_block(b["column"], mem, {"x": ("x", 2 * c), "w": ("w", 2 * c)})
        run_block(b["step0"], mem, {"w": ("w", 0), "y": ("y", 0)})
        for p in range(1, 16):
            base = {"wp": ("w", 64 * p), "tw": ("t", 60 * (p - 1)), "ya": ("y", 2 * p), "yb": ("y", 2 * (512 - p))}
            run_block(b["step"], mem, base)
    y = mem.arrays["y"]
    return [(y[2 * k], y[2 * k + 1]) for k in range(n)]


def reference(n, forward, x):
    """The DFT in 34-digit decimal arithmetic, angles exact by index."""
    decimal.getcontext().prec = 34
    D = decimal.Decimal
    pi = D("3.141592653589793238462643383279502884")

    def cosd(a):
        a2, term, s, k = a * a, D(1), D(1), 0
        while True:
            k += 2
            term = -term * a2 / (k * (k - 1))
            if abs(term) < D("1e-40"):
                return s
            s += term

    cos_t = [cosd(2 * pi * j / n) for j in range(n)]
    sin_t = [cosd(2 * pi * j / n - pi / 2) for j in range(n)]
    xs = [(D(a), D(b)) for a, b in x]
    sg = -1 if forward else 1
    out = []
    for k in range(n):
        re = im = D(0)
        for j, (a, b) in enumerate(xs):
            i = (j * k) % n
            c, s = cos_t[i], sg * sin_t[i]
            re += a * c - b * s
            im += a * s + b * c
        out.append((float(re), float(im)))
    return out


# (complex additions and subtractions, multiplications by a constant or a
# table entry) of each kernel's transform proper, per block for the
# two-pass kernels: the counts the kernels' design states.  The stages fix
# them; a network that misses one is not the stated factorisation.
COUNTS = {2: {"run": (2, 0)}, 4: {"run": (8, 0)}, 8: {"run": (26, 2)}, 16: {"run": (72, 12)},
          32: {"run": (188, 44)}, 64: {"run": (460, 132)}, 128: {"run": (1100, 356)},
          256: {"row0": (72, 12), "row": (82, 32), "sweep": (156, 44)},
          512: {"column": (156, 44), "step0": (188, 44), "step": (206, 84)},
          1024: {"row0": (72, 12), "row": (82, 32), "sweep": (966, 330)}}


def check(n):
    rnd = random.Random(n)
    for forward in (True, False):
        b = kernel_nets(n, forward)
        counts = {kind: net.g.counts() for kind, net in b.items()}
        if counts != COUNTS[n]:
            raise SystemExit("unrolled_pow2: length %d %s: counts %r, the stated counts are %r" %
                             (n, "forward" if forward else "backward", counts, COUNTS[n]))
        check_run("unrolled_pow2", n, forward, rnd, lambda x: run_kernel(n, b, x))


def check_run(name, n, forward, rnd, run):
    """run (complex values as (re, im) pairs to the outputs) on inputs drawn
    from rnd against the 34-digit DFT, within 2 log2(n) units of 2^-52 of the
    inputs' sum of magnitudes, and an impulse at 0, which must give exactly
    (1, +0) everywhere."""
    x = [(rnd.uniform(-1, 1), rnd.uniform(-1, 1)) for _ in range(n)]
    got, ref = run(x), reference(n, forward, x)
    norm = sum(abs(a) + abs(b) for a, b in x)
    bound = 2.0 * max(1, n.bit_length() - 1) * 2.0 ** -52 * norm
    err = max(max(abs(g[0] - r[0]), abs(g[1] - r[1])) for g, r in zip(got, ref))
    if not err <= bound:
        raise SystemExit("%s: length %d %s: error %g above %g" %
                         (name, n, "forward" if forward else "backward", err, bound))
    imp = run([(1.0, 0.0)] + [(0.0, 0.0)] * (n - 1))
    if any(struct.pack("<dd", *v) != struct.pack("<dd", 1.0, 0.0) for v in imp):
        raise SystemExit("%s: length %d: impulse at 0 is not exactly 1" % (name, n))


# ---- C++ ----

# How a block moves data, by the pointer it names: the caller's arrays
# through the body's X (input) and Y (output), the workspace through
# U::Work, the twiddle table through U::Aligned.
MOVER = {"in": "X", "x": "X", "xa": "X", "xb": "X", "w": "U::Work", "wp": "U::Work", "tw": "U::Aligned",
         "out": "Y", "y": "Y", "ya": "Y", "yb": "Y"}


def mover(expr):
    return MOVER[expr.split()[0]]


def member(name, net, args, scaled, separate=False):
    def load(e):
        if isinstance(e, int):
            e = "in + %d" % (2 * e)
        return "%s::ld(%s)" % (mover(e), e)

    def store(key, v):
        return ("%s::st(%s, o(%s));" if scaled else "%s::st(%s, %s);") % (mover(key), key, v)

    a, m = net.g.counts()
    oarg = ", const Out& o" if scaled else ""
    return ("  // %d complex additions, %d multiplications\n  template <class X, class Y, class Out>\n"
            "  static void %s(%s%s) {\n%s  }\n" % (a, m, name, args, oarg, net.g.emit_body(load, store, "    ", separate)))


SIGNATURES = {"row0": "const double* x, double* w", "row": "const double* xa, const double* xb, const double* tw, "
              "double* w", "sweep": "const double* w, double* y", "column": "const double* x, double* w",
              "step0": "const double* w, double* y", "step": "const double* wp, const double* tw, double* ya, "
              "double* yb"}


def write(path):
    lengths = [2, 4, 8, 16, 32, 64, 128, 256, 512, 1024]
    for n in lengths:
        check(n)
    parts = ["template <int N, bool Forward>\nstruct Unrolled;\n"]
    summary = []
    for n in lengths:
        for forward in (True, False):
            members = []
            nets = kernel_nets(n, forward)
            if n <= 128:
                t = nets["run"]
                t.g.stores = [("out + %d" % (2 * k), v) for k, v in t.g.stores]
                members.append(member("run", t, "const double* in, double* out", True))
            else:
                for kind, net in nets.items():
                    members.append(member(kind, net, SIGNATURES[kind], kind in ("sweep", "step0", "step"), True))
            if forward:
                for kind, net in nets.items():
                    a, m = net.g.counts()
                    summary.append("n%d %s: %d complex additions, %d multiplications" % (n, kind, a, m))
            parts.append("template <>\nstruct Unrolled<%d, %s> {\n%s};\n" %
                         (n, "true" if forward else "false", "".join(members)))
    head = generated_header("tools/codegen/unrolled_pow2.py <out.h>",
                            ["unrolled power-of-two kernels, 2 to 1024 points, per block (forward; backward alike)"] +
                            summary + ["every kernel checked against its stated counts and a 34-digit DFT before writing"])
    text = (head + "// Included inside the build namespace by dft/pow2/unrolled_kernels.cpp, after\n"
            "// the per-build vocabulary U (dft/pow2/unrolled_vec.h).\n" + "\n".join(parts))
    write_generated(path, text)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    write(sys.argv[1])
