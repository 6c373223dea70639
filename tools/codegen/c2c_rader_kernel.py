"""The kernel constants of Rader's method (c2c_rader.py): their formulas
K_t/(M/2) and the stored table, each stored value checked against its
formula before it is used.  The Rader networks (c2c_rader.py,
c2c_rader_halves.py, c2c_rader_nested13.py) name a constant by key and
read the signs of the kernel from kernel().
"""
import functools
from decimal import Decimal
from fractions import Fraction

from c2c_constants import exact, reduce

TOLERANCE = 5e-16  # how far a stored kernel constant may lie from its formula
S3 = 0.8660254037844386


def key(p, m, name):
    """The constant table's key of a Rader constant."""
    return ("rader", p, m, name)


def _trig(fn, turn):
    """cos or sin (2 pi turn) in 40 digits."""
    sign, k = reduce(fn, turn)
    return Decimal(0) if k is None else Decimal(sign) * (1 if k == "one" else exact(k))


@functools.lru_cache(maxsize=None)
def kernel(p, g, m):
    """K_t / (M/2), t = 0 .. M/2, of the kernels cos and sin (2 pi m g^q/p):
    K_t the cosine kernel's transform for even t, the sine kernel's for odd t.
    Every network of a length reads it again, so each is computed once."""
    M = p - 1
    out = []
    for t in range(M // 2 + 1):
        fn = "cos" if t % 2 == 0 else "sin"
        ker = [_trig(fn, Fraction(m * pow(g, q, p), p)) for q in range(M)]
        re = sum(ker[q] * _trig("cos", Fraction(q * t, M)) for q in range(M))
        im = -sum(ker[q] * _trig("sin", Fraction(q * t, M)) for q in range(M))
        out.append(complex(float(re / (M // 2)), float(im / (M // 2))))
    return tuple(out)


def stored(rows):
    """key -> magnitude of every Rader constant of the rows, each checked
    against its formula: the kernel pairs |Re|, |Im| of K_t/(M/2), 1/M,
    sqrt(p)/M, and a length's own folded constants."""
    out = {}
    for p, row in rows.items():
        M = p - 1
        for m, pairs in row["kernel"].items():
            k = kernel(p, row["g"], m)
            for t, (re, im) in pairs.items():
                for part, v, want in (("re", re, k[t].real), ("im", im, k[t].imag)):
                    if abs(abs(v) - abs(want)) > TOLERANCE:
                        raise ValueError("Rader %d, m %d: K_%d %s stored as %r, the formula gives %r"
                                         % (p, m, t, part, v, want))
                    out[key(p, m, "%s%d" % (part, t))] = abs(v)
                    if t in row.get("s3v", ()):
                        s3 = row["s3k"][m][t][part == "im"]
                        if abs(s3 - abs(v) * S3) > TOLERANCE:
                            raise ValueError("Rader %d, m %d: sqrt(3)/2 K_%d %s stored as %r" % (p, m, t, part, s3))
                        out[key(p, m, "s3%s%d" % (part, t))] = s3
        for name, (v, want) in dict(row.get("folded", {}), inv=(row["inv"], 1 / M),
                                    mid=(row["mid"], float(Decimal(p).sqrt() / M))).items():
            if abs(v - want) > TOLERANCE:
                raise ValueError("Rader %d: constant %s stored as %r, the formula gives %r" % (p, name, v, want))
            out[key(p, 0, name)] = v
    return out
