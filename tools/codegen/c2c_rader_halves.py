"""The networks of the Rader lengths 23 to 43 (c2c_rader.py): the inner
transform of length M as a prime-factor transform of the permuted inputs,
and the halves of length M/2 as inverse transforms, in prime-factor or
Cooley-Tukey form, whose blocks are direct blocks on pairs already formed;
with the 9-point half that 19 and 37 share.

A half is an inverse transform h(r) = h_0 + sum over u of (alpha_u
cos(2 pi r u/L) - beta_u sin(2 pi r u/L)): the formal sequence z_0 = h_0,
z_u = (alpha_u + i beta_u)/2, z_(L-u) its conjugate, whose i only pairs two
real-coefficient values.  A formal complex value is kept as its pair (A, B),
A + i B; the signs of every conjugate or (-1)^u factor are carried by the
values (c2c_net.Val), so they cost no operation.
"""
from fractions import Fraction

from c2c_blocks import Prod, coef, direct_block, direct_sums, plus, rotate, transform_parts, value, winograd5
from c2c_pfa import _crt, pfa_parts
from c2c_rader_kernel import kernel, key
from c2c_rader_lengths import RADER, RADER_INNER
from radix_forms import radix4_parts


def _psum(net, first, second):
    """c a + d b with the product of the first term formed and the second
    fused, whatever the carried signs (so that both directions round alike)."""
    return net.madd(net.mul(*first), *second)


def _nine_half(net, x0, g0, g1, g2c, turns, folded, sine):
    """A 9-point half as 3 x 3: the first class x0 (three values by r1), the
    class T(r1) = G_1 + G_2 w3^r1 + conj(G_3) w3^(2 r1) (w3 = exp(2 pi i/3)),
    rotated by the turns of r1 = 1, 2, and the combination; the cosine half
    takes Re(W w3^r2), the sine half (sine set) (-1)^r2 Y + Re(W exp(i pi r2/3))."""
    half, h3 = coef("cos", 1, 3), coef("sin", 1, 3)
    mh, ph, nh3 = (-1, half[1]), (1, half[1]), (-1, h3[1])
    (u1, v1), (u2, v2), (u3, v3) = g0, g1, g2c
    su, sv = net.add(u2, u3), net.add(v2, v3)
    du, dv = net.sub(u2, u3), net.sub(v2, v3)
    re0, im0 = net.add(u1, su), net.add(v1, sv)
    bre, bim = net.madd(u1, su, mh), net.madd(v1, sv, mh)
    t = {1: (net.madd(bre, dv, nh3), net.madd(bim, du, h3)), 2: (net.madd(bre, dv, h3), net.madd(bim, du, nh3))}
    out = {}
    for r1 in range(3):
        if r1 == 0:
            rw, iw = re0, Prod(im0, h3)
        else:
            tre, tim = t[r1]
            c, s = coef("cos", *turns[r1]), coef("sin", *turns[r1])
            rw = _psum(net, (tre, c), (tim, (-s[0], s[1])))
            iw = _psum(net, (tre, (s[0], folded[(turns[r1], "s")])), (tim, (c[0], folded[(turns[r1], "c")])))
        x = x0[r1]
        out[r1] = net.add(x, rw)
        if sine:
            nn = net.madd(-x, rw, ph)
            out[r1 + 3], out[r1 + 6] = plus(net, nn, iw, -1), plus(net, -nn, iw, -1)
        else:
            bb = net.madd(x, rw, mh)
            out[r1 + 3], out[r1 + 6] = plus(net, bb, iw, -1), plus(net, bb, iw)
    return out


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


