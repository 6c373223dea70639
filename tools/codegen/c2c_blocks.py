"""The building blocks of the whole-transform codelets, on a Net (c2c_net.py).

Every block works in the real-coefficient flow: a transform's result is kept
as its parts, {0: Y_0, [N/2: Y_(N/2),] k: (P_k, Q_k)} for 0 < k < N/2, where
P_k and Q_k are the cosine and the sine part of output k (forward
Y_k = P_k - i Q_k, Y_(N-k) = P_k + i Q_k); the multiplication by i waits for
the output pair.  A Prod is a product c * v not yet formed, so that the sum
that takes it can fuse it; it is formed (once) where a value is needed.

A description's site choices reach the blocks as the dict `site`
(c2c_lengths.py says what each key means).
"""
from fractions import Fraction

from c2c_constants import reduce
from c2c_net import Val
from radix_forms import radix4_parts

ZERO = Val(None)


class WithI:
    """An output pair's cosine part and i times its sine part, the product by
    i already formed by the block (forward Y_k = P_k - i Q_k)."""
    def __init__(self, p, iq):
        self.p, self.iq = p, iq

    def mirrored(self):
        """The same pair seen from its other member N - k."""
        return WithI(self.p, -self.iq)


class Prod:
    def __init__(self, v, c):
        self.v, self.c = v, c

    def __neg__(self):
        return Prod(self.v, (-self.c[0], self.c[1]))


def coef(fn, m, n):
    """(sign, key) of fn(2 pi m/n)"""
    return reduce(fn, Fraction(m, n))


def value(net, x):
    return net.mul(x.v, x.c) if isinstance(x, Prod) else x


def plus(net, x, y, sign=1):
    """x + sign * y, fusing a Prod y."""
    if isinstance(y, Prod):
        s, key = y.c
        return net.madd(value(net, x), y.v, (s * sign, key))
    y = value(net, y)
    return net.add(value(net, x), y if sign > 0 else -y)


def _chain(net, acc, terms, split):
    """acc + sum of terms; split (if given) lists the indices of the terms
    after which a new partial sum starts from nothing, joined by additions."""
    if not split:
        return net.chain(acc, terms)
    groups, start = [], 0
    for cut in list(split) + [len(terms)]:
        groups.append(terms[start:cut])
        start = cut
    total = net.chain(acc, groups[0])
    for g in groups[1:]:
        total = net.add(total, net.chain(None, g))
    return total


def _tree(text):
    """A grouping such as "((x+0)+(1+2))+3" as nested pairs; x is y_0 and a
    digit the term of that place in the pair order."""
    pos = [0]

    def atom():
        ch = text[pos[0]]
        pos[0] += 1
        if ch == "(":
            v = expr()
            pos[0] += 1  # ")"
            return v
        return "x" if ch == "x" else int(ch)

    def expr():
        v = atom()
        while pos[0] < len(text) and text[pos[0]] == "+":
            pos[0] += 1
            v = (v, atom())
        return v

    return expr()


def _sum_tree(net, tree, y0, terms):
    """The sum a grouping spells: each term a Prod, fused into the sum that
    takes it where the build fuses."""
    if tree == "x":
        return y0
    if isinstance(tree, int):
        return terms[tree]
    left, right = _sum_tree(net, tree[0], y0, terms), _sum_tree(net, tree[1], y0, terms)
    if isinstance(left, Prod) and not isinstance(right, Prod):
        left, right = right, left  # a term added to a partial sum is fused into it
    return plus(net, left, right)


def _other_first(net, terms):
    """The sum of the two products (a, c) in terms, started from the product
    a plain chain would fuse; a difference is then the opposite one, carried
    negated."""
    if len(terms) != 2:
        raise ValueError("length %d: another first product of %d terms" % (net.n, len(terms)))
    first = next((t for t in terms if t[0].s * t[1][0] > 0), terms[0])
    other = [t for t in terms if t is not first]
    return net.madd(net.mul(*other[0]), *first, keep=True)


