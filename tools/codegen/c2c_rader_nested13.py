"""The halves of the 53-point Rader block (c2c_rader.py), both built on
13-point Rader transforms nested inside them.

Cosine half: 2 x 13 (c2c_rader_halves.cosine_2x), each 13-point block the
inverse transform of a real value and six pairs by Rader's method in half
form (nested13): pairs of equal position in the cosets of {1, 3, 9} joined
first, the 3-point steps on them, the products by the kernel of the
multiplier 2 (the one the 26-point codelet's blocks store), then the
3-point steps over those cosets.  Sine half: the one member of each odd
conjugate pair, G_(1+4u), through the complex inverse 13-point transform,
computed as two real-input 13-point blocks (the 13-point codelet's) on its
real and imaginary parts; i Q of r = rho and rho + 13 from the lane-swapped
real and imaginary parts and the pairs (-c, c) of the turns r/52.
"""
import c2c_block_forms
from c2c_blocks import Prod, coef, plus, value
from c2c_rader_halves import cosine_2x
from c2c_rader_kernel import key
from c2c_rader_lengths import RADER


def _k13(name):
    """A magnitude of the 13-point kernel of the multiplier 2."""
    return key(13, 2, name)


def nested13(net, first, alpha, beta):
    """h(s) = first + sum over t = 1 .. 6 of (alpha_t cos(2 pi t s/13) -
    beta_t sin(2 pi t s/13)), s = 0 .. 12, by Rader's method (generator 2);
    {s: h(s)}."""
    h, r3 = coef("cos", 1, 3)[1], coef("sin", 1, 3)[1]
    ph, mh, pr, mr = (1, h), (-1, h), (1, r3), (-1, r3)
    a, b = alpha, beta
    # the cosine inputs: pairs across the cosets, then 3-point steps
    p15, m51 = net.add(a[1], a[5]), net.sub(a[5], a[1])
    p46, m64 = net.add(a[4], a[6]), net.sub(a[6], a[4])
    p23, m23 = net.add(a[2], a[3]), net.sub(a[2], a[3])
    s1, d1 = net.add(p15, p46), net.sub(p15, p46)
    sa = net.add(p23, s1)
    v = value(net, first)
    out = {0: net.add(v, sa)}
    zz = net.madd(v, sa, (-1, key(13, 0, "inv")))
    e1, f1 = net.madd(p23, s1, mh), net.mul(d1, pr)
    q1, q2 = net.add(m51, m64), net.sub(m51, m64)
    e2, f2 = net.madd(m23, q1, mh), net.mul(q2, pr)
    gg = net.add(m23, q1)
    mid = key(13, 0, "mid")
    hp, hm = net.madd(zz, gg, (-1, mid)), net.madd(zz, gg, (1, mid))
    pp = net.chain(None, [(e2, (1, _k13("re2"))), (f2, (-1, _k13("im2")))])
    qq = net.chain(None, [(e2, (1, _k13("im2"))), (f2, (1, _k13("re2")))])
    pp4 = net.chain(None, [(e1, (1, _k13("re4"))), (f1, (1, _k13("im4")))])
    qq4 = net.chain(None, [(e1, (1, _k13("im4"))), (f1, (-1, _k13("re4")))])
    a1, a2, a3, a4 = net.add(pp4, pp), net.sub(qq4, qq), net.add(qq4, qq), net.sub(pp4, pp)
    # the sine inputs: the turns of the pairs 4, 6 and 5, 1 by the 3-point
    # steps, joined to 2 and 3
    t1 = net.chain(None, [(b[4], mr), (b[6], ph)])
    t2 = net.chain(None, [(b[4], mh), (b[6], mr)])
    t3 = net.chain(None, [(b[5], ph), (b[1], mr)])
    t4 = net.chain(None, [(b[5], pr), (b[1], ph)])
    b19, b20, b23, b24 = net.add(t2, t4), net.sub(t2, t4), net.sub(t1, t3), net.add(t1, t3)
    # (sqrt(3)/2) b20 and (sqrt(3)/2) b23 each fused into the sum and the
    # difference that take them
    b25, b26 = Prod(b20, pr), Prod(b23, pr)
    b30, b31 = net.sub(b24, b[2]), net.sub(b19, b[3])
    b32 = net.madd(b[3], b19, ph)
    b36, b37 = plus(net, -b32, b26), plus(net, b32, b26)
    b38 = net.madd(-b[2], b24, mh)
    b42, b43 = plus(net, b38, b25, -1), plus(net, b38, b25)
    c1 = net.chain(None, [(b31, (1, _k13("im1"))), (b30, (1, _k13("re1")))])
    c2 = net.chain(None, [(b31, (1, _k13("re1"))), (b30, (-1, _k13("im1")))])
    c3 = net.chain(None, [(b43, (1, _k13("re3"))), (b37, (-1, _k13("im3")))])
    c4 = net.chain(None, [(b43, (1, _k13("im3"))), (b37, (1, _k13("re3")))])
    c5 = net.chain(None, [(b36, (1, _k13("im5"))), (b42, (-1, _k13("re5")))])
    c6 = net.chain(None, [(b36, (1, _k13("re5"))), (b42, (1, _k13("im5")))])
    c18, c19, c24, c26 = net.add(c5, c1), net.sub(c5, c1), net.add(c6, c2), net.sub(c6, c2)
    o = [net.add(hp, c3), net.sub(hp, c3), net.add(hm, c4), net.sub(hm, c4)]
    xs = [(net.add(a1, c18), net.add(a2, c24)), (net.sub(a1, c18), net.sub(a2, c24)),
          (net.add(a4, c26), net.sub(a3, c19)), (net.sub(a4, c26), net.add(a3, c19))]
    # the cosets {1, 9, 3}, {12, 4, 10}, {8, 7, 11}, {5, 6, 2}
    for (s0, sp, sm), oc, (x, y) in zip(((1, 9, 3), (12, 4, 10), (8, 7, 11), (5, 6, 2)), o, xs):
        out[s0] = net.add(oc, x)
        t = net.madd(oc, x, mh)
        out[sp], out[sm] = net.madd(t, y, pr), net.madd(t, y, mr)
    return out


