"""Rader's method on a Net: a transform of prime length p as a cyclic
correlation of length M = p - 1 over the powers of a generator g, in the
real-coefficient flow of c2c_blocks.py.

The block takes y_0 .. y_(p-1) in the index order a_q = y[g^q mod p] and
delivers {0: D, k: (P_k, Q_k)}: the cosine and sine parts of the inner
transform of a (R_t, I_t, t = 0 .. M/2), the products by the kernel
transforms, and the two inverse halves of length M/2, the even t giving
the cosine parts and the odd t the sine parts of k_r = m g^r mod p.  The
networks of the inner transform and of the halves are per length (13 to
19 below, 23 to 43 in c2c_rader_halves.py); what every length shares is
here.  A half may deliver a sine part as ("i", i Q), formed with the
multiplication by i of its output pair.

The kernel constants K_t/(M/2) are stored as data (c2c_rader_lengths.py),
since the codelets' bits rest on the doubles as stored; each is checked
against its formula before it is used (c2c_rader_kernel.py).
"""
import functools
from fractions import Fraction

import c2c_block_forms
from c2c_blocks import ZERO, Prod, WithI, _put, assemble, coef, plus, rotate, value
from c2c_rader_halves import (_nine_half, _psum, halves23, halves29, halves31, halves37, halves41, halves43, halves47, halves61,
                              pfa_inner)
from c2c_rader_halves import halves59
from c2c_rader_nested13 import halves53
from c2c_rader_kernel import kernel, key


def order(p, g):
    """The Rader index order: g^q mod p for q = 0 .. p - 2."""
    return [pow(g, q, p) for q in range(p - 1)]


def products(net, p, m, rt, it, row, sine_sign, odd_other=False):
    """The pairs G_t = U_t + i V_t = (K_t/(M/2)) (R_t + i I_t), 0 < t < M/2,
    each U_t and V_t one product formed and one fused; the sine-half
    products (odd t) enter with sine_sign.  For the t of row["s3v"] the pair
    is (U_t, (sqrt(3)/2) V_t).  With odd_other the difference of each odd t
    starts from its other product."""
    g = {}
    for t, (re, im) in row["kernel"][m].items():
        sg = sine_sign if t % 2 and row.get("signed_constants") else 1
        cr = (sg if re > 0 else -sg, key(p, m, "re%d" % t))
        ci = (sg if im > 0 else -sg, key(p, m, "im%d" % t))
        tu = [(rt[t], cr), (it[t], (-ci[0], ci[1]))]
        if t in row.get("s3v", ()):
            # (sqrt(3)/2) V_t straight from the constants so multiplied
            cr, ci = (cr[0], key(p, m, "s3re%d" % t)), (ci[0], key(p, m, "s3im%d" % t))
        tv = [(rt[t], ci), (it[t], cr)]
        u, v = (net.chain(None, ts, other=odd_other and t % 2 and _difference(ts)) for ts in (tu, tv))
        g[t] = (-u, -v) if t % 2 and sine_sign < 0 and sg > 0 else (u, v)
    return g


def _difference(terms):
    """Whether the sum of the two products (a, c) has terms of either sign."""
    return len({t[0].s * t[1][0] > 0 for t in terms}) == 2


def inner12(net, a, site=None):
    """The length-12 inner transform as 3 x 4: four 3-point blocks on the
    residue classes q mod 4 (first member the q divisible by 3), then the
    4-point stage combining the classes (0, 2) and (1, 3) first.  The sine
    products of the classes 1 and 2 are formed, those of 0 and 3 fused."""
    half, h3 = coef("cos", 1, 3), coef("sin", 1, 3)
    sig, dl, eps = [], [], []
    for r in range(4):
        q0 = next(q for q in range(r, 12, 4) if q % 3 == 0)
        z0, z1, z2 = a[q0], a[(q0 + 4) % 12], a[(q0 + 8) % 12]
        t = net.add(z1, z2)
        sig.append(net.add(z0, t))
        dl.append(net.madd(z0, t, (-1, half[1])))
        d = net.sub(z1, z2)
        eps.append(net.mul(d, h3) if r in (1, 2) else Prod(d, h3))
    s02, s13 = net.add(sig[0], sig[2]), net.add(sig[1], sig[3])
    R, I = {0: net.add(s02, s13), 6: net.sub(s02, s13), 3: net.sub(sig[0], sig[2])}, {3: net.sub(sig[1], sig[3])}
    dp02, dp13 = net.add(dl[0], dl[2]), net.add(dl[1], dl[3])
    R[4], R[2] = net.add(dp02, dp13), net.sub(dp02, dp13)
    ep02, ep13 = plus(net, eps[2], eps[0]), plus(net, eps[1], eps[3])
    I[4], I[2] = net.add(ep02, ep13), net.sub(ep13, ep02)
    dm02, em13 = net.sub(dl[0], dl[2]), plus(net, eps[1], eps[3], -1)
    R[1], R[5] = net.add(dm02, em13), net.sub(dm02, em13)
    dm31, em02 = net.sub(dl[3], dl[1]), plus(net, -eps[2], eps[0])
    I[1], I[5] = net.add(dm31, em02), net.sub(dm31, em02)
    return R, I