def direct_block(net, y, site=None, tag=""):
    """The direct length-p block (p odd) on y_0 .. y_(p-1): Y_0, the cosine
    sums C_k and the sine sums S_k (real coefficients), as parts.  For p = 3
    the sine sum is the Prod (sqrt(3)/2) (y_1 - y_2).  The site may give the
    pair order (the r of the pairs y_r +- y_(p-r), in the order their terms
    are summed and Y_0 nests them) and the grouping of each sum.  Inputs
    still pending as Prods are fused into the pair sums and differences
    where the site lists them (fused_inputs<tag>) and formed otherwise."""
    site = site or {}
    p, m = len(y), (len(y) - 1) // 2
    order = site.get("pair_order", list(range(1, m + 1))) if p > 3 else [1]
    fused = site.get("fused_inputs" + tag, ())
    y = [v if j in fused or j == 0 else value(net, v) for j, v in enumerate(y)]
    a = {r: plus(net, y[p - r], y[r]) if isinstance(y[r], Prod) else plus(net, y[r], y[p - r]) for r in order}
    b = {r: plus(net, -y[p - r], y[r]) if isinstance(y[r], Prod) else plus(net, y[r], y[p - r], -1)
         for r in order}
    return direct_sums(net, y[0], a, b, p, site, tag)


def direct_sums(net, first, a, b, p, site=None, tag=""):
    """The sums of the direct length-p block from its first value and the
    pairs a_r = y_r + y_(p-r), b_r = y_r - y_(p-r) already formed."""
    site = site or {}
    m = (p - 1) // 2
    order = site.get("pair_order", list(range(1, m + 1))) if p > 3 else [1]
    total = a[order[-1]]
    for r in reversed(order[:-1]):
        total = net.add(a[r], total)
    y0 = value(net, first)
    parts = {0: plus(net, total, first) if site.get("fuse_y0" + tag) else net.add(y0, total)}
    if 0 in site.get("cos_tree", {}):
        parts[0] = _sum_tree(net, _tree(site["cos_tree"][0]), y0, [a[r] for r in order])
    for k in range(1, m + 1):
        cs = [(a[r], coef("cos", r * k, p)) for r in order]
        ss = [(b[r], coef("sin", r * k, p)) for r in order]
        # the groupings name the pairs of the longer blocks (a 3-point block has one)
        ctree, stree = (site.get("cos_tree", {}).get(k), site.get("sin_tree", {}).get(k)) if p > 3 else (None, None)
        c = (_sum_tree(net, _tree(ctree), y0, [Prod(*t) for t in cs]) if ctree
             else _chain(net, y0, cs, site.get("cos_split", {}).get(k)))
        if p == 3:
            s = Prod(b[1], ss[0][1])
        elif stree:
            # a negated sum is built from the negated terms and carried negated
            sg = -1 if k in site.get("negated_sin", ()) else 1
            terms = [Prod(v, (sg * c[0], c[1])) for v, c in ss]
            s = value(net, _sum_tree(net, _tree(stree), None, terms))
            s = -s if sg < 0 else s
        elif k in site.get("other_first" + tag, ()):
            s = _other_first(net, ss)
        else:
            s = _chain(net, None, ss, site.get("sin_split", {}).get(k))
        parts[k] = (c, s)
    return parts


QUARTER, ROOT5_4 = (1, ("v", Fraction(1, 4))), (1, ("v", "sqrt5/4"))


def winograd5(net, y, d1_first=False, other_first=()):
    """The 5-point block in Winograd's form (site winograd<tag>, or
    winograd_plain<tag> over the parts without sine alone): both cosine parts from one
    m = y_0 - T/4 and one product by sqrt(5)/4, the sine parts direct (with
    d1_first the product of y_1 - y_4 formed and the other fused, whatever
    the signs the values carry; those of other_first from their other
    product)."""
    u1, u2 = net.add(y[1], y[4]), net.add(y[2], y[3])
    d1, d2 = net.sub(y[1], y[4]), net.sub(y[2], y[3])
    t, u = net.add(u1, u2), net.sub(u1, u2)
    m = net.madd(y[0], t, (-1, QUARTER[1]))
    s1, s2 = coef("sin", 1, 5), coef("sin", 2, 5)
    sines = {1: [(d1, s1), (d2, s2)], 2: [(d1, s2), (d2, (-s1[0], s1[1]))]}
    sine = {k: _other_first(net, t) if k in other_first else _sine(net, t, d1_first) for k, t in sines.items()}
    return {0: net.add(y[0], t),
            1: (net.madd(m, u, ROOT5_4), sine[1]),
            2: (net.madd(m, u, (-1, ROOT5_4[1])), sine[2])}


def _sine(net, terms, first_formed):
    """A two-term sum of products: the first formed where first_formed is
    set, else the chain's choice."""
    return net.madd(net.mul(*terms[0]), *terms[1]) if first_formed else net.chain(None, terms)