def halves53(net, e0, r26, g, p, m, fsign, site):
    """The two 26-point halves of the 53-point block: the cosine half 2 x 13
    on E_0 +- F with nested13, the sine half as the module docstring says."""
    rader_parts = c2c_block_forms.form("rader_parts")
    mid = (fsign, key(p, 0, "mid"))
    ep, em = net.madd(e0, r26, mid), net.madd(e0, r26, (-mid[0], mid[1]))
    P = cosine_2x(net, ep, em, g, 13, lambda name, first, al, be: nested13(net, first, al, be))

    def w(t):
        t %= 52
        return g[t] if t < 26 else (g[52 - t][0], -g[52 - t][1])

    ys = [w(1 + 4 * u) for u in range(13)]
    ca, _ = rader_parts(net, [y[0] for y in ys], RADER[13], 1, {}, False)
    cb, _ = rader_parts(net, [y[1] for y in ys], RADER[13], 1, {}, False)
    re, im = {0: ca[0]}, {0: cb[0]}
    for t in range(1, 7):
        (c_a, s_a), (c_b, s_b) = ca[t], cb[t]
        re[t], im[t] = net.sub(c_a, s_b), net.add(c_b, s_a)
        re[13 - t], im[13 - t] = net.add(c_a, s_b), net.sub(c_b, s_a)
    Q = {0: ("i", net.imul(re[0])), 13: ("i", -net.imul(im[0]))}
    for rho in range(1, 13):
        c, s = coef("cos", rho, 52), coef("sin", rho, 52)
        Q[rho] = ("i", net.cmadd(net.cmul(re[rho], c), im[rho], (-s[0], s[1])))
        Q[rho + 13] = ("i", net.cmadd(net.cmul(re[rho], (-s[0], s[1])), im[rho], (-c[0], c[1])))
    return P, Q
