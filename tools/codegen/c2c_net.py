"""The arithmetic of one whole-transform codelet, written once and issued per build.

A codelet is built as a network of complex values held one per two-lane
register.  The builder works on signed values: Val(node, sign) stands for
sign * node, so a recipe may carry the negative of any value and the builder
picks the addition or the subtraction (or the fused form) that takes the sign
up; a store insists on a positive sign.  Rounding to nearest is symmetric in
sign, so carrying -v never changes a result bit.

Network nodes (description level, the same for every build):
    ("load", j)
    ("add", a, b), ("sub", a, b)
    ("mul", a, key)             c * a, c the stored magnitude of key
    ("psum", a, key, b, form)   a product-sum: form "madd" c a + b, "msub"
                                c a - b, "nmadd" b - c a, "nmsub" -c a - b
                                (fused builds only)
    ("imul", a)                 i * a
    ("cmul", a, key)            i * c * a (the (-c, c) pair on swapped lanes)
    ("cpsum", a, key, b, form)  a product-sum with i * c * a as its product
    ("scale", a)                s * a, the last operation before a store

Lowering to a build's instructions (Build.fused): with fused operations a
product-sum is one fused instruction; without, it is the product (formed once
for equal operands) followed by an addition or a subtraction.  i * a is a lane
swap and the sign-mask exclusive-or; i c a a lane swap and the product by the
(-c, c) pair.  Equal swaps are formed once.

Both the network and the lowered instructions can be evaluated in Python,
exactly as IEEE doubles round (a fused operation rounds once): the network on
complex values, the instructions lane by lane, which checks the lowering.
"""

from codegen_common import Nodes, declare, spell


_FORM_SIGNS = {"madd": (1, 1), "msub": (1, -1), "nmadd": (-1, 1), "nmsub": (-1, -1)}


