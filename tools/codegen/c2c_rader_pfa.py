"""The Rader networks built from prime-factor pieces (c2c_pfa.py): the inner
transform of length M as a prime-factor transform of the permuted inputs,
and the halves of length M/2 as inverse transforms in prime-factor form
whose blocks are direct odd-length blocks on pairs already formed.

A half is an inverse transform h(r) = h_0 + sum over u of (alpha_u
cos(2 pi r u/L) - beta_u sin(2 pi r u/L)): the formal sequence z_0 = h_0,
z_u = (alpha_u + i beta_u)/2, z_(L-u) its conjugate, whose i only pairs two
real-coefficient values.  A formal complex value is kept as its pair (A, B),
A + i B; the signs of every conjugate or (-1)^u factor are carried by the
values (c2c_net.Val), so they cost no operation.
"""
from c2c_blocks import Prod, coef, direct_block, direct_sums, plus, value
from c2c_pfa import pfa_parts
from c2c_rader_lengths import RADER_INNER


def key(p, m, name):
    """The constant table's key of a Rader constant."""
    return ("rader", p, m, name)


def pfa_inner(n1, n2):
    """The inner transform as the prime-factor transform n1 x n2 of the
    permuted inputs (the description's site): R_t and I_t, t = 0 .. M/2."""
    def inner(net, a, site):
        parts = pfa_parts(net, a, n1, n2, site, "")
        R, I = {}, {}
        for t, v in parts.items():
            if isinstance(v, tuple):
                R[t], I[t] = value(net, v[0]), value(net, v[1])
            else:
                R[t] = value(net, v)
        return R, I
    return inner