def block3_codelet(net, y, stride=1, at=None):
    """The length-3 codelet form on y: the sine term i (sqrt(3)/2)(y_1 - y_2)
    from one lane swap and the (-c, c) pair, fused into both outputs; the
    outputs go to 0, stride, 2 stride or to the three places at lists."""
    at = at or [0, stride, 2 * stride]
    t = net.add(y[1], y[2])
    d = net.sub(y[1], y[2])
    half, h3 = coef("cos", 1, 3), coef("sin", 1, 3)
    c = net.madd(y[0], t, half)
    net.store(at[0], net.add(y[0], t))
    sg = -1 if net.forward else 1
    net.store(at[1], net.cmadd(c, d, (sg * h3[0], h3[1])))
    net.store(at[2], net.cmadd(c, d, (-sg * h3[0], h3[1])))


def block5_codelet(net, y, stride=1, at=None):
    """The length-5 codelet form on y: i S_k from the lane-swapped differences
    and the (-c, c) pairs; the outputs go to k stride or to the places at
    lists."""
    at = at or [k * stride for k in range(5)]
    a1, b1 = net.add(y[1], y[4]), net.sub(y[1], y[4])
    a2, b2n = net.add(y[2], y[3]), net.sub(y[3], y[2])  # b2n = -(y_2 - y_3)
    c1 = net.chain(y[0], [(a1, coef("cos", 1, 5)), (a2, coef("cos", 2, 5))])
    c2 = net.chain(y[0], [(a1, coef("cos", 2, 5)), (a2, coef("cos", 4, 5))])
    net.store(at[0], net.add(y[0], net.add(a1, a2)))
    s1, s2 = coef("sin", 1, 5), coef("sin", 2, 5)
    # with b2n = -(y_2 - y_3): i S_1 = i s1 b1 - i s2 b2n, i S_2 = i s2 b1 + i s1 b2n
    if net.forward:
        mis1 = net.cmadd(-net.cmul(b1, s1), b2n, s2)  # -i S_1, the b1 product first
        net.store(at[1], net.add(c1, mis1))
        net.store(at[4], net.sub(c1, mis1))
    else:
        is1 = net.cmadd(-net.cmul(b2n, s2), b1, s1)  # i S_1, the b2 product first
        net.store(at[1], net.add(c1, is1))
        net.store(at[4], net.sub(c1, is1))
    is2 = net.cmadd(net.cmul(b2n, s1), b1, s2)  # i S_2 = i s2 b1 + i s1 b2n
    lo, hi = (net.sub(c2, is2), net.add(c2, is2)) if net.forward else (net.add(c2, is2), net.sub(c2, is2))
    net.store(at[2], lo)
    net.store(at[3], hi)


def rotate(net, p, q, turn, negative_first=False, fused_negative=False):
    """The pair (p, q), standing for p - i q, times exp(-2 pi i turn):
    (cos p - sin q, sin p + cos q).  A quarter turn costs nothing; an eighth
    turn one product and two fused operations; any other angle two products
    and two fused operations, each new part from a product by itself and a
    fused one; negative_first starts the cosine part from its negative term
    (the part is then carried negated); fused_negative forms a cosine part
    of two negative terms as -|c p| - |s q| in one fused operation."""
    cs, ck = reduce("cos", turn)
    ss, sk = reduce("sin", turn)
    if ck is None or sk is None:
        if ck is None:  # cos 0: (-sin q, sin p)
            return -q if ss > 0 else q, p if ss > 0 else -p
        return (p, q) if cs > 0 else (-p, -q)
    if ck == sk:  # an odd multiple of an eighth turn: h (+-p -+ q), h (+-p +- q)
        hq = net.mul(q, (1, ck))
        return net.madd(-hq if ss > 0 else hq, p, (cs, ck)), net.madd(hq if cs > 0 else -hq, p, (ss, sk))
    first = [(p, (cs, ck)), (q, (-ss, sk))]
    if fused_negative and all(t[0].s * t[1][0] < 0 for t in first):
        first = net.nmsub(net.mul(*first[0]), *first[1])
    elif negative_first:
        first.sort(key=lambda t: t[0].s * t[1][0])
        acc = net.mul(*first[0])
        first = net.madd(acc, *first[1], keep=True)
    else:
        first = net.chain(None, first)
    return first, net.chain(None, [(p, (ss, sk)), (q, (cs, ck))])


