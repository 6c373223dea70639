"""Which product of each sum of two products a codelet forms by the plain
multiplication (the other one fused), compared between the forward and the
backward network of a length (c2c_codelets.py checks the counts a length
states).

Both networks are run exactly, modulo a large prime, on the same random
inputs and random stand-ins for the constants: a value and its negative
are one value here, since a direction may carry either.  A fused operation
whose addend is a plain product is a sum of two products; the two
directions' sums are matched by their pair of products, and a sum whose
plain product differs is counted in its stage:
  "odd products"       both constants the outer Rader kernel's, t odd;
  "sine-half spectrum" a constant of a nested Rader row (or its fold), on
                       the sine half's side (downstream of the odd products
                       or of F);
  "elsewhere"          any other; a sum of one direction that the other
                       does not have counts here too.
"""
import random
from collections import Counter

PRIME = (1 << 61) - 1
_PRODUCTS = ("mul", "cmul")


def _run(net, consts, inputs):
    """Every node's (re, im) modulo PRIME; the products, apart, of the fused
    nodes."""
    val, prod = [], {}
    for i, op in enumerate(net.ops):
        kind = op[0]
        if kind == "load":
            val.append(inputs[op[1]])
            continue
        a = val[op[1]]
        if kind in ("add", "sub"):
            b = val[op[2]] if kind == "add" else tuple(-x for x in val[op[2]])
            val.append(((a[0] + b[0]) % PRIME, (a[1] + b[1]) % PRIME))
            continue
        if kind == "imul":
            val.append((-a[1] % PRIME, a[0]))
            continue
        if kind == "scale":
            val.append(a)
            continue
        if op[2] not in consts:
            consts[op[2]] = random.Random(repr(op[2])).randrange(1, PRIME)
        c = consts[op[2]]
        pr = (c * a[0] % PRIME, c * a[1] % PRIME)
        if kind in ("cmul", "cpsum"):  # i c a
            pr = (-pr[1] % PRIME, pr[0])
        if kind in _PRODUCTS:
            val.append(pr)
            continue
        b = val[op[3]]
        sp, sb = {"madd": (1, 1), "msub": (1, -1), "nmadd": (-1, 1), "nmsub": (-1, -1)}[op[4]]
        val.append(((sp * pr[0] + sb * b[0]) % PRIME, (sp * pr[1] + sb * b[1]) % PRIME))
        prod[i] = pr
    return val, prod


def _unsigned(v):
    return min(v, (-v[0] % PRIME, -v[1] % PRIME))


def _odd_kernel(k, p):
    """Whether the constant key k is a kernel constant of odd t of the
    Rader length p."""
    return k[:2] == ("rader", p) and k[3][:2] in ("re", "im") and int(k[3][2:]) % 2 == 1


def _sums(net, consts, inputs, p):
    """{pair of products: (the plain one, stage)} of the network's sums of
    two products."""
    val, prod = _run(net, consts, inputs)
    side = set()
    for i, op in enumerate(net.ops):
        k = op[2] if op[0] in _PRODUCTS + ("psum", "cpsum") else ()
        if k == ("rader", p, 0, "mid") or _odd_kernel(k, p) or any(j in side for j in net._inputs(op)):
            side.add(i)
    out = {}
    for i in sorted(net.live()):
        op = net.ops[i]
        if op[0] not in ("psum", "cpsum") or net.ops[op[3]][0] not in _PRODUCTS:
            continue
        keys = (op[2], net.ops[op[3]][2])
        if all(_odd_kernel(k, p) for k in keys):
            stage = "odd products"
        elif i in side and any(k[0] == "rader" and k[1] != p for k in keys):
            stage = "sine-half spectrum"
        else:
            stage = "elsewhere"
        plain = _unsigned(val[op[3]])
        out[frozenset((plain, _unsigned(prod[i])))] = (plain, stage)
    return out


def other_products(fwd, bwd, p):
    """Counter of stages: the sums of two products whose plain product the
    backward network takes other than the forward one (p the outer length)."""
    rng = random.Random(p)
    inputs = [(rng.randrange(PRIME), rng.randrange(PRIME)) for _ in range(fwd.n)]
    consts = {}
    f, b = _sums(fwd, consts, inputs, p), _sums(bwd, consts, inputs, p)
    moved = Counter(b[k][1] for k in b if k in f and f[k][0] != b[k][0])
    moved["elsewhere"] += len(set(f) ^ set(b))
    return moved
