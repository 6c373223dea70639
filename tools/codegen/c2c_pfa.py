"""The prime-factor (Good-Thomas) codelet form, on the blocks of c2c_blocks.py.

N = N1 x N2 with N1, N2 coprime.  Column q takes the inputs
in[(N2 j + N1 q) mod N], j = 0 .. N1 - 1; output k is the one whose residues
are (k mod N1, k mod N2).  With these maps the transform is a plain N1-point
transform per column followed by a plain N2-point one per first-stage part:
no twiddle factor between the stages.  Both stages stay in the
real-coefficient flow: a first-stage block gives the cosine parts a(k1, q)
and the sine parts b(k1, q) of its column, the second stage takes the
vectors a(k1, .) and b(k1, .) across the columns, and the parts of the
output with residues (k1, k2) are
    P = C_k2[a] - S_k2[b],  Q = S_k2[a] + C_k2[b]
(the residues (k1, N2 - k2) with the S terms' signs reversed).  Where the
second stage has length 3 and k1 no sine part, the output pair is assembled
from one lane swap and the (-c, c) pair (the 3-point codelet's form).
"""
from fractions import Fraction

import c2c_block_forms
from c2c_blocks import (Prod, WithI, block3_codelet, block5_codelet, coef, ct_stage, direct_block, direct_sums,
                        plus, pow2_parts, transform_parts, value, winograd5, _pair_rule, _put)
from c2c_rader_lengths import RADER

# Prime-power blocks by Cooley-Tukey p x q (blocks of p over inputs q apart first).
CT = {25: (5, 5), 27: (3, 9)}


def _crt(n1, n2):
    """k for the residues (k1, k2)."""
    t2, t1 = pow(n2, -1, n1), pow(n1, -1, n2)
    n = n1 * n2
    return lambda k1, k2: (n2 * t2 * k1 + n1 * t1 * k2) % n


def butterfly(net, x, y, fuse_second=False):
    """(x + y, x - y) with a Prod operand fused into both members; of two
    Prods the one not fused is formed (the first, or the second where
    fuse_second is set)."""
    if isinstance(x, Prod) and isinstance(y, Prod):
        if fuse_second:
            x = value(net, x)
        else:
            y = value(net, y)
    if isinstance(y, Prod):
        return plus(net, x, y), plus(net, x, y, -1)
    if isinstance(x, Prod):
        return plus(net, y, x), plus(net, -y, x)
    return net.add(x, y), net.sub(x, y)