def _round_fused(p, q, r, form):
    """The double nearest p * q + r, p * q - r, r - p * q or -p * q - r,
    rounded once.  The denominators of doubles are powers of two, so the sum
    is one integer quotient, which Python's true division rounds correctly;
    this is Fraction's arithmetic without its reductions."""
    sp, sr = _FORM_SIGNS[form]
    a, b = p.as_integer_ratio()
    c, d = q.as_integer_ratio()
    e, f = r.as_integer_ratio()
    den = b * d
    if f >= den:
        return (sp * a * c * (f // den) + sr * e) / f
    return (sp * a * c + sr * e * (den // f)) / den


class Val:
    """sign * node; the node None is an exact zero (a part a block knows to
    vanish), which the builder drops from sums and products."""
    __slots__ = ("n", "s")

    def __init__(self, n, s=1):
        self.n, self.s = n, s

    def __neg__(self):
        return Val(self.n, -self.s)


class Net(Nodes):
    """The network of one codelet and direction; constants are (sign, key)
    pairs from the constant table (c2c_constants.py), values come from
    the table by key."""

    def __init__(self, n, forward, values):
        self.n, self.forward = n, forward
        self.values = values  # key -> stored magnitude
        super().__init__()

    # --- building on signed values ---
    def load(self, j):
        return Val(self._node("load", j))

    def add(self, a, b):
        if b.n is None:
            return a
        if a.n is None:
            return b
        if a.s == b.s:
            return Val(self._node("add", a.n, b.n), a.s)
        return Val(self._node("sub", a.n, b.n), a.s)

    def sub(self, a, b):
        return self.add(a, -b)

    def operands(self, v):
        """The two terms of the sum or difference v, as signed values."""
        kind, a, b = self.ops[v.n][:3]
        if kind not in ("add", "sub"):
            raise ValueError("length %d: node %d is no sum" % (self.n, v.n))
        return Val(a, v.s), Val(b, v.s if kind == "add" else -v.s)

    def mul(self, a, c):
        if a.n is None:
            return a
        sign, key = c
        return Val(self._node("mul", a.n, key), a.s * sign)

    def _psum(self, kind, a, c, acc, keep=False):
        if a.n is None:
            return acc
        if acc.n is None:
            return self.mul(a, c) if kind == "psum" else self.cmul(a, c)
        sign, key = c
        ps = a.s * sign
        if acc.s == ps:
            return Val(self._node(kind, a.n, key, acc.n, "madd"), ps)
        if acc.s == 1 or keep:
            return Val(self._node(kind, a.n, key, acc.n, "nmadd"), acc.s)
        if acc.s == 1:
            return Val(self._node(kind, a.n, key, acc.n, "nmadd"), 1)
        return Val(self._node(kind, a.n, key, acc.n, "msub"), 1)

    def nmsub(self, acc, a, c):
        """acc + c a where both terms are negative, formed as the positive
        value -|c a| - |acc| (one fused operation) instead of carried negated."""
        sign, key = c
        if acc.s != -1 or a.s * sign != -1:
            raise ValueError("length %d: a negated fused sum of terms not both negative" % self.n)
        return Val(self._node("psum", a.n, key, acc.n, "nmsub"))

    def madd(self, acc, a, c, keep=False):
        """acc + c a, fused where the build fuses; the result carries a
        positive sign where it can, or acc's sign when keep is set."""
        return self._psum("psum", a, c, acc, keep)

    def chain(self, acc, terms, other=False):
        """acc + sum of c a over terms (a, c); from nothing (acc None) it
        starts with a plain product, of a positive term where there is one,
        or (other, two terms) of the term that rule would fuse.  Either start
        gives the sum the same carried sign."""
        terms = list(terms)
        if acc is None:
            at = next((i for i, t in enumerate(terms) if t[0].s * t[1][0] > 0), 0)
            if other:
                if len(terms) != 2:
                    raise ValueError("length %d: another first product of %d terms" % (self.n, len(terms)))
                at = 1 - at
            acc = self.mul(*terms.pop(at))
        for a, c in terms:
            acc = self.madd(acc, a, c)
        return acc

    def imul(self, a):
        return Val(self._node("imul", a.n), a.s)

    def cmul(self, a, c):
        """i c a"""
        sign, key = c
        return Val(self._node("cmul", a.n, key), a.s * sign)

    def cmadd(self, acc, a, c):
        """acc + i c a"""
        return self._psum("cpsum", a, c, acc)

    def store(self, k, v):
        if v.s != 1:
            raise ValueError("length %d: output %d is carried negated" % (self.n, k))
        self.stores.append((k, self._node("scale", v.n)))

    def pair(self, k, p, q):
        """The output pair (k, N - k) from the cosine part p and the sine part
        q: forward out[k] = p - i q, out[N - k] = p + i q; backward the other way."""
        iq = self.imul(q)
        lo, hi = (self.sub(p, iq), self.add(p, iq)) if self.forward else (self.add(p, iq), self.sub(p, iq))
        self.store(k, lo)
        self.store(self.n - k, hi)

    # --- evaluation on complex values ---
    def evaluate(self, x, s, fused):
        """The stored outputs for inputs x (complex) and scale s, with the
        product-sums fused or not as the build issues them."""
        val = []
        for op in self.ops:
            kind = op[0]
            if kind == "load":
                val.append(complex(x[op[1]]))
                continue
            a = val[op[1]]
            if kind == "add":
                v = a + val[op[2]]
            elif kind == "sub":
                v = a - val[op[2]]
            elif kind == "mul":
                c = self.values[op[2]]
                v = complex(c * a.real, c * a.imag)
            elif kind == "imul":
                v = complex(-a.imag, a.real)
            elif kind == "cmul":
                c = self.values[op[2]]
                v = complex(-(c * a.imag), c * a.real)
            elif kind == "scale":
                v = complex(s * a.real, s * a.imag)
            else:
                c, b, form = self.values[op[2]], val[op[3]], op[4]
                if kind == "psum":
                    pr, pi = (c, a.real), (c, a.imag)
                else:  # i c a = (-c a.im, c a.re): the product of the (-c, c) pair
                    pr, pi = (-c, a.imag), (c, a.real)
                if fused:
                    v = complex(_round_fused(pr[0], pr[1], b.real, form), _round_fused(pi[0], pi[1], b.imag, form))
                else:
                    p = complex(pr[0] * pr[1], pi[0] * pi[1])
                    v = {"madd": p + b, "msub": p - b, "nmadd": b - p, "nmsub": -p - b}[form]
            val.append(v)
        return {k: val[a] for k, a in self.stores}


class Build:
    """How one build issues a network: fused product-sums or not, and the
    intrinsics of its operations (the compiler's flags pick the encoding)."""

    def __init__(self, suffix, fused):
        self.suffix, self.fused = suffix, fused


def lower(net, build):
    """The instruction list of the network in a build: a list of
    (op, operands...) on lane pairs, ops
        load j | add a b | sub a b | mul a k | fma a k b form | swap a |
        flip a | scale a
    where k is a constant (c, c) or (-c, c) pair given as ("cc" | "mc", key),
    plus the stores [(k, instruction)]."""
    ins, memo = [], {}

    def emit(*op):
        if op not in memo:
            memo[op] = len(ins)
            ins.append(op)
        return memo[op]

    live = net.live()
    at = {}
    for i, op in enumerate(net.ops):
        if i not in live:
            continue
        kind = op[0]
        if kind == "load":
            at[i] = emit("load", op[1])
            continue
        a = at[op[1]]
        if kind in ("add", "sub"):
            at[i] = emit(kind, a, at[op[2]])
        elif kind == "mul":
            at[i] = emit("mul", a, ("cc", op[2]))
        elif kind == "imul":
            at[i] = emit("flip", emit("swap", a))
        elif kind == "cmul":
            at[i] = emit("mul", emit("swap", a), ("mc", op[2]))
        elif kind == "scale":
            at[i] = emit("scale", a)
        else:
            src, k = (a, ("cc", op[2])) if kind == "psum" else (emit("swap", a), ("mc", op[2]))
            b, form = at[op[3]], op[4]
            if build.fused:
                at[i] = emit("fma", src, k, b, form)
            elif form == "nmsub":
                raise ValueError("length %d: -c a - b has no form without fused operations" % net.n)
            else:
                p = emit("mul", src, k)
                at[i] = emit("add", p, b) if form == "madd" else emit("sub", p, b) if form == "msub" else emit("sub", b, p)
    return ins, [(k, at[a]) for k, a in net.stores]


def evaluate_lowered(ins, stores, values, x, s):
    """Lane-by-lane run of the instructions: x complex inputs, s the scale."""
    val = []
    for op in ins:
        kind = op[0]
        if kind == "load":
            z = complex(x[op[1]])
            val.append((z.real, z.imag))
            continue
        a = val[op[1]]
        if kind == "add":
            b = val[op[2]]
            v = (a[0] + b[0], a[1] + b[1])
        elif kind == "sub":
            b = val[op[2]]
            v = (a[0] - b[0], a[1] - b[1])
        elif kind == "swap":
            v = (a[1], a[0])
        elif kind == "flip":
            v = (-a[0], a[1])
        elif kind == "scale":
            v = (s * a[0], s * a[1])
        else:
            form, key = op[2]
            c = values[key]
            k = (-c if form == "mc" else c, c)
            if kind == "mul":
                v = (k[0] * a[0], k[1] * a[1])
            else:
                b = val[op[3]]
                v = (_round_fused(k[0], a[0], b[0], op[4]), _round_fused(k[1], a[1], b[1], op[4]))
        val.append(v)
    return {k: complex(*val[i]) for k, i in stores}


def counts(ins, build):
    """Operation counts of an instruction list, in the two ways the builds
    state them: fused builds by kind with the scale products among the
    multiplications; the others additions and subtractions together, the
    products by constants without the scale."""
    kinds = [op[0] for op in ins]
    c = {k: kinds.count(k) for k in ("add", "sub", "mul", "fma", "swap", "flip", "scale")}
    if build.fused:
        return {"add": c["add"], "sub": c["sub"], "mul": c["mul"] + c["scale"], "fma": c["fma"],
                "swap": c["swap"], "flip": c["flip"]}
    return {"addsub": c["add"] + c["sub"], "mul": c["mul"], "swap": c["swap"], "flip": c["flip"]}


def emit_body(ins, stores, values, name, c_double, attribute="", two=False):
    """The C++ body: inline void name(const double* in, double* out, double
    scale), with the attribute before it where one is given.  two: the same
    instructions on two transforms at once, every register doubled with
    transform one in the low half (dft/primitive/two_transform_batch.h), as
    name(in, in2, out, out2, scale)."""
    width = "two" if two else "vec"
    consts, lines = {}, []

    def const(k):
        form, key = k
        c = values[key]
        lanes = (c_double(-c), c_double(c)) if form == "mc" else (c_double(c), c_double(c))
        if lanes not in consts:
            consts[lanes] = "k%d" % len(consts)
        return consts[lanes]

    def at(p, j):
        return "%s + %d, %s2 + %d" % (p, 2 * j, p, 2 * j) if two else "%s + %d" % (p, 2 * j)

    # Each output is stored as soon as it is made, which frees its register;
    # every load comes first, so in place no store precedes a load.
    stored = {}
    for k, i in sorted(stores):
        stored.setdefault(i, []).append(k)
    need_mask = need_scale = False
    loads = []
    for i, op in enumerate(ins):
        kind, v = op[0], "v%d" % i
        if kind == "load":
            loads.append(declare(width, v, spell(width, "ld", at("in", op[1]))))
            continue
        a = "v%d" % op[1]
        if kind in ("add", "sub"):
            e = spell(width, kind, a, "v%d" % op[2])
        elif kind == "swap":
            e = spell(width, "swap", a)
        elif kind == "flip":
            need_mask = True
            e = spell(width, "flip", a, "sm")
        elif kind == "scale":
            need_scale = True
            e = spell(width, "mul", a, "vs")
        elif kind == "mul":
            e = spell(width, "mul", a, const(op[2]))
        else:
            e = spell(width, op[4], a, const(op[2]), "v%d" % op[3])
        lines.append(declare(width, v, e))
        for k in stored.get(i, ()):
            lines.append(spell(width, "st", at("out", k), v))
    head = [declare(width, kn, spell(width, "pack", lo, hi)) for (lo, hi), kn in consts.items()]
    if need_mask:
        head.append(declare(width, "sm", spell(width, "pack", "-0.0", "0.0")))
    if need_scale:
        head.append(declare(width, "vs", spell(width, "dup", "scale")))
    body = "".join("  " + l + "\n" for l in head + loads + lines)
    args = ("const double* in, const double* in2, double* out, double* out2" if two
            else "const double* in, double* out")
    return "%sinline void %s(%s, double scale) {\n%s}\n" % (attribute + " " if attribute else "", name, args, body)