def inverse_block(net, first, alpha, beta, p, site=None):
    """The direct inverse block of odd length p on h_0 = first and the pairs
    (alpha_u, beta_u), u = 1 .. (p - 1)/2: {rho: h(rho)}, h(rho) = C - S and
    h(p - rho) = C + S from the block's cosine and sine sums."""
    parts = direct_sums(net, first, alpha, beta, p, site)
    out = {0: value(net, parts[0])}
    for k in range(1, (p - 1) // 2 + 1):
        c, s = parts[k]
        out[k], out[p - k] = plus(net, c, s, -1), plus(net, c, s)
    return out


def _sign(v, s):
    return v if s > 0 else -v


def halves29(net, e0, r14, g, p, m, fsign, site):
    """The two 14-point halves (2 x 7) of the 29-point block.  Cosine half:
    the product pairs of t and 14 - t added and subtracted, then a direct
    7-point block over the even r and one over the odd r.  Sine half: the
    even r = 2 rho likewise from U_7 and the pairs t = 7 +- 2v; the odd
    r = 2 rho + 1 from the same pairs turned by exp(2 pi i t/28) first,
    which makes -V_7 the first value and turns the pair (U_(7+2v) -
    U_(7-2v), V_(7+2v) + V_(7-2v)) by pi v/7.  The grouping of each block's
    sums is the description's (site keys c+, c-, s+, s-)."""
    mid = (fsign, key(p, 0, "mid"))

    ep, em = net.madd(e0, r14, mid), net.madd(e0, r14, (-mid[0], mid[1]))
    us = {u: (g[2 * u], g[14 - 2 * u]) for u in (1, 2, 3)}
    ev = inverse_block(net, ep, {u: net.add(a[0], b[0]) for u, (a, b) in us.items()},
                       {u: net.sub(a[1], b[1]) for u, (a, b) in us.items()}, 7, site.get("c+"))
    od = inverse_block(net, em, {u: _sign(net.sub(a[0], b[0]), (-1) ** u) for u, (a, b) in us.items()},
                       {u: _sign(net.add(a[1], b[1]), (-1) ** u) for u, (a, b) in us.items()}, 7, site.get("c-"))
    P = {}
    for rho in range(7):
        P[2 * rho] = ev[rho]
        P[(7 + 2 * rho) % 14] = od[rho]
    u7, v7 = g[7]
    vs = {v: (g[7 + 2 * v], g[7 - 2 * v]) for v in (1, 2, 3)}
    ev = inverse_block(net, u7, {v: net.add(a[0], b[0]) for v, (a, b) in vs.items()},
                       {v: net.sub(a[1], b[1]) for v, (a, b) in vs.items()}, 7, site.get("s+"))
    al, be = {}, {}
    for v, (a, b) in vs.items():
        x, y = net.sub(a[0], b[0]), net.add(a[1], b[1])
        c, s = coef("cos", v, 14), coef("sin", v, 14)
        al[v] = -net.chain(None, [(x, s), (y, c)])
        be[v] = net.chain(None, [(x, c), (y, (-s[0], s[1]))])
    od = inverse_block(net, -v7, al, be, 7, site.get("s-"))
    Q = {}
    for rho in range(7):
        Q[2 * rho] = _sign(ev[rho], (-1) ** rho)
        Q[2 * rho + 1] = _sign(od[rho], (-1) ** rho)
    return P, Q


def inverse15(net, first, pairs, tag):
    """The inverse 15-point transform (3 x 5) of h_0 = first and the pairs
    pairs[u] = (A_u, B_u), u = 1 .. 7 (B_5 given as (sqrt(3)/2) B_5): the
    3-point blocks over the columns u = 3q, 3q + 5, 3q + 10, of which the
    columns 2 and 4 are formed and 3 and 1 are their conjugates, then the
    direct 5-point blocks across; {r: h(r)}."""
    half, h3 = coef("cos", 1, 3), coef("sin", 1, 3)
    mh = (-1, half[1])

    def z(u):
        u %= 15
        return pairs[u] if u <= 7 else (pairs[15 - u][0], -pairs[15 - u][1])

    a5, b5 = pairs[5]
    c0 = net.madd(value(net, first), a5, mh)
    col0 = {0: plus(net, a5, first), 1: net.sub(c0, b5), 2: net.add(c0, b5)}
    cols = {}
    for q in (2, 4):
        (a0, b0), (a1, b1), (a2, b2) = z(3 * q), z(3 * q + 5), z(3 * q + 10)
        sa, sb = net.add(a1, a2), net.add(b1, b2)
        ca, cb = net.madd(a0, sa, mh), net.madd(b0, sb, mh)
        da, db = Prod(net.sub(a1, a2), h3), Prod(net.sub(b1, b2), h3)
        cols[q] = {0: (net.add(a0, sa), net.add(b0, sb)),
                   1: (plus(net, ca, db, -1), plus(net, cb, da)),
                   2: (plus(net, ca, db), plus(net, cb, da, -1))}
    out = {}
    for k1 in range(3):
        (a4, b4), (a2, b2) = cols[4][k1], cols[2][k1]
        h = inverse_block(net, col0[k1], {1: a4, 2: a2}, {1: -b4, 2: b2}, 5)
        for k2, v in h.items():
            out[(10 * k1 + 6 * k2) % 15] = v
    return out


def halves31(net, e0, r15, g, p, m, fsign, site):
    """The two 15-point halves of the 31-point block: the cosine half over
    the even t (u = t/2), the sine half over the odd t = 15 + 2u (its F the
    first value, Q = (-1)^r h(r)); the pairs t = 10 and 5 come as
    (U_t, (sqrt(3)/2) V_t)."""
    def conj(t):
        return (g[t][0], -g[t][1])
    P = inverse15(net, e0, {u: g[2 * u] if 2 * u < 15 else conj(30 - 2 * u) for u in range(1, 8)}, "c")
    # F formed for the halving, fused into F + U_5
    f = Prod(r15, (fsign, key(p, 0, "mid")))
    h = inverse15(net, f, {u: conj(15 - 2 * u) for u in range(1, 8)}, "s")
    Q = {r: _sign(v, (-1) ** r) for r, v in h.items()}
    return P, Q


def nested11(net, first, pairs, row, split_f=False):
    """The inverse 11-point transform of h_0 = first and the pairs
    (alpha_u, beta_u), u = 1 .. 5, by Rader's method (generator 2, the
    constants of row): the inner transform of length 10 as 2 x 5 on the
    sums alpha and the differences i beta its butterflies would form, the
    products (those of odd kappa i times real values, carried as the
    values), then the halves and the output pairs at once as the inverse
    transform of length 10 in prime-factor form: the 2-point step over kappa
    and kappa + 5, then a direct 5-point block on either vector; {r: h(r)}."""
    p, m = 11, 1
    us = [1, 4, 5, 2, 3]  # the columns z(4^q), z(11 - 4^q); the fourth is (z_9, z_2)
    sums = direct_block(net, [pairs[u][0] for u in us])
    dv = [_sign(pairs[u][1], -1 if q == 3 else 1) for q, u in enumerate(us)]
    diffs = direct_block(net, dv)
    R, I = {0: value(net, sums[0]), 5: value(net, diffs[0])}, {}
    for k2 in (1, 2):
        for part, k1 in ((sums, 0), (diffs, 1)):
            _put_ri(R, I, (5 * k1 + 6 * k2) % 10, part[k2], 10)
    h0 = value(net, first)
    out = {0: net.add(h0, R[0])}
    e0 = net.madd(h0, R[0], (-1, key(p, 0, "inv")))
    g = {}
    for t, (re, im) in row["kernel"][m].items():
        cr = (1 if re > 0 else -1, key(p, m, "re%d" % t))
        ci = (1 if im > 0 else -1, key(p, m, "im%d" % t))
        u = net.chain(None, [(R[t], cr), (I[t], (-ci[0], ci[1]))])
        v = net.chain(None, [(R[t], ci), (I[t], cr)])
        # the odd kappa: i u, i v, whose product with the half's i is -u, -v
        g[t] = (-u, -v) if t % 2 else (u, v)
    mid = (1, key(p, 0, "mid"))
    if split_f:
        # F' = (sqrt(11)/10) R'_5 not even formed: its two terms fused in turn
        # (the pair sums of the block, formed again, are its own nodes)
        t = net.add(net.add(dv[1], dv[4]), net.add(dv[2], dv[3]))
        s0 = net.madd(net.madd(e0, dv[0], (-1, mid[1])), t, (-1, mid[1]))
        d0 = net.madd(net.madd(e0, dv[0], mid), t, mid)
    else:
        s0, d0 = net.madd(e0, R[5], (-1, mid[1])), net.madd(e0, R[5], mid)
    (x1, y1), (x2, y2), (x3, y3), (x4, y4) = g[1], g[2], g[3], g[4]
    ev = inverse_block(net, s0, {1: net.add(x2, x3), 2: net.add(x4, x1)}, {1: net.sub(y2, y3), 2: net.sub(y4, y1)}, 5)
    od = inverse_block(net, d0, {1: net.sub(x2, x3), 2: net.sub(x4, x1)}, {1: net.add(y2, y3), 2: net.add(y4, y1)}, 5)
    for s2 in range(5):
        out[pow(2, 6 * s2 % 10, p)] = ev[s2]
        out[pow(2, (5 + 6 * s2) % 10, p)] = od[s2]
    return out


def _put_ri(R, I, t, part, n):
    c, s = part
    if 2 * t > n:
        R[n - t], I[n - t] = c, -s
    else:
        R[t], I[t] = c, s


def halves23(net, e0, r11, g, p, m, fsign, site):
    """The two 11-point halves of the 23-point block, each by the nested
    11-point Rader transform: the cosine half on E_0 and the pairs
    (U_(2u), V_(2u)), the sine half on F and (U_(11-2u), -V_(11-2u)) with
    Q = (-1)^r h(r)."""
    inner = RADER_INNER[11]
    split = site.get("split_f", False)
    P = nested11(net, e0, {u: g[2 * u] for u in range(1, 6)}, inner, split)
    f = net.mul(r11, (fsign, key(p, 0, "mid")))
    h = nested11(net, f, {u: (g[11 - 2 * u][0], -g[11 - 2 * u][1]) for u in range(1, 6)}, inner, split)
    return P, {r: _sign(v, (-1) ** r) for r, v in h.items()}