def _halves_2x(net, e0, rh, g, p, fsign, q, block, fold=(), split_f=False):
    """The two halves of length 2q (q odd) of a block with M = 4q in the form
    2 x q.  Cosine half: the product pairs of t and 2q - t added and
    subtracted (E_0 +- F from E_0), then an inverse block of length q over
    the even r and one over the odd r.  Sine half: the even r = 2 rho
    likewise from U_q and the pairs t = q +- 2v; the odd r = 2 rho + 1 from
    the same pairs turned by exp(2 pi i t/4q) first, which makes -V_q the
    first value and turns the pair (U_(q+2v) - U_(q-2v), V_(q+2v) +
    V_(q-2v)) by pi v/q.  block(name, first, alpha, beta) is the inverse
    block of length q (names c+, c-, s+, s-); for the v of fold the odd
    sine block takes (sqrt(3)/2) beta_v, its constants so multiplied.  With
    split_f the sum R_(M/2) = y_0 + (a_1 + a_2) of the inner transform's last
    5-point block is not formed: E_0 +- F takes c a_2, then c (y_0 + a_1)."""
    mid = (fsign, key(p, 0, "mid"))
    neg = (-mid[0], mid[1])
    if split_f:
        y0, t = net.operands(rh)
        a1, a2 = net.operands(t)
        rest = net.add(y0, a1)
        ep, em = net.madd(net.madd(e0, a2, mid), rest, mid), net.madd(net.madd(e0, a2, neg), rest, neg)
    else:
        ep, em = net.madd(e0, rh, mid), net.madd(e0, rh, neg)
    P = cosine_2x(net, ep, em, g, q, block)
    n = (q - 1) // 2
    uq, vq = g[q]
    vs = {v: (g[q + 2 * v], g[q - 2 * v]) for v in range(1, n + 1)}
    ev = block("s+", uq, {v: net.add(a[0], b[0]) for v, (a, b) in vs.items()},
               {v: net.sub(a[1], b[1]) for v, (a, b) in vs.items()})
    al, be = {}, {}
    for v, (a, b) in vs.items():
        x, y = net.sub(a[0], b[0]), net.add(a[1], b[1])
        c, s = coef("cos", v, 2 * q), coef("sin", v, 2 * q)
        al[v] = -net.chain(None, [(x, s), (y, c)])
        if v in fold:
            c, s = (c[0], key(p, 0, "h3half")), (s[0], key(p, 0, "h3sq"))
        be[v] = net.chain(None, [(x, c), (y, (-s[0], s[1]))])
    od = block("s-", -vq, al, be)
    Q = {}
    for rho in range(q):
        Q[2 * rho] = _sign(ev[rho], (-1) ** rho)
        Q[2 * rho + 1] = _sign(od[rho], (-1) ** rho)
    return P, Q


def cosine_2x(net, ep, em, g, q, block):
    """The cosine half of length 2q (q odd) in the form 2 x q: the product
    pairs of t and 2q - t added and subtracted, an inverse block of length q
    (block(name, first, alpha, beta), names c+ and c-) on E_0 + F and the
    sums for the even r, one on E_0 - F and the alternating differences for
    the odd r."""
    n = (q - 1) // 2
    us = {u: (g[2 * u], g[2 * q - 2 * u]) for u in range(1, n + 1)}
    ev = block("c+", ep, {u: net.add(a[0], b[0]) for u, (a, b) in us.items()},
               {u: net.sub(a[1], b[1]) for u, (a, b) in us.items()})
    od = block("c-", em, {u: _sign(net.sub(a[0], b[0]), (-1) ** u) for u, (a, b) in us.items()},
               {u: _sign(net.add(a[1], b[1]), (-1) ** u) for u, (a, b) in us.items()})
    P = {}
    for rho in range(q):
        P[2 * rho] = ev[rho]
        P[(q + 2 * rho) % (2 * q)] = od[rho]
    return P


def halves29(net, e0, r14, g, p, m, fsign, site):
    """The two 14-point halves (2 x 7) of the 29-point block, their 7-point
    blocks direct, the grouping of their sums the description's (site keys
    c+, c-, s+, s-)."""
    return _halves_2x(net, e0, r14, g, p, fsign, 7,
                      lambda name, first, al, be: inverse_block(net, first, al, be, 7, site.get(name)))


def halves61(net, e0, r30, g, p, m, fsign, site):
    """The two 30-point halves (2 x 15) of the 61-point block, their 15-point
    blocks 3 x 5 in prime-factor form; the pair v = 5 of the odd sine block,
    turned by 60 degrees, enters its 3-point block's sine part with
    sqrt(3)/2 folded into the turn; the fused build forms no F (split_f)."""
    return _halves_2x(net, e0, r30, g, p, fsign, 15,
                      lambda name, first, al, be: inverse_pfa(net, first, {u: (al[u], be[u]) for u in al}, 3, 5,
                                                              (2, 4), name == "s-"), fold={5},
                      split_f=site.get("split_f", False))