def block_parts(net, y, site, tag, plain=False):
    """Parts of one block of either stage; its inputs may be Prods (the sine
    parts of 3-point blocks), which the butterflies of lengths 2 and 4 fuse."""
    n = len(y)
    if n == 2:
        s, d = butterfly(net, y[0], y[1], site.get("fuse_second" + tag, False))
        return {0: s, 1: d}
    if n == 4:
        fs = site.get("fuse_second" + tag, False)
        u0, u1 = butterfly(net, y[0], y[2], fs)
        z0, z1 = butterfly(net, y[1], y[3], fs)
        return {0: net.add(u0, z0), 2: net.sub(u0, z0), 1: (u1, z1)}
    if not site.get("fused_inputs" + tag):
        y = [value(net, v) for v in y]
    if n in site.get("inner", {}):
        p, q = site["inner"][n]
        return pfa_parts(net, y, p, q, site, tag)
    if n == 5 and (site.get("winograd" + tag) or plain and site.get("winograd_plain" + tag)):
        return winograd5(net, y, site.get("other_first" + ("_plain" if plain else "") + tag, ()))
    if n in (8, 16):
        return pow2_parts(net, y, site)
    if n in CT:
        p, q = CT[n]
        z, parts = ct_stage(net, y, p, q, site, tag)
        for k, v in block_parts(net, z, site, tag + "z").items():
            parts[p * k] = v
        return parts
    if n == 7 and plain and site.get("rader7" + tag):
        return rader7(net, y)
    if n in (3, 5, 7, 11):
        return direct_block(net, y, site, tag)
    if n in RADER:
        # the root of a factor n of N is its multiplier N/n mod n; a block
        # whose parts are outputs as they stand may form i Q itself; with
        # inner_forward a block carries its values as forward in both
        # directions
        return c2c_block_forms.form("rader_block")(net, y, RADER[n], (net.n // n) % n, site, i_form=plain,
                                                   forward=True if site.get("inner_forward") else None)
    return transform_parts(net, y, site, tag)


def _swap_first(net, y, at, parts, total, site, tag):
    """A second stage of length 3, 5 or 9 over a part without sine: the
    pairs whose sine term is one difference (or two) times constants are
    stored from the lane-swapped differences and the (-c, c) pairs."""
    n = len(y)
    if n == 3:
        block3_codelet(net, y, at=[at(k) for k in range(3)])
    elif n == 5:
        block5_codelet(net, y, at=[at(k) for k in range(5)])
    else:
        p, q = CT.get(n, (3, 3))
        z, inner = ct_stage(net, y, p, q, site, tag)
        _swap_first(net, z, lambda k: at(p * k), parts, total, site, tag + "z")
        for k, (c, s) in inner.items():
            _put(parts, total, at(k), c, s)


def _k(name):
    return 1, ("v", "rader7_" + name)


def rader7(net, c):
    """The 7-point block by Rader's method (generator 3) on c_0 .. c_6, as
    parts: the inner length 6 as 3 x 2 over the classes (c_1; c_4, c_2) and
    (c_6; c_3, c_5), the kernel's transform and the factors of the two
    inverse 3-point transforms folded into the constants k1 .. k9."""
    half, h3 = coef("cos", 1, 3), coef("sin", 1, 3)
    mh = (-1, half[1])
    sig, dl = [], []
    for t0, t1, t2 in ((c[1], c[4], c[2]), (c[6], c[3], c[5])):
        t = net.add(t1, t2)
        sig.append(net.add(t0, t))
        dl.append(net.madd(t0, t, mh))
    # epsilon_r = (sqrt(3)/2) (t1 - t2) of class r: -epsilon_1 formed, -epsilon_0
    # fused into -I_2 = -(epsilon_0 + epsilon_1) and I_1 = epsilon_1 - epsilon_0
    d0 = net.sub(c[2], c[4])
    me1 = net.mul(net.sub(c[5], c[3]), h3)
    r0, r3 = net.add(sig[0], sig[1]), net.sub(sig[0], sig[1])
    r2, r1 = net.add(dl[0], dl[1]), net.sub(dl[0], dl[1])
    mi2, i1 = net.madd(me1, d0, h3), net.madd(-me1, d0, h3)
    e0 = net.madd(c[0], r0, (-1, ("v", Fraction(1, 6))))
    alpha = net.chain(None, [(r2, _k("k4")), (mi2, _k("k2"))])
    beta = net.chain(None, [(r2, _k("k5")), (mi2, (-1, _k("k3")[1]))])
    h = net.madd(e0, alpha, (1, half[1]))
    f3 = net.mul(r3, _k("k1"))
    gamma = net.chain(None, [(r1, _k("k8")), (i1, (-1, _k("k6")[1]))])
    eta = net.chain(None, [(r1, _k("k9")), (i1, _k("k7"))])
    f = net.madd(f3, gamma, mh)
    return {0: net.add(c[0], r0), 1: (net.add(h, beta), net.add(f, eta)),
            2: (net.sub(e0, alpha), net.madd(gamma, r3, _k("k1"))), 3: (net.sub(h, beta), net.sub(eta, f))}


def pfa_codelet(net, x, n1, n2, site):
    """The whole prime-factor codelet of length n1 n2 on the inputs x; a
    build may run the factors in the other order (site factors)."""
    n1, n2 = site.get("factors", (n1, n2))
    return pfa_parts(net, x, n1, n2, site, "", swap_first=True)


def pfa_parts(net, x, n1, n2, site, tag, swap_first=False):
    """The parts of the prime-factor transform of x (length n1 n2); with
    swap_first the pairs of a length-3 second stage without sine part are
    stored at once."""
    n = n1 * n2
    at = _crt(n1, n2)
    # a column's first-stage block may take choices of its own (column_sites)
    own = site.get("column_sites" + tag, {})
    cols = [block_parts(net, [x[(n2 * j + n1 * q) % n] for j in range(n1)], dict(site, **own.get(q, {})), tag + "1")
            for q in range(n2)]
    parts = {}
    for k1 in range(n1 // 2 + 1):
        plain = k1 == 0 or 2 * k1 == n1  # no sine part
        a = [c[k1] if plain else c[k1][0] for c in cols]
        if plain and swap_first and n2 in (3, 5, 9, 25, 27):
            _swap_first(net, [value(net, v) for v in a], lambda k2: at(k1, k2), parts, n, site, tag + "a")
            continue
        pa = block_parts(net, a, site, tag + "a", plain)
        pb = None if plain else block_parts(net, [c[k1][1] for c in cols], site, tag + "b")
        for k2 in range(n2 // 2 + 1):
            edge = k2 == 0 or 2 * k2 == n2
            k = at(k1, k2)
            if plain:
                if edge:
                    parts[k] = value(net, pa[k2])
                elif isinstance(pa[k2], WithI):
                    parts[k if 2 * k < n else n - k] = pa[k2] if 2 * k < n else pa[k2].mirrored()
                else:
                    _put(parts, n, k, value(net, pa[k2][0]), value(net, pa[k2][1]))
                continue
            if edge:
                _put(parts, n, k, value(net, pa[k2]), value(net, pb[k2]))
                continue
            (ca, sa), (cb, sb) = pa[k2], pb[k2]
            _put(parts, n, k, *_pair_rule(net, ca, sa, cb, sb, 1))
            _put(parts, n, at(k1, n2 - k2), *_pair_rule(net, ca, sa, cb, sb, -1))
    return parts