def odd8(net, z):
    """The odd half of a length-8 transform of z_0 .. z_3 (differences of the
    first stage): the pairs of outputs 1 and 3."""
    h = coef("cos", 1, 8)
    p = net.mul(z[3], h)
    q = net.madd(-p, z[1], h)
    t = net.madd(p, z[1], h)
    return (net.add(z[0], q), net.add(z[2], t)), (net.sub(z[0], q), net.sub(t, z[2]))


def combine4(net, a, b, pre=None):
    """The radix-4 combination of the rotated pairs (a_r, b_r), r = 0 .. 3, in
    the four patterns I to IV; pre may give the residue-0 and -2 sums
    (a_0 + a_2, a_0 - a_2, b_0 + b_2, b_0 - b_2) already formed."""
    ops = {"add": net.add, "sub": net.sub, "given": lambda *_: pre}
    return radix4_parts("parts_net_given" if pre else "parts_net", a, b, ops)


def pow2_parts(net, x, site):
    """Parts of a transform of length 2, 4, 8, 16 or 32: radix 2 first, the
    even half one level down, the odd half split by its residue modulo 4."""
    n = len(x)
    if n == 2:
        return {0: net.add(x[0], x[1]), 1: net.sub(x[0], x[1])}
    if n == 4:
        u, v, w, z = plus(net, x[0], x[2]), plus(net, x[0], x[2], -1), plus(net, x[1], x[3]), plus(net, x[1], x[3], -1)
        return {0: net.add(u, w), 2: net.sub(u, w), 1: (v, z)}
    half = n // 2
    s = [net.add(x[j], x[j + half]) for j in range(half)]
    z = [net.sub(x[j], x[j + half]) for j in range(half)]
    parts = {2 * k: v for k, v in pow2_parts(net, s, site).items()}
    if n == 8:
        parts[1], parts[3] = odd8(net, z)
        return parts
    if n == 16:
        a = [z[0], None, None, None]
        b = [z[4], None, None, None]
        for r in (1, 3):
            a[r], b[r] = rotate(net, z[r], z[r + 4], Fraction(r, 16))
        # residue 2, an eighth turn: h (z_2 - z_6) formed by itself, h (z_2 + z_6) fused
        h = coef("cos", 1, 8)
        e, f = net.sub(z[2], z[6]), net.add(z[2], z[6])
        he = net.mul(e, h)
        pre = (net.add(z[0], he), net.sub(z[0], he), net.madd(z[4], f, h), net.madd(z[4], f, (-1, h[1])))
        for k, pq in zip((1, 3, 5, 7), combine4(net, a, b, pre)):
            parts[k] = pq
        return parts
    if n == 32:
        inner = [odd8(net, [z[r + 4 * l] for l in range(4)]) for r in range(4)]
        for f, ks in ((1, (1, 7, 9, 15)), (3, (3, 5, 11, 13))):
            a, b = [], []
            for r in range(4):
                p, q = inner[r][0 if f == 1 else 1]
                if r:
                    p, q = rotate(net, p, q, Fraction(f * r, 32))
                a.append(p)
                b.append(q)
            for k, pq in zip(ks, combine4(net, a, b)):
                parts[k] = pq
        return parts
    raise ValueError("no power-of-two scheme for %d" % n)


def _put(parts, n, k, p, q):
    """Parts keep 0 < k < n/2: the pair of k > n/2 is that of n - k, its sine
    part negated."""
    if 2 * k > n:
        parts[n - k] = (p, -q)
    else:
        parts[k] = (p, q)


def _pair_rule(net, ca, sa, cb, sb, sign):
    """(Ca - Sb, Sa + Cb) (sign 1) or (Ca + Sb, Cb - Sa) (sign -1), fusing
    the sine Prods of 3-point blocks."""
    return plus(net, ca, sb, -sign), plus(net, cb, sa, sign)