def halves13(net, e0, r6, g, p, m, fsign, site=None):
    """The two 6-point halves (2 x 3) of the 13-point block: the parts at the
    positions r = 0 .. 5, cosine [P] and sine [Q]."""
    half, h3 = coef("cos", 1, 3), coef("sin", 1, 3)
    mh = (-1, half[1])
    mid = key(p, 0, "mid")
    ep, em = net.madd(e0, r6, (fsign, mid)), net.madd(e0, r6, (-fsign, mid))
    (u2, v2), (u4, v4) = g[2], g[4]
    hu, du, dv, sv = net.add(u2, u4), net.sub(u4, u2), net.sub(v4, v2), net.add(v2, v4)
    b1, b2 = net.madd(ep, hu, mh), net.madd(em, du, mh)
    P = {0: net.add(ep, hu), 2: net.madd(b1, dv, h3), 4: net.madd(b1, dv, (-1, h3[1])),
         3: net.add(em, du), 1: net.madd(b2, sv, (-1, h3[1])), 5: net.madd(b2, sv, h3)}
    (u1, v1), (u3, v3), (u5, v5) = g[1], g[3], g[5]
    su = net.add(u1, u5)
    w = net.madd(u3, su, mh)
    d15 = net.sub(v1, v5)
    lam, mu = net.sub(u5, u1), -net.add(v1, v5)
    h = _psum(net, (lam, h3), (mu, mh))
    f = net.madd(-v3, h, (1, half[1]))
    e = _psum(net, (lam, (1, key(p, 0, "h3half"))), (mu, (1, key(p, 0, "h3sq"))))
    Q = {0: net.add(u3, su), 2: net.madd(-w, d15, (-1, h3[1])), 4: net.madd(w, d15, (-1, h3[1])),
         1: -net.add(h, v3), 3: net.sub(e, f), 5: net.add(e, f)}
    return P, Q