def inverse_pfa(net, first, pairs, n1, n2, formed, folded=False):
    """The inverse transform of length L = n1 n2 (odd, coprime) of h_0 =
    first and the pairs pairs[u] = (A_u, B_u), 0 < u < L/2, in prime-factor
    form: blocks of n1 over the columns u = n2 j + n1 q first, of which
    column 0 is real, the columns q of formed are formed and the others are
    their conjugates (column n2 - q); then inverse direct blocks of n2
    across.  With folded (n1 = 3), B_(n2) comes as (sqrt(3)/2) B_(n2).
    {r: h(r)}."""
    L = n1 * n2
    half = coef("cos", 1, 3)

    def z(u):
        u %= L
        return pairs[u] if 2 * u < L else (pairs[L - u][0], -pairs[L - u][1])

    if folded:
        a, b = pairs[n2]
        c0 = net.madd(value(net, first), a, (-1, half[1]))
        col0 = {0: plus(net, a, first), 1: net.sub(c0, b), 2: net.add(c0, b)}
    else:
        m = (n1 - 1) // 2
        col0 = inverse_block(net, first, {j: z(n2 * j)[0] for j in range(1, m + 1)},
                             {j: z(n2 * j)[1] for j in range(1, m + 1)}, n1)
    cols = {}
    for q in formed:
        cols[q] = _formed_block(net, [z(n2 * j + n1 * q) for j in range(n1)])
    out = {}
    at = _crt(n1, n2)
    for k1 in range(n1):
        al, be = {}, {}
        for q in range(1, (n2 - 1) // 2 + 1):
            a, b = cols[q][k1] if q in cols else cols[n2 - q][k1]
            al[q], be[q] = a, b if q in cols else -b
        for k2, v in inverse_block(net, col0[k1], al, be, n2).items():
            out[at(k1, k2)] = v
    return out


def halves31(net, e0, r15, g, p, m, fsign, site):
    """The two 15-point halves of the 31-point block: the cosine half over
    the even t (u = t/2), the sine half over the odd t = 15 + 2u (its F the
    first value, Q = (-1)^r h(r)); the pairs t = 10 and 5 come as
    (U_t, (sqrt(3)/2) V_t)."""
    def conj(t):
        return (g[t][0], -g[t][1])
    P = inverse_pfa(net, e0, {u: g[2 * u] for u in range(1, 8)}, 3, 5, (2, 4), True)
    # F formed for the halving, fused into F + U_5
    f = Prod(r15, (fsign, key(p, 0, "mid")))
    h = inverse_pfa(net, f, {u: conj(15 - 2 * u) for u in range(1, 8)}, 3, 5, (2, 4), True)
    Q = {r: _sign(v, (-1) ** r) for r, v in h.items()}
    return P, Q


def nested11(net, first, pairs, row, split_f=False, m=1):
    """The inverse 11-point transform of h_0 = first and the pairs
    (alpha_u, beta_u), u = 1 .. 5, by Rader's method (generator 2, the
    constants of row for the multiplier m, whose r-th result is h(m 2^r)):
    the inner transform of length 10 as 2 x 5 on the
    sums alpha and the differences i beta its butterflies would form, the
    products (those of odd kappa i times real values, carried as the
    values), then the halves and the output pairs at once as the inverse
    transform of length 10 in prime-factor form: the 2-point step over kappa
    and kappa + 5, then a direct 5-point block on either vector; {r: h(r)}."""
    p = 11
    us = [1, 4, 5, 2, 3]  # the columns z(4^q), z(11 - 4^q); the fourth is (z_9, z_2)
    sums = direct_block(net, [pairs[u][0] for u in us])
    dv = [_sign(pairs[u][1], -1 if q == 3 else 1) for q, u in enumerate(us)]
    diffs = direct_block(net, dv)
    R, I = {0: value(net, sums[0]), 5: value(net, diffs[0])}, {}
    for k2 in (1, 2):
        for part, k1 in ((sums, 0), (diffs, 1)):
            _put_ri(R, I, (5 * k1 + 6 * k2) % 10, part[k2], 10)
    out, e0, g = _fold_products(net, first, R, I, row, p, m)
    # the odd kappa: i u, i v, whose product with the half's i is -u, -v
    g = {t: (-u, -v) if t % 2 else (u, v) for t, (u, v) in g.items()}
    mid = (1 if kernel(p, 2, m)[5].real > 0 else -1, key(p, 0, "mid"))
    neg = (-mid[0], mid[1])
    if split_f:
        # F' = (sqrt(11)/10) R'_5 not even formed: its two terms fused in turn
        # (the pair sums of the block, formed again, are its own nodes)
        t = net.add(net.add(dv[1], dv[4]), net.add(dv[2], dv[3]))
        s0 = net.madd(net.madd(e0, dv[0], neg), t, neg)
        d0 = net.madd(net.madd(e0, dv[0], mid), t, mid)
    else:
        s0, d0 = net.madd(e0, R[5], neg), net.madd(e0, R[5], mid)
    (x1, y1), (x2, y2), (x3, y3), (x4, y4) = g[1], g[2], g[3], g[4]
    ev = inverse_block(net, s0, {1: net.add(x2, x3), 2: net.add(x4, x1)}, {1: net.sub(y2, y3), 2: net.sub(y4, y1)}, 5)
    od = inverse_block(net, d0, {1: net.sub(x2, x3), 2: net.sub(x4, x1)}, {1: net.add(y2, y3), 2: net.add(y4, y1)}, 5)
    for s2 in range(5):
        out[m * pow(2, 6 * s2 % 10, p) % p] = ev[s2]
        out[m * pow(2, (5 + 6 * s2) % 10, p) % p] = od[s2]
    return out


def _fold_products(net, first, R, I, row, p, m, other=False):
    """A nested block's sum {0: h_0 + R_0}, its fold E_0 = h_0 - R_0/M and
    the pairs (u_t, v_t) = (K_t/(M/2)) (R_t + i I_t), each one product
    formed and one fused.  With other, every sum of two products (the pairs,
    and E_0 where h_0 is still a product) starts from the other product."""
    # a first value still pending as a product is fused into the sum
    out = {0: plus(net, R[0], first) if isinstance(first, Prod) else net.add(value(net, first), R[0])}
    fold = Prod(R[0], (-1, key(p, 0, "inv")))
    e0 = plus(net, fold, first) if other and isinstance(first, Prod) else plus(net, first, fold)
    g = {}
    for t, (re, im) in row["kernel"][m].items():
        cr = (1 if re > 0 else -1, key(p, m, "re%d" % t))
        ci = (1 if im > 0 else -1, key(p, m, "im%d" % t))
        g[t] = (net.chain(None, [(R[t], cr), (I[t], (-ci[0], ci[1]))], other),
                net.chain(None, [(R[t], ci), (I[t], cr)], other))
    return out, e0, g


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


def _formed_block(net, e):
    """The inverse direct block over formal complex values e_j = (A_j, B_j):
    the blocks of the A and of the B values and the pair rule; {k: (A, B)}."""
    n = len(e)
    pa, pb = direct_block(net, [v[0] for v in e]), direct_block(net, [v[1] for v in e])
    col = {0: (value(net, pa[0]), value(net, pb[0]))}
    for k in range(1, (n - 1) // 2 + 1):
        (ca, sa), (cb, sb) = pa[k], pb[k]
        col[k] = (plus(net, ca, sb, -1), plus(net, cb, sa))
        col[n - k] = (plus(net, ca, sb), plus(net, cb, sa, -1))
    return col


def halves43(net, e0, r21, g, p, m, fsign, site):
    """The two 21-point halves of the 43-point block.  Cosine half: 7 x 3 in
    prime-factor form (7-point blocks first) over the even t.  Sine half: a
    Cooley-Tukey network over the odd t = t0 + 14 k1, r = rho + 3 s:
    3-point blocks over the groups {t0, t0 + 14, t0 + 28}, the groups
    t0 = 1, 3, 5 turned by exp(2 pi i rho t0/42), the group of F and the pair
    7 turned within its block (its values real, (sqrt(3)/2) V_7 folded), then
    direct 7-point blocks over t0 = 7, 9, .., 5 (9, 11, 13 the conjugates of
    5, 3, 1), Q = (-1)^s h(s)."""
    P = inverse_pfa(net, e0, {u: g[2 * u] for u in range(1, 11)}, 7, 3, (1,))

    def h(t):  # G_t as (A, B), the odd t above 21 as the conjugate partner
        return g[t] if t < 21 else (g[42 - t][0], -g[42 - t][1])

    turned = {}
    for t0 in (1, 3, 5):
        col = _formed_block(net, [h(t0), h(t0 + 14), h(t0 + 28)])
        turned[t0] = {0: col[0]}
        for rho in (1, 2):
            turned[t0][rho] = rotate(net, col[rho][0], col[rho][1], Fraction(rho * t0, 42))
    half, h3 = coef("cos", 1, 3), coef("sin", 1, 3)
    u7, w7 = g[7]
    f = Prod(r21, (fsign, key(p, 0, "mid")))
    n7 = net.madd(value(net, f), u7, (-1, half[1]))
    # F formed for the halving, fused into F + U_7
    x0 = {0: plus(net, u7, f), 1: -net.add(n7, w7), 2: net.sub(n7, w7)}
    Q = {}
    for rho in range(3):
        xs = {j: turned[t0][rho] for j, t0 in ((1, 5), (2, 3), (3, 1))}
        out = inverse_block(net, x0[rho], {j: v[0] for j, v in xs.items()}, {j: -v[1] for j, v in xs.items()}, 7)
        for s_, v in out.items():
            Q[rho + 3 * s_] = _sign(v, (-1) ** s_)
    return P, Q


def _winograd_block(net, e):
    """The inverse 5-point block in Winograd's form over formal complex
    values e_j = (A_j, B_j); {k: (A, B)}."""
    pa, pb = winograd5(net, [v[0] for v in e], True), winograd5(net, [v[1] for v in e], True)
    col = {0: (pa[0], pb[0])}
    for k in (1, 2):
        (ca, sa), (cb, sb) = pa[k], pb[k]
        col[k], col[5 - k] = (net.sub(ca, sb), net.add(cb, sa)), (net.add(ca, sb), net.sub(cb, sa))
    return col


def _formed4(net, e):
    """The inverse radix-2 4-point block over formal complex values e_j =
    (A_j, B_j); {k: (A, B)}."""
    pairs = radix4_parts("parts_formed", [v[0] for v in e], [v[1] for v in e], {"add": net.add, "sub": net.sub})
    return dict(zip((0, 2, 1, 3), pairs))


def halves41(net, e0, r20, g, p, m, fsign, site):
    """The two 20-point halves of the 41-point block.  Cosine half: 4 x 5
    in prime-factor form over the even t (u = t/2), radix-2 4-point blocks
    over the columns u = 5 j + 4 q (E_0 with F and the pair 10 in column
    0; the columns 3 and 4 formed, 2 and 1 their conjugates), then direct
    5-point blocks across.  Sine half: one member of each conjugate pair of
    the odd t, G_(1+4w), through the complex inverse 10-point transform 5 x 2
    (Winograd 5-point blocks over the columns w = 2j, 2j + 5, then the
    butterflies) to D_rho; the parts i Q of r = rho and rho + 10 are formed
    straight from the lane-swapped Re D and Im D, turned by 9 r degrees."""
    mid = (fsign, key(p, 0, "mid"))
    ep, em = net.madd(e0, r20, mid), net.madd(e0, r20, (-mid[0], mid[1]))

    def z(u):
        u %= 20
        return g[2 * u] if u < 10 else (g[40 - 2 * u][0], -g[40 - 2 * u][1])

    a10, b10 = g[10]
    col0 = {0: net.add(ep, a10), 2: net.sub(ep, a10), 1: net.sub(em, b10), 3: net.add(em, b10)}
    cols = {}
    for q in (3, 4):
        cols[q] = _formed4(net, [z(5 * j + 4 * q) for j in range(4)])
    at = _crt(4, 5)
    P = {}
    for k1 in range(4):
        (a1, b1), (a2, b2) = cols[4][k1], cols[3][k1]
        for k2, v in inverse_block(net, col0[k1], {1: a1, 2: a2}, {1: -b1, 2: -b2}, 5).items():
            P[at(k1, k2)] = v

    def w(t):
        t %= 40
        return g[t] if t < 20 else (g[40 - t][0], -g[40 - t][1])

    halves = [_winograd_block(net, [w(1 + 4 * ((2 * j + 5 * q) % 10)) for j in range(5)]) for q in (0, 1)]
    at = _crt(5, 2)
    Q = {}
    h = coef("cos", 1, 8)
    for k1 in range(5):
        (a0, b0), (a1, b1) = halves[0][k1], halves[1][k1]
        for k2, (re, im) in ((0, (net.add(a0, a1), net.add(b0, b1))), (1, (net.sub(a0, a1), net.sub(b0, b1)))):
            rho = at(k1, k2)
            if rho == 0:
                Q[0], Q[10] = ("i", net.imul(re)), ("i", -net.imul(im))
            elif rho == 5:
                hb = net.mul(im, h)
                Q[5] = ("i", net.imul(net.madd(-hb, re, h)))
                Q[15] = ("i", -net.imul(net.madd(hb, re, h)))
            else:
                c, s = coef("cos", rho, 40), coef("sin", rho, 40)
                Q[rho] = ("i", net.cmadd(net.cmul(re, c), im, (-s[0], s[1])))
                Q[rho + 10] = ("i", net.cmadd(net.cmul(re, (-s[0], s[1])), im, (-c[0], c[1])))
    return P, Q


def halves37(net, e0, r18, g, p, m, fsign, site):
    """The two 18-point halves of the 37-point block.  Cosine half: 9 x 2 in
    prime-factor form over the even t: a 9-point block (3 x 3) on the column
    t = 0 mod 4 (E_0 first) and one on t = 2 mod 4 (F first), each with its
    first class from the pair 12 or 6 ((sqrt(3)/2) V folded) and its class
    2 mod 3 turned by 80 and 160 degrees, then the butterflies between the
    two.  Sine half: the one member G_(1+4u) of each odd conjugate pair
    through the complex inverse 9-point transform 3 x 3 (turns of 40, 80 and
    160 degrees) to D_rho, or with the site's sine9 (the 9-point codelet's
    site) by _nine_formed; i Q of r = rho and rho + 9 formed straight from
    the lane-swapped Re D and Im D by the (-c, c) pairs of 10 r degrees."""
    half, h3 = coef("cos", 1, 3), coef("sin", 1, 3)
    folded = {(t, fn): key(p, 0, "s3%s%d_%d" % (fn, t[0], t[1])) for t in ((2, 9), (4, 9)) for fn in ("c", "s")}
    turns = {1: (2, 9), 2: (4, 9)}

    def conj(t):
        return (g[t][0], -g[t][1])

    def column(first, u, w, cls):
        """First class (first, z, conj z) of the pair (u, w), z = (u + i w)/2;
        the conjugate class turned by 2 r1/9, whose w3^(2 r2) puts the
        results of r2 = 1, 2 the other way round.  A first value still
        pending as a product is formed once, as the addend of its halving,
        and fused again into its sum with u."""
        b = net.madd(value(net, first), u, (-1, half[1]))
        s = plus(net, u, first) if isinstance(first, Prod) else net.add(first, u)
        f = _nine_half(net, {0: s, 1: net.sub(b, w), 2: net.add(b, w)}, *cls, turns, folded, False)
        return {r1 + 3 * r2: f[r1 + 3 * (2 * r2 % 3)] for r1 in range(3) for r2 in range(3)}

    mid = (fsign, key(p, 0, "mid"))
    c0 = column(e0, *g[12], (g[8], conj(16), conj(4)))
    c1 = column(Prod(r18, mid), *conj(6), (conj(10), g[2], g[14]))
    at = _crt(9, 2)
    P = {}
    for k1 in range(9):
        P[at(k1, 0)], P[at(k1, 1)] = net.add(c0[k1], c1[k1]), net.sub(c0[k1], c1[k1])

    def w(t):
        t %= 36
        return g[t] if t < 18 else (g[36 - t][0], -g[36 - t][1])

    Q = {}

    def turned(rho, re, im):
        if rho == 0:
            Q[0], Q[9] = ("i", net.imul(re)), ("i", -net.imul(im))
            return
        c, s = coef("cos", rho, 36), coef("sin", rho, 36)
        Q[rho] = ("i", net.cmadd(net.cmul(re, c), im, (-s[0], s[1])))
        Q[rho + 9] = ("i", net.cmadd(net.cmul(re, (-s[0], s[1])), im, (-c[0], c[1])))

    if site.get("sine9"):
        for rho, (re, im) in sorted(_nine_formed(net, [w(1 + 4 * u) for u in range(9)], site["sine9"]).items()):
            turned(rho, re, im)
        return P, Q
    cls = {u0: _formed_block(net, [w(1 + 4 * (u0 + 3 * u2)) for u2 in range(3)]) for u0 in range(3)}
    for u0 in (1, 2):
        for r1 in (1, 2):
            cls[u0][r1] = rotate(net, cls[u0][r1][0], cls[u0][r1][1], Fraction(u0 * r1, 9))
    for r1 in range(3):
        d = _formed_block(net, [cls[u0][r1] for u0 in range(3)])
        for r2 in range(3):
            turned(r1 + 3 * r2, *d[r2])
    return P, Q


def _nine_formed(net, e, site):
    """The inverse 9-point transform of formal complex values e_u = (A_u,
    B_u) by the 9-point codelet's network (its first-stage sine parts formed
    apart, the site its groupings) on the A values and on the B values, then
    joined: {rho: (Re, Im)} of sum over u of e_u exp(2 pi i rho u/9)."""
    pa = transform_parts(net, [v[0] for v in e], site, "")
    pb = transform_parts(net, [v[1] for v in e], site, "")
    d = {0: (value(net, pa[0]), value(net, pb[0]))}
    for k in range(1, 5):
        (ca, sa), (cb, sb) = pa[k], pb[k]
        d[k] = (plus(net, ca, sb, -1), plus(net, cb, sa))
        d[9 - k] = (plus(net, ca, sb), plus(net, cb, sa, -1))
    return d


def nested23(net, first, pairs, split_f=False, m11=1):
    """The inverse 23-point transform of h_0 = first and the pairs
    (alpha_u, beta_u), u = 1 .. 11, by Rader's method (generator 5, the
    23-point codelet's constants): the pair sums and differences of
    position i (u = 5^i, its partner past 11 with the difference negated)
    are the first stage; the inner transform of length 22 as 11 x 2, a
    direct 11-point block on the sums and one on the alternating
    differences; the products; the two halves by the nested 11-point
    transform with the multiplier m11; {r: h(r)}.  The odd-t values carry
    a common factor i, left out: the sine half is computed as a plain one
    and its i Q is minus its value."""
    p, M, m = 23, 22, 1
    row, inner = RADER[p], RADER_INNER[11]
    sig, dl = [], []
    for i in range(11):
        u = pow(5, i, p)
        s = 1 if u <= 11 else -1
        a, b = pairs[min(u, p - u)]
        sig.append(a)
        dl.append(_sign(b, s * (-1) ** i))
    sums, alt = direct_block(net, sig), direct_block(net, dl)
    R, I = {0: value(net, sums[0]), 11: value(net, alt[0])}, {}
    for j in range(1, 6):
        c, s = sums[j]
        R[2 * j], I[2 * j] = value(net, c), value(net, s)
        c, s = alt[j]
        R[11 - 2 * j], I[11 - 2 * j] = value(net, c), -value(net, s)
    out, e0, g = _fold_products(net, first, R, I, row, p, m)
    fs = 1 if kernel(p, 5, m)[M // 2].real > 0 else -1
    P = nested11(net, e0, {u: g[2 * u] for u in range(1, 6)}, inner, split_f, m11)
    f = net.mul(R[11], (fs, key(p, 0, "mid")))
    h = nested11(net, f, {u: (g[11 - 2 * u][0], -g[11 - 2 * u][1]) for u in range(1, 6)}, inner, split_f, m11)
    for r in range(11):
        k = m * pow(5, r, p) % p
        q = _sign(h[r], (-1) ** r)
        out[k], out[p - k] = net.sub(P[r], q), net.add(P[r], q)
    return out


def halves47(net, e0, r23, g, p, m, fsign, site):
    """The two 23-point halves of the 47-point block, each by the nested
    23-point transform: the cosine half on E_0 and the pairs (U_(2u),
    V_(2u)), the sine half on F and (U_(23-2u), -V_(23-2u)) with
    Q = (-1)^r h(r); their 11-point transforms have the multiplier of the
    site's half11 (1 by default, as in the 23-point codelet)."""
    split, m11 = site.get("split_f", False), site.get("half11", 1)
    P = nested23(net, e0, {u: g[2 * u] for u in range(1, 12)}, split, m11)
    f = net.mul(r23, (fsign, key(p, 0, "mid")))
    h = nested23(net, f, {u: (g[23 - 2 * u][0], -g[23 - 2 * u][1]) for u in range(1, 12)}, split, m11)
    return P, {r: _sign(v, (-1) ** r) for r, v in h.items()}


def _half_form_inner28(net, u, v):
    """The length-28 inner transform of a 29-point Rader block on half-form
    input, a_(q+14) the conjugate of a_q: from the sums u_q = 2 Re a_q the
    even t as 2 x 7 over the pairs (u_(2n), u_(2n+7)), direct 7-point blocks
    on their sums and differences; from the differences carried without
    their i, v_q = 2 Im a_q, the odd t: the pair (v_n, v_(n+7)) turned by
    exp(-2 pi i n/28), a direct 7-point block on each part of the turned
    pairs and their pair rule.  R_t and I_t, the odd t without their i."""
    parts = pfa_parts(net, u, 2, 7, {}, "")
    R, I = {0: value(net, parts[0]), 14: value(net, parts[7])}, {}
    for t in range(1, 7):
        R[2 * t], I[2 * t] = value(net, parts[t][0]), value(net, parts[t][1])
    turned = [(v[0], v[7])] + [rotate(net, v[n], v[n + 7], Fraction(n, 28)) for n in range(1, 7)]
    pc, ps = direct_block(net, [c for c, _ in turned]), direct_block(net, [s for _, s in turned])
    R[1], I[1] = value(net, pc[0]), value(net, ps[0])
    for j in (1, 2, 3):
        (cc, cs), (sc, ss) = pc[j], ps[j]
        # t = 4j + 1, and its mirror 28 - (4 (7 - j) + 1) = 4j - 1
        R[4 * j + 1], I[4 * j + 1] = net.sub(cc, ss), net.add(cs, sc)
        R[4 * j - 1], I[4 * j - 1] = net.add(cc, ss), net.sub(cs, sc)
    return R, I


def nested29(net, first, pairs, other=False):
    """The inverse 29-point transform of h_0 = first and the pairs
    (alpha_u, beta_u), u = 1 .. 14, by Rader's method in the form that
    takes the pairs as they come and gives whole values (generator 2, the
    29-point codelet's constants): positions a_q = z(2^q), the inner
    transform on the half form (its odd t turned), the products (the odd t
    i times real values, negated for the half's i), then the inverse
    transform of length 28 as 4 x 7 with no turn, t = (21 t4 + 8 t7) mod 28:
    4-point steps over the classes t7 = 0 .. 3 (E_0 and F in class 0), one
    real 7-point block per output residue d4 mod 4; {r: h(r)}.  other: the
    products start from their other product (_fold_products)."""
    p, m = 29, 1
    row = RADER[p]
    u, v = [], []
    for q in range(14):
        w = pow(2, q, p)
        a, b = pairs[min(w, p - w)]
        u.append(a)
        v.append(b if w < 15 else -b)
    R, I = _half_form_inner28(net, u, v)
    out, e0, g = _fold_products(net, first, R, I, row, p, m, other)
    g = {t: (-a, -b) if t % 2 else (a, b) for t, (a, b) in g.items()}
    f = Prod(R[14], (1 if kernel(p, 2, m)[14].real > 0 else -1, key(p, 0, "mid")))
    ep, em = plus(net, e0, f), plus(net, e0, f, -1)
    u7, v7 = g[7]
    col0 = {0: net.add(ep, u7), 1: net.sub(em, v7), 2: net.sub(ep, u7), 3: net.add(em, v7)}

    def z(t):  # 2 Z_t as (re, im)
        return g[t] if t < 14 else (g[28 - t][0], -g[28 - t][1])

    # the forward 4-point step over the class: the inverse block's k = -d4
    cols = {j: _formed4(net, [z((21 * t4 + 8 * j) % 28) for t4 in range(4)]) for j in (1, 2, 3)}
    for d4 in range(4):
        h = inverse_block(net, col0[d4], {j: cols[j][-d4 % 4][0] for j in (1, 2, 3)},
                          {j: cols[j][-d4 % 4][1] for j in (1, 2, 3)}, 7)
        for rho, val in h.items():
            out[pow(2, (21 * d4 + 4 * rho) % 28, p)] = val
    return out


def halves59(net, e0, r29, g, p, m, fsign, site):
    """The two 29-point halves of the 59-point block, each by the nested
    29-point transform: the cosine half on E_0 and the pairs (U_(2u),
    V_(2u)), the sine half on F and (U_(29-2u), -V_(29-2u)) with
    Q = (-1)^r h(r); in a backward codelet whose site's odd_from_forward
    holds "sine-half spectrum", the sine half's products start from their
    other product."""
    P = nested29(net, e0, {u: g[2 * u] for u in range(1, 15)})
    # F fused into its sum, and formed for its fold (or fused into it too)
    f = Prod(r29, (fsign, key(p, 0, "mid")))
    other = not net.forward and "sine-half spectrum" in (site.get("odd_from_forward") or ())
    h = nested29(net, f, {u: (g[29 - 2 * u][0], -g[29 - 2 * u][1]) for u in range(1, 15)}, other)
    return P, {r: _sign(v, (-1) ** r) for r, v in h.items()}