def ct_stage(net, x, p, q, site, tag=""):
    """The Cooley-Tukey scheme on x (length p q): first-stage blocks of p over
    inputs q apart, twiddles as rotations, the second stage of length q on
    the cosine and the sine values separately, the pair rule.  Returns the
    block sums Z_r and the parts of every output k not a multiple of p.  For
    even p the blocks' last frequency is a pure cosine part; its row forms
    only the outputs below N/2 (the others mirror them).  The site's
    columns<tag> may name other output columns k to rotate by r k / N, one of
    each class of outputs modulo p and its mirror (25 as 5 x 5 over the
    columns 2 and 4, 9 as 3 x 3 over the column 4), and anchors<tag> {r: a}
    start the block of residue r at the input a (a = r mod q), rotated by
    a k / N."""
    n = p * q
    anchor = {r: site.get("anchors" + tag, {}).get(r, r) for r in range(q)}
    blocks = [transform_parts(net, [x[(anchor[r] + q * j) % n] for j in range(p)], site, tag + "1")
              for r in range(q)]
    parts = {}
    for k1 in site.get("columns" + tag, range(1, p // 2 + 1)):
        f = k1 % p  # the first-stage frequency the column takes
        nyquist = 2 * f == p
        a, b = [], []
        for r in range(q):
            if 2 * f > p:  # the frequency p - f, its sine part negated
                c, s = blocks[r][p - f]
                s = -s
            else:
                c, s = (blocks[r][f], ZERO) if nyquist else blocks[r][f]
            turn = Fraction(anchor[r] * k1, n)
            if nyquist and site.get("nyquist_prods") and turn.denominator == 8:
                # a real value turned by an odd eighth: both parts are products
                # the second stage fuses
                c = value(net, c)
                c, s = Prod(c, coef("cos", r * k1, n)), Prod(c, coef("sin", r * k1, n))
            elif r:
                c, s = rotate(net, value(net, c), value(net, s), turn,
                              (k1, r) in site.get("negative_first" + tag, ()), site.get("fused_negative" + tag))
            a.append(c)
            b.append(s)
        pa, pb = transform_parts(net, a, site, tag + "a"), transform_parts(net, b, site, tag + "b")
        for k2 in range((q + 1) // 2 if nyquist else q // 2 + 1):
            if k2 == 0 or 2 * k2 == q:
                _put(parts, n, (k1 + p * k2) % n, value(net, pa[k2]), value(net, pb[k2]))
                continue
            (ca, sa), (cb, sb) = pa[k2], pb[k2]
            _put(parts, n, (k1 + p * k2) % n, *_pair_rule(net, ca, sa, cb, sb, 1))
            if not nyquist:
                _put(parts, n, (k1 + p * (q - k2)) % n, *_pair_rule(net, ca, sa, cb, sb, -1))
    return [value(net, bl[0]) for bl in blocks], parts


def transform_parts(net, y, site, tag):
    """Parts of the real-coefficient transform of y: a direct block, the
    length-4 block, or a Cooley-Tukey scheme (9 = 3 x 3, 16 = 4 x 4) with its
    zero branch in parts too."""
    if len(y) == 5 and site.get("winograd" + tag):
        return winograd5(net, y)
    if len(y) in (3, 5, 7, 11):
        return direct_block(net, y, site, tag)
    if len(y) == 4:
        return pow2_parts(net, y, site)
    if len(y) in (9, 16):
        p = 3 if len(y) == 9 else 4
        z, parts = ct_stage(net, y, p, len(y) // p, site, tag)
        for k, v in transform_parts(net, z, site, tag + "z").items():
            parts[p * k] = v
        return parts
    raise ValueError("no inner transform of length %d" % len(y))


def store_with_i(net, k, v):
    """The output pair (k, N - k) of a WithI pair."""
    lo, hi = (net.sub(v.p, v.iq), net.add(v.p, v.iq)) if net.forward else (net.add(v.p, v.iq), net.sub(v.p, v.iq))
    net.store(k, lo)
    net.store(net.n - k, hi)


def assemble(net, parts, stride=1):
    for k, v in parts.items():
        if isinstance(v, WithI):
            store_with_i(net, stride * k, v)
        elif isinstance(v, tuple):
            net.pair(stride * k, value(net, v[0]), value(net, v[1]))
        else:
            net.store(stride * k, value(net, v))


def ct_codelet(net, x, p, q, site, stride=1):
    """The whole prime-power codelet form: the zero branch (outputs p k2)
    through the length-q codelet form, every other output pair assembled."""
    z, parts = ct_stage(net, x, p, q, site)
    if q == 4:
        assemble(net, pow2_parts(net, z, site), stride * p)
    elif q == 3:
        block3_codelet(net, z, stride * p)
    elif q == 5:
        block5_codelet(net, z, stride * p)
    elif q in (7, 11):
        assemble(net, direct_block(net, z, site, "z"), stride * p)
    else:
        ct_codelet(net, z, 3, q // 3, site, stride * p)
    assemble(net, parts, stride)