def inner16(net, a, site=None):
    """The length-16 inner transform by radix-2 decimation in time in parts:
    level n over a_s, a_(s + 16/n), ..; the rotation of the odd half's pair
    of t serves n/2 - t too (its parts mirrored)."""
    def level(s, n):
        if n == 2:
            return {0: net.add(a[s], a[s + 8]), 1: net.sub(a[s], a[s + 8])}, {0: ZERO, 1: ZERO}
        (re, ie), (ro, io) = level(s, n // 2), level(s + 16 // n, n // 2)
        R, I = {0: net.add(re[0], ro[0]), n // 2: net.sub(re[0], ro[0])}, {0: ZERO, n // 2: ZERO}
        for t in range(1, n // 4 + 1):
            x, y = rotate(net, ro[t], io[t], Fraction(t, n))
            R[t], I[t] = net.add(re[t], x), net.add(ie[t], y)
            if 2 * t < n // 2:
                R[n // 2 - t], I[n // 2 - t] = net.sub(re[t], x), net.sub(y, ie[t])
        return R, I
    return level(0, 16)


def halves17(net, e0, r8, g, p, m, fsign, site=None, i_form=True):
    """The two 8-point halves (radix 2) of the 17-point block; the sine
    parts of odd r come as i Q, rotation and multiplication by i in one,
    or (i_form unset, where a later stage takes them) as plain values."""
    c, cc, ss = coef("cos", 1, 8), coef("cos", 1, 16), coef("sin", 1, 16)
    mid = key(p, 0, "mid")
    ep, em = net.madd(e0, r8, (fsign, mid)), net.madd(e0, r8, (-fsign, mid))
    (u2, v2), (u4, v4), (u6, v6) = g[2], g[4], g[6]
    hp, hm, wm, wp = net.add(u2, u6), net.sub(u2, u6), net.sub(v2, v6), net.add(v2, v6)
    cw = net.mul(wp, c)
    x1, x3 = net.madd(-cw, hm, c), net.madd(cw, hm, c)
    a0, a2, b1, b3 = net.add(ep, u4), net.sub(ep, u4), net.sub(em, v4), net.add(em, v4)
    P = {0: net.add(a0, hp), 4: net.sub(a0, hp), 2: net.sub(a2, wm), 6: net.add(a2, wm),
         1: net.add(b1, x1), 5: net.sub(b1, x1), 3: net.sub(b3, x3), 7: net.add(b3, x3)}
    (u1, v1), (u3, v3), (u5, v5), (u7, v7) = g[1], g[3], g[5], g[7]
    s1, s3, d1, d3 = net.add(u1, u7), net.add(u3, u5), net.sub(v1, v7), net.sub(v3, v5)
    du, sv, sv17, du35 = net.sub(u1, u7), net.add(v3, v5), net.add(v1, v7), net.sub(u3, u5)
    am, ap, bm, bp = net.sub(du, sv), net.add(du, sv), net.sub(sv17, du35), net.add(sv17, du35)
    cs = net.mul(net.add(d1, d3), c)
    d13 = net.sub(s1, s3)
    neg = lambda k: (-k[0], k[1])  # noqa: E731
    Q = {0: net.add(s1, s3), 4: net.sub(d3, d1), 2: net.madd(-cs, d13, c), 6: net.madd(-cs, d13, neg(c))}
    for r, (x, cx, z, cz) in {1: (am, cc, bm, neg(ss)), 5: (am, neg(ss), bm, neg(cc)),
                              3: (ap, ss, bp, neg(cc)), 7: (ap, neg(cc), bp, neg(ss))}.items():
        Q[r] = ("i", net.cmadd(net.cmul(x, cx), z, cz)) if i_form else _psum(net, (x, cx), (z, cz))
    return P, Q


def _nine(net, x):
    """The 9-point block with the root W^2 (W = exp(-2 pi i/9)), 3 x 3: the
    3-point blocks over inputs three apart, the class 2 rotated by W^2 and
    W^4, a 3-point block across; parts a(0 .. 4), b(1 .. 4)."""
    half, h3 = coef("cos", 1, 3), coef("sin", 1, 3)
    mh, nh3 = (-1, half[1]), (-1, h3[1])
    e, mm, d = [], [], []
    for r in range(3):
        t = net.add(x[r + 3], x[r + 6])
        e.append(net.add(x[r], t))
        mm.append(net.madd(x[r], t, mh))
        d.append(net.sub(x[r + 3], x[r + 6]))
    e12 = net.add(e[1], e[2])
    a = {0: net.add(e[0], e12), 3: net.madd(e[0], e12, mh)}
    b = {3: net.mul(net.sub(e[1], e[2]), h3)}
    # the sine parts (sqrt(3)/2) d_r are formed (rotated, or the addend of
    # the halving); h_0 + (h_1 + h_2) takes its product fused
    g, h = [mm[0]], [net.mul(d[0], h3)]
    for r in (1, 2):
        gr, hn = rotate(net, mm[r], -net.mul(d[r], h3), Fraction(2 * r, 9))
        g.append(gr)
        h.append(-hn)
    g12, h12 = net.add(g[1], g[2]), net.add(h[1], h[2])
    a[2], b[2] = net.add(g[0], g12), -net.madd(h12, d[0], h3)
    bg, dh = net.madd(g[0], g12, mh), net.sub(h[1], h[2])
    a[1], a[4] = net.madd(bg, dh, nh3), net.madd(bg, dh, h3)
    bh, dg = net.madd(h[0], h12, mh), net.sub(g[1], g[2])
    b[1], b[4] = net.madd(bh, dg, h3), net.madd(bh, dg, nh3)
    return a, b


def inner18(net, a, site=None):
    """The length-18 inner transform as 2 x 9: the butterflies of the pairs
    (a_(2b), a_(2b + 9)) first, then the 9-point block on the sums and on
    the differences; the Chinese-remainder map gives R_t, I_t."""
    cols = [(a[2 * b % 18], a[(2 * b + 9) % 18]) for b in range(9)]
    (au, bu), (av, bv) = _nine(net, [net.add(*c) for c in cols]), _nine(net, [net.sub(*c) for c in cols])
    R = {0: au[0], 2: au[2], 4: au[4], 6: au[3], 8: au[1], 9: av[0], 1: av[1], 3: av[3], 5: av[4], 7: av[2]}
    I = {2: bu[2], 4: bu[4], 6: -bu[3], 8: -bu[1], 1: bv[1], 3: bv[3], 5: -bv[4], 7: -bv[2]}
    return R, I


def halves19(net, e0, r9, g, p, m, fsign, site=None):
    """The two 9-point halves of the 19-point block; the pairs of t = 3 and 6
    come as (U_t, (sqrt(3)/2) V_t), F takes the sine half."""
    half, h3 = coef("cos", 1, 3), coef("sin", 1, 3)
    mh, ph = (-1, half[1]), (1, half[1])
    folded = {(fr, fn): key(p, 0, "s3%s%d_%d" % (fn, fr[0], fr[1])) for fr in ((1, 9), (2, 9), (1, 18))
              for fn in ("c", "s")}
    (u6, w6) = g[6]
    b6 = net.madd(e0, u6, mh)
    x0 = {0: net.add(e0, u6), 1: net.sub(b6, w6), 2: net.add(b6, w6)}
    conj = lambda t: (g[t][0], -g[t][1])  # noqa: E731
    P = _nine_half(net, x0, g[2], g[8], conj(4), {1: (1, 9), 2: (2, 9)}, folded, False)
    f = net.mul(r9, (fsign, key(p, 0, "mid")))
    (u3, w3) = g[3]
    n3 = net.madd(-f, u3, ph)
    # F formed for the halving, fused into F + U_3
    y0 = {0: net.madd(u3, r9, (fsign, key(p, 0, "mid"))), 1: net.sub(n3, w3), 2: -net.add(n3, w3)}
    Q = _nine_half(net, y0, g[1], g[7], conj(5), {1: (1, 18), 2: (1, 9)}, folded, True)
    return P, Q


NETWORKS = {13: (inner12, halves13), 17: (inner16, halves17), 19: (inner18, halves19),
            23: (pfa_inner(2, 11), halves23), 29: (pfa_inner(4, 7), halves29), 31: (pfa_inner(15, 2), halves31),
            37: (pfa_inner(4, 9), halves37), 41: (pfa_inner(5, 8), halves41), 43: (pfa_inner(14, 3), halves43),
            47: (pfa_inner(23, 2), halves47), 59: (pfa_inner(29, 2), halves59),
            61: (pfa_inner(12, 5), halves61)}
NETWORKS[53] = (pfa_inner(13, 4), halves53)
# the halves of the primes whose sine half may form i Q, with plain sine parts
PLAIN_Q_HALVES = {17: functools.partial(halves17, i_form=False)}


@c2c_block_forms.provide
def rader_parts(net, y, row, m=1, site=None, i_form=True, forward=None, odd_from_forward=None):
    """The Rader block on y (length p, multiplier m) as parts of the
    outputs k_r = m g^r mod p, their pairs (k, p - k) kept by k < p/2, and
    apart the pairs {k_r: (P, i Q)} whose i Q the block has formed (none
    where i_form is unset).  The parts are those of either direction; the
    block carries its values as the codelet's direction does, or as forward
    says (a block whose parts a larger transform takes).  With
    odd_from_forward (a collection) the odd path, the sine-half products and
    the sine half, is carried as forward, so that each of its operations is
    forward's, except that where the collection holds "odd products" the
    difference of each odd product starts from its other product (the sine
    half reads its own choices from the site)."""
    forward = net.forward if forward is None else forward
    odd_forward = forward or odd_from_forward is not None
    p = len(y)
    M = p - 1
    inner, halves = NETWORKS[p]
    a = [y[j] for j in order(p, row["g"])]
    R, I = inner(net, a, site or {})
    y0 = value(net, y[0])
    parts = {0: net.add(y0, R[0])}
    e0 = net.madd(y0, R[0], (-1, key(p, 0, "inv")))
    # the sine half forward: every sine-kernel product with the other sign,
    # the half then yields -Q
    sine_sign = -1 if odd_forward else 1
    g = products(net, p, m, R, I, row, sine_sign, "odd products" in (odd_from_forward or ()))
    k = kernel(p, row["g"], m)
    fsign = 1 if k[M // 2].real > 0 else -1
    if (M // 2) % 2:  # F takes the sine half
        fsign *= sine_sign
    if not i_form:
        halves = PLAIN_Q_HALVES.get(p, halves)
    P, Q = halves(net, e0, R[M // 2], g, p, m, fsign, site or {})
    with_i = {}
    for r in range(M // 2):
        k, q = m * pow(row["g"], r, p) % p, Q[r]
        if isinstance(q, tuple):
            q = q[1]
            with_i[k] = (P[r], -q if odd_forward else q)
        else:
            _put(parts, p, k, P[r], -q if odd_forward else q)
    return parts, with_i


@c2c_block_forms.provide
def rader_block(net, y, row, m=1, site=None, i_form=True, forward=None, odd_from_forward=None):
    """The block's parts, a pair whose i Q the block formed as a WithI."""
    p = len(y)
    parts, with_i = rader_parts(net, y, row, m, site, i_form, forward, odd_from_forward)
    for k, (pk, iq) in with_i.items():
        w = WithI(pk, iq)
        parts[k if 2 * k < p else p - k] = w if 2 * k < p else w.mirrored()
    return parts


def rader_codelet(net, y, row, site=None):
    """The stand-alone prime codelet (m = 1): the block, then every output
    pair; i Q already formed by the block goes to its pair as it is.  A
    backward codelet may run forward's odd path (the site's odd_from_forward)."""
    odd = None if net.forward else (site or {}).get("odd_from_forward")
    assemble(net, rader_block(net, y, row, 1, site, odd_from_forward=odd))
