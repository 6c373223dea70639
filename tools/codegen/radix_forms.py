"""The radix-4, radix-8 and radix-16 butterflies of the generators, each
written once; a family's operation order is a form, a row of FORMS4, FORMS8
or FORMS16 (radix 16 as 2 x 8), or one of the ORDERS16 of radix 16 as 4 x 4.

    radix 4:  y0 = (x0 + x2) + (x1 + x3)      y1 = (x0 - x2) + R (x1 - x3)
              y2 = (x0 + x2) - (x1 + x3)      y3 = (x0 - x2) - R (x1 - x3)
    radix 8:  y_k = sum of x_j W^jk, W the eighth turn (R = W^2), by one
              of three plans (each form says which):
              2 x 4     u_j, t_j = x_j +- x_j+4 (j = 0 .. 3); t_1, t_2, t_3
                        turned by W, W^2, W^3; y_2k the radix-4 butterfly
                        of u, y_2k+1 that of the turned t
              split     the even outputs as in 2 x 4; the odd ones
                        (t0 +- P) +- R (t2 +- Q) with P, Q sqrt(1/2) times
                        the difference and the sum of t1 and t3
              in time   e, o the radix-4 butterflies of x0 x2 x4 x6 and
                        x1 x3 x5 x7; y_k, y_k+4 = e_k +- W^k o_k
    radix 16: 4 x 4 (radix16, the twiddles' order one of ORDERS16) or
              2 x 8 (a row of FORMS16): a_j, b_j = x_j +- x_j+8, y_2k the
              8-point transform of a, y_2k+1 that of b_j V^j (V the
              sixteenth turn), the turns in cosine-sine form

R is the quarter turn of the family's direction.  The families agree on
these operations and differ in their order (which pair is summed first,
whether the even or the odd outputs are formed first), in how R and the
eighth turns are taken (their own step, or folded into the sum that uses
them) and in the sign of R (a backward member may keep R = -i and swap the
signs of y1 and y3).  The order is what a family's output and bits rest on:
a graph names and emits its values in the order they are formed and a
stream emits in program order, so a form is exactly the order the family's
files were written in.

A form is a sequence of steps "names = kind operands", where names are one
value or several (for a kind that forms more than one), operands are x0 ..
x(n-1) or earlier names, and a name may be formed again (the scaled first
stage).  A "|" in place of a ";" ends a prefix: the values a family shares
with the form before it goes on in its own way (radix8_prefix).  The kinds
are the family's operations, handed in as callables:

    add a b, sub a b    a + b, a - b
    addm a b            a + b formed on the multiplier (add where the
                        family has no other), with the bits of the sum
    scale a             the scale argument times a (identity where absent)
    turn a              R a
    quarter a           R a as a product (turn where the family has no other)
    times1 a            a, as a product by one where the family asks for it
    addt a b, subt a b  a + R b, a - R b, one operation
    turnsub a b         R (a - b), one operation
    pm a b              (a - R b, a + R b), one operation
    eighth a, eighth3 a a turned by one and by three eighths in R's sense
    half a              sqrt(1/2) a
    hmadd a b, hnmadd a b, hmsub a b
                        sqrt(1/2) a + b, b - sqrt(1/2) a, sqrt(1/2) a - b
                        (fused where the family fuses)
    even a b c d, odd a b c d
                        the family's radix-4 butterfly of the sums and of
                        the turned differences
    eight a0 .. a7      the family's radix-8 butterfly (a radix-16 form)
    c16 a, s16 a        cos(pi/8) a, sin(pi/8) a
    nturn a, nhalf a, nc16 a, ns16 a
                        -R a, -sqrt(1/2) a, -cos(pi/8) a, -sin(pi/8) a: a
                        family that takes a sign into the product rather
                        than into the sum using it

A radix-8 form names its outputs y0 .. y7 or leaves the even ones, the odd
ones or both as the results E and O of even and odd; a radix-16 form names
y0 .. y15.

A parts form (radix4_parts) is the radix-4 butterfly on values kept as two
real parts, x_j = a_j - i b_j and y_k = p_k - i q_k: its operands are a0 ..
a3 and b0 .. b3, it names p_k and q_k (or n_k = -q_k), and it returns the
pairs in the order it starts them.  Its one extra kind is

    given a0 a2 b0 b2   (a0 + a2, a0 - a2, b0 + b2, b0 - b2), formed by the
                        family before the butterfly

Before first use a form is run on the unit vectors with R = -i (the family's
own radix-4 taken exact) and refused unless it gives the transform, so a
mistyped row fails before a family uses it.
"""

import cmath
import functools

_FIRST = "s02 = add x0 x2; s13 = add x1 x3; d02 = sub x0 x2; d13 = sub x1 x3"
_SCALED = "s02 = scale s02; s13 = scale s13; d02 = scale d02; d13 = scale d13"
_PARTS_NET = "sa13 = add a1 a3; da13 = sub a1 a3; sb13 = add b1 b3; db13 = sub b1 b3; p0 = add sa02 sa13;" \
    " q0 = add sb02 sb13; p3 = add da02 db13; n3 = sub da13 db02; p1 = sub da02 db13; q1 = add db02 da13;" \
    " p2 = sub sa02 sa13; n2 = sub sb13 sb02"

FORMS4 = {
    # the small codelets and the mixed-radix passes: sums first, the odd
    # outputs before the even ones, R = -i in both directions with the signs
    # of y1 and y3 swapped backward
    "codelet_fwd": _FIRST + "; " + _SCALED + "; r = turn d13; y1 = add d02 r; y3 = sub d02 r;"
                   " y0 = add s02 s13; y2 = sub s02 s13",
    "codelet_bwd": _FIRST + "; " + _SCALED + "; r = turn d13; y1 = sub d02 r; y3 = add d02 r;"
                   " y0 = add s02 s13; y2 = sub s02 s13",
    # the split codelets' quads and the AVX 8-point pairs: as the codelets
    # forward, outputs in order
    "codelet_quads": _FIRST + "; " + _SCALED + "; r = turn d13; y0 = add s02 s13; y1 = add d02 r;"
                     " y2 = sub s02 s13; y3 = sub d02 r",
    # the fixed-length stream: sums first, even outputs, then the odd pair in
    # one step (y3 before y1)
    "stream": _FIRST + "; y0 = add s02 s13; y2 = sub s02 s13; y3, y1 = pm d02 d13",
    # the power-of-two templates: each pair's sum and difference together,
    # even outputs, then R folded into the odd ones
    "template": "s02 = add x0 x2; d02 = sub x0 x2; s13 = add x1 x3; d13 = sub x1 x3;"
                " y0 = add s02 s13; y2 = sub s02 s13; y1 = addt d02 d13; y3 = subt d02 d13",
    # the direct and unrolled kernels: each pair's sum and difference
    # together, R as its own step, outputs in order
    "direct": "s02 = add x0 x2; d02 = sub x0 x2; s13 = add x1 x3; d13 = sub x1 x3; r = turn d13;"
              " y0 = add s02 s13; y1 = add d02 r; y2 = sub s02 s13; y3 = sub d02 r",
    # the direct 16-point kernel's inner butterfly: the even half complete
    # before the odd half starts
    "direct_even_first": "s02 = add x0 x2; s13 = add x1 x3; y0 = add s02 s13; y2 = sub s02 s13;"
                         " d02 = sub x0 x2; d13 = sub x1 x3; r = turn d13; y1 = add d02 r; y3 = sub d02 r",
    # the engine's written descriptions: sums first, R taken with the
    # difference it turns, outputs in order
    "description": "s02 = add x0 x2; s13 = add x1 x3; d02 = sub x0 x2; r = turnsub x1 x3;"
                   " y0 = add s02 s13; y1 = add d02 r; y2 = sub s02 s13; y3 = sub d02 r",
    # In parts: x_j = a_j - i b_j, y_k = p_k - i q_k (n_k = -q_k where a
    # form keeps the negated part); R moves a part across with a sign.
    # The direct kernels' cosine-sine blocks: the a parts before the b parts
    "parts_direct": "sa02 = add a0 a2; da02 = sub a0 a2; sa13 = add a1 a3; da13 = sub a1 a3; sb02 = add b0 b2;"
                    " db02 = sub b0 b2; sb13 = add b1 b3; db13 = sub b1 b3; p0 = add sa02 sa13; q0 = add sb02 sb13;"
                    " p1 = sub da02 db13; q1 = add db02 da13; p2 = sub sa02 sa13; q2 = sub sb02 sb13;"
                    " p3 = add da02 db13; q3 = sub db02 da13",
    # the unrolled 32-point network's class values: the pairs 0, 2 and 1, 3
    # of each part in turn, the even outputs first
    "parts_unrolled": "sa02 = add a0 a2; da02 = sub a0 a2; sb02 = add b0 b2; db02 = sub b0 b2; sa13 = add a1 a3;"
                      " da13 = sub a1 a3; sb13 = add b1 b3; db13 = sub b1 b3; p0 = add sa02 sa13; q0 = add sb02 sb13;"
                      " p2 = sub sa02 sa13; q2 = sub sb02 sb13; p1 = sub da02 db13; q1 = add db02 da13;"
                      " p3 = add da02 db13; q3 = sub db02 da13",
    # the Rader halves' inverse blocks on formal values A - i B read as
    # parts (conjugated in and out, the forward butterfly is the inverse):
    # each pair's sum and difference, a then b, the even outputs first
    "parts_formed": "sa02 = add a0 a2; sb02 = add b0 b2; da02 = sub a0 a2; db02 = sub b0 b2; sa13 = add a1 a3;"
                    " sb13 = add b1 b3; da13 = sub a1 a3; db13 = sub b1 b3; p0 = add sa02 sa13; q0 = add sb02 sb13;"
                    " p2 = sub sa02 sa13; q2 = sub sb02 sb13; p1 = sub da02 db13; q1 = add db02 da13;"
                    " p3 = add da02 db13; q3 = sub db02 da13",
    # the codelet network's patterns I to IV: outputs 0, 3, 1, 2, the parts
    # of 3 and 2 negated; "given" where the family formed the 0, 2 sums and
    # differences in its own first stage
    "parts_net": "sa02 = add a0 a2; da02 = sub a0 a2; sb02 = add b0 b2; db02 = sub b0 b2; " + _PARTS_NET,
    "parts_net_given": "sa02, da02, sb02, db02 = given a0 a2 b0 b2; " + _PARTS_NET,
}


_HALVES = "; ".join("u%d = add x%d x%d" % (j, j, j + 4) for j in range(4)) + "; " + \
    "; ".join("t%d = sub x%d x%d" % (j, j, j + 4) for j in range(4))

FORMS8 = {
    # the power-of-two templates: the eighths, then the quarter turn
    "template": _HALVES + "; w1 = eighth t1; w3 = eighth3 t3; w2 = turn t2; E = even u0 u1 u2 u3;"
                " O = odd t0 w1 w2 w3",
    # the direct kernels: the quarter turn formed with the odd butterfly's operands
    "direct": _HALVES + "; w1 = eighth t1; w3 = eighth3 t3; E = even u0 u1 u2 u3; w2 = turn t2;"
              " O = odd t0 w1 w2 w3",
    # the engine's written descriptions: the turns in order
    "description": _HALVES + "; w1 = eighth t1; w2 = turn t2; w3 = eighth3 t3; E = even u0 u1 u2 u3;"
                   " O = odd t0 w1 w2 w3",
    # The split forms: the odd outputs from sqrt(1/2) times the sum and the
    # difference of t1 and t3, paired as (t0 +- P) +- R (t2 +- Q).
    # The mixed-radix passes: products first, the even half written out
    "passes": _HALVES + "; e = add u0 u2; f = sub u0 u2; g = add u1 u3; h = sub u1 u3; a = half t1; b = half t3;"
              " p = sub a b; q = add a b; y0 = add e g; y4 = sub e g; rh = turn h; y2 = add f rh; y6 = sub f rh;"
              " m = add t0 p; n = add t2 q; rn = turn n; y1 = add m rn; y7 = sub m rn;"
              " m = sub t0 p; n = sub t2 q; rn = turn n; y3 = sub m rn; y5 = add m rn",
    # the small codelets (forward): the differences of x2, x6 and of x3, x7
    # taken the other way (n2 = -t2, n3 = -t3)
    "codelet": "; ".join("u%d = add x%d x%d" % (j, j, j + 4) for j in range(4)) +
               "; t0 = sub x0 x4; t1 = sub x1 x5; n2 = sub x6 x2; n3 = sub x7 x3; E = even u0 u1 u2 u3;"
               " a = half t1; b = half n3; p = add b a; q = sub b a; r = add n2 q; t = sub q n2;"
               " m = add t0 p; n = sub t0 p; rr = turn r; rt = turn t;"
               " y1 = sub m rr; y7 = add m rr; y3 = sub n rt; y5 = add n rt",
    # the fixed-length stream: each input pair read where it is needed, the
    # sums on the multiplier, the odd half by fused products of the
    # difference and the sum first
    "stream": "; ".join("u%d = addm x%d x%d; t%d = sub x%d x%d" % ((j, j, j + 4) * 2) for j in range(4)) +
              "; E = even u0 u1 u2 u3; d = sub t1 t3; s = add t1 t3; p = hmadd d t0; q = hmadd s t2;"
              " m = hnmadd d t0; n = hmsub s t2; y7, y1 = pm p q; y5, y3 = pm m n",
    # Decimation in time: the radix-4 butterflies of the even and the odd
    # inputs, the odd outputs turned by k eighths, then y_k, y_k+4 = e_k +- w_k.
    # The mixed-radix passes: every turn a product (times1 the trivial one),
    # the sums before the differences
    "passes_dit": "e0, e1, e2, e3 = even x0 x2 x4 x6; o0, o1, o2, o3 = odd x1 x3 x5 x7; w0 = times1 o0;"
                  " w1 = eighth o1; w2 = turn o2; w3 = eighth3 o3; " +
                  "; ".join("y%d = add e%d w%d" % (k, k, k) for k in range(4)) + "; " +
                  "; ".join("y%d = sub e%d w%d" % (k + 4, k, k) for k in range(4)),
    # the small codelets: times1 on the even output 1 (a stored product of
    # one where the build asks for it), the quarter turn first, each sum
    # beside its difference
    "codelet_dit": "e0, e1, e2, e3 = even x0 x2 x4 x6; o0, o1, o2, o3 = odd x1 x3 x5 x7; e1 = times1 e1;"
                   " w2 = turn o2; w1 = eighth o1; w3 = eighth3 o3; y0 = add e0 o0; y4 = sub e0 o0;"
                   " y1 = add e1 w1; y5 = sub e1 w1; y2 = add e2 w2; y6 = sub e2 w2; y3 = add e3 w3; y7 = sub e3 w3",
    # the small codelets' AVX recipe: the half sums and differences first,
    # both radix-4 butterflies written out, every twiddle a product
    "codelet_avx": _HALVES + "; e0 = add u0 u2; r2 = turn t2; e1 = add t0 r2; e2 = sub u0 u2; e3 = sub t0 r2;"
                   " o0 = add u1 u3; r3 = turn t3; o1 = add t1 r3; o2 = sub u1 u3; o3 = sub t1 r3;"
                   " w0 = times1 o0; w1 = eighth o1; w2 = quarter o2; w3 = eighth3 o3; " +
                   "; ".join("y%d = add e%d w%d" % (k, k, k) for k in range(4)) + "; " +
                   "; ".join("y%d = sub e%d w%d" % (k + 4, k, k) for k in range(4)),
    # the power-of-two templates over stored (bit-reversed) order: both first
    # levels of the radix-4 legs (x0 x2 x4 x6 and x1 x3 x5 x7) before the
    # second, the eighths, R folded into the sums
    "template_dit": "a0 = add x0 x4; a1 = sub x0 x4; a2 = add x2 x6; a3 = sub x2 x6; a4 = add x1 x5; a5 = sub x1 x5;"
                    " a6 = add x3 x7; a7 = sub x3 x7; b0 = add a0 a2; b2 = sub a0 a2; b1 = addt a1 a3;"
                    " b3 = subt a1 a3; b4 = add a4 a6; b6 = sub a4 a6; b5 = addt a5 a7; b7 = subt a5 a7;"
                    " t5 = eighth b5; t7 = eighth3 b7; y0 = add b0 b4; y4 = sub b0 b4; y1 = add b1 t5; y5 = sub b1 t5;"
                    " y2 = addt b2 b6; y6 = subt b2 b6; y3 = add b3 t7; y7 = sub b3 t7",
    # the unrolled kernels: the split form with the halves in pairs; the
    # 32-point network's classes take the values before the "|" and go on
    # their own way
    "unrolled": "e0 = add x0 x4; e1 = sub x0 x4; e2 = add x2 x6; e3 = sub x2 x6; o0 = add x1 x5; o1 = sub x1 x5;"
                " o2 = add x3 x7; o3 = sub x3 x7; p1 = half o1; p3 = half o3; a = add p1 p3; b = sub p1 p3;"
                " P1 = add e1 b; Q1 = add e3 a; P2 = sub e0 e2; Q2 = sub o0 o2; P3 = sub e1 b; Q3 = sub e3 a |"
                " ee = add e0 e2; oo = add o0 o2; y0 = add ee oo; y4 = sub ee oo; r = turn Q1; y1 = add P1 r;"
                " y7 = sub P1 r; r = turn Q2; y2 = add P2 r; y6 = sub P2 r; r = turn Q3; y3 = sub P3 r; y5 = add P3 r",
}


def _steps(template, *ranges):
    """One step per index of the ranges: template % index (a tuple spreads)."""
    return "; ".join(template % j for j in (j for r in ranges for j in r))


_SUMS16 = _steps("a%d = add x%d x%d", [(j, j, j + 8) for j in range(8)])
_DIFFS16 = _steps("b%d = sub x%d x%d", [(j, j, j + 8) for j in range(8)])

FORMS16 = {
    # 2 x 8, decimation in frequency: the sums a_j = x_j + x_j+8 give the
    # even outputs, the differences b_j = x_j - x_j+8 the odd ones, turned by
    # W^j in cosine-sine form (c16, s16 and half; a leading n negates the
    # constant, so a family's product by -c is its own step).
    # The small codelets: the even half by the family's radix 8, then the
    # differences, those of x4 .. x7 taken the other way (n_j = -b_j)
    "codelet": _SUMS16 + "; y0, y2, y4, y6, y8, y10, y12, y14 = eight a0 a1 a2 a3 a4 a5 a6 a7; " +
               _steps("b%d = sub x%d x%d", [(j, j, j + 8) for j in range(4)]) + "; " +
               _steps("n%d = sub x%d x%d", [(j, j + 8, j) for j in range(4, 8)]) +
               "; cb2 = half b2; cn6 = half n6; gg = add cn6 cb2; hh = sub cn6 cb2; e0 = add b0 gg; e1 = sub b0 gg;"
               " f0 = add n4 hh; f1 = sub n4 hh; p = c16 b1; q = s16 n5; k1 = add p q; p = s16 b3; q = c16 n7;"
               " k3 = add p q; p = c16 n5; q = s16 b1; l1 = sub p q; p = s16 n7; q = c16 b3; l3 = sub p q;"
               " kk = add k1 k3; ll = add l1 l3; kp = sub k3 k1; lp = sub l1 l3;"
               " r1 = add e0 kk; i1 = add f0 ll; r7 = sub e0 kk; i7 = sub ll f0; r5 = add e1 lp; i5 = add f1 kp;"
               " r3 = sub e1 lp; i3 = sub kp f1; " +
               _steps("j%d = turn i%d; y%d = sub r%d j%d; y%d = add r%d j%d",
                      [(k, k, k, k, k, 16 - k, k, k) for k in (1, 7, 5, 3)]),
    # the mixed-radix passes: both halves' first stage, the even half
    # written out in pairs of outputs, then the odd half
    "passes": _SUMS16 + "; " + _DIFFS16 +
              "; e0 = add a0 a4; e1 = sub a0 a4; f0 = add a2 a6; f1 = sub a2 a6; g0 = add a1 a5; g1 = sub a1 a5;"
              " h0 = add a3 a7; h1 = sub a3 a7; lo = half g1; mo = half h1; s = sub lo mo; t = add lo mo;"
              " ef = add e0 f0; gh = add g0 h0; y0 = add ef gh; y8 = sub ef gh;"
              " u = sub e0 f0; w = sub g0 h0; v = turn w; y4 = add u v; y12 = sub u v;"
              " u = add e1 s; w = add f1 t; v = turn w; y2 = add u v; y14 = sub u v;"
              " u = sub e1 s; w = sub f1 t; v = turn w; y6 = sub u v; y10 = add u v;"
              " c2 = half b2; c6 = half b6; p = sub c2 c6; q = add c2 c6;"
              " m = c16 b1; n = s16 b5; u1 = sub m n; m = s16 b1; n = c16 b5; u2 = add m n;"
              " m = s16 b3; n = c16 b7; v1 = sub m n; m = c16 b3; n = s16 b7; v2 = add m n;"
              " bp = add b0 p; bq = add b4 q; bm = sub b0 p; bn = sub b4 q;"
              " uv1 = add u1 v1; u = add bp uv1; uv2 = add u2 v2; w = add bq uv2; v = turn w; y1 = add u v;"
              " y15 = sub u v; u = sub bp uv1; w = sub bq uv2; v = turn w; y7 = sub u v; y9 = add u v;"
              " vu = sub v1 u1; d2 = sub u2 v2; u = add bm d2; w = add vu bn; v = turn w; y3 = sub u v;"
              " y13 = add u v; u = sub bm d2; w = sub vu bn; v = turn w; y5 = sub u v; y11 = add u v",
    # the direct kernels: the even half 2 x 4 (its first quarter by the
    # family's radix 4), the odd half's products by -sin and -cos their own
    "direct": _steps("u%d = add x%d x%d", [(j, j, j + 8) for j in range(8)]) + "; " +
              _steps("v%d = sub x%d x%d", [(j, j, j + 8) for j in range(8)]) + "; " +
              _steps("p%d = add u%d u%d", [(j, j, j + 4) for j in range(4)]) + "; " +
              _steps("q%d = sub u%d u%d", [(j, j, j + 4) for j in range(4)]) +
              "; y0, y4, y8, y12 = even p0 p1 p2 p3; g1 = half q1; g3 = nhalf q3; t1 = add g1 g3; t2 = sub g3 g1;"
              " a = add q0 t1; w = sub t2 q2; b = nturn w; y2 = add a b; y14 = sub a b;"
              " a = sub q0 t1; w = add q2 t2; b = nturn w; y6 = add a b; y10 = sub a b;"
              " cv2 = half v2; cv6 = nhalf v6; r1 = add cv2 cv6; r2 = sub cv6 cv2;"
              " al = add v0 r1; be = sub v0 r1; ga = sub r2 v4; de = add v4 r2;"
              " m = c16 v1; n = s16 v5; P1 = sub m n; m = ns16 v1; n = c16 v5; P2 = sub m n;"
              " m = s16 v3; n = c16 v7; P3 = sub m n; m = nc16 v3; n = s16 v7; P4 = sub m n;"
              " S13 = add P1 P3; r1 = add al S13; S24 = add P2 P4; i1 = add ga S24; r7 = sub al S13; i7 = sub ga S24;"
              " D24 = sub P2 P4; r3 = sub be D24; D13 = sub P1 P3; i3 = sub D13 de; r5 = add be D24; i5 = add de D13;"
              " j1 = nturn i1; y1 = add r1 j1; y15 = sub r1 j1; " +
              _steps("j%d = turn i%d; y%d = add r%d j%d; y%d = sub r%d j%d",
                     [(k, k, k, k, k, 16 - k, k, k) for k in (7, 3, 5)]),
}

# The kinds as exact operations on complex values, R = -i
_R = -1j
_H = 0.5 ** 0.5
_C16, _S16 = cmath.cos(cmath.pi / 8).real, cmath.sin(cmath.pi / 8).real
_KINDS = {"add": lambda a, b: a + b, "sub": lambda a, b: a - b, "addm": lambda a, b: a + b,
          "scale": lambda a: a, "times1": lambda a: a, "turn": lambda a: _R * a, "quarter": lambda a: _R * a,
          "addt": lambda a, b: a + _R * b, "subt": lambda a, b: a - _R * b, "turnsub": lambda a, b: _R * (a - b),
          "pm": lambda a, b: (a - _R * b, a + _R * b),
          "eighth": lambda a: cmath.exp(-0.25j * cmath.pi) * a, "eighth3": lambda a: cmath.exp(-0.75j * cmath.pi) * a,
          "half": lambda a: _H * a, "hmadd": lambda a, b: _H * a + b, "hnmadd": lambda a, b: b - _H * a,
          "hmsub": lambda a, b: _H * a - b, "nturn": lambda a: -_R * a, "nhalf": lambda a: -_H * a,
          "c16": lambda a: _C16 * a, "s16": lambda a: _S16 * a, "nc16": lambda a: -_C16 * a,
          "ns16": lambda a: -_S16 * a}


class _Column:
    """A value as its coefficients over the inputs, for checking a form."""

    def __init__(self, c):
        self.c = c

    def __add__(self, o):
        return _Column([p + q for p, q in zip(self.c, o.c)])

    def __sub__(self, o):
        return _Column([p - q for p, q in zip(self.c, o.c)])

    def __rmul__(self, k):
        return _Column([k * p for p in self.c])


def _dft(*x):
    """The exact transform of x: even, odd and eight in a form's check."""
    n = len(x)
    w = [cmath.exp(-2j * cmath.pi * e / n) for e in range(n)]
    return tuple(functools.reduce(lambda a, b: a + b, [w[j * k % n] * x[j] for j in range(n)]) for k in range(n))


def _run(steps, x, ops, bind, outputs):
    """x: the inputs by name, or a function of j that reads input j (where
    the form first uses it)."""
    v = {} if callable(x) else dict(x)

    def get(a):
        if a not in v:
            v[a] = x(int(a[1:]))
        return v[a]
    for names, kind, args in steps:
        r = ops[kind](*(get(a) for a in args))
        for n, val in zip(names, (r,) if len(names) == 1 else r):
            v[n] = bind(n, val) if bind else val
    return outputs(v)


def _inputs(x):
    return {"x%d" % j: a for j, a in enumerate(x)}


def _parts_inputs(a, b):
    return dict({"a%d" % j: p for j, p in enumerate(a)}, **{"b%d" % j: q for j, q in enumerate(b)})


def _outputs4(v):
    return [v["y%d" % k] for k in range(4)]


def _outputs8(v):
    return [v["y%d" % k] if "y%d" % k in v else v["EO"[k % 2]][k // 2] for k in range(8)]


def _outputs16(v):
    return [v["y%d" % k] for k in range(16)]


def _parts_order(steps):
    """The outputs k of a parts form in the order it starts them (p_k)."""
    return [int(n[1:]) for names, _, _ in steps for n in names if n[0] == "p" and n[1:].isdigit()]


def _parts_outputs(order):
    return lambda v: [(v["p%d" % k], v["q%d" % k] if "q%d" % k in v else v["n%d" % k]) for k in order]


def _is_dft(steps, n, outputs):
    """The form on the unit vectors: column j of the transform, y1 and y3
    exchanged allowed at radix 4 (R = -i kept backward)."""
    x = [_Column([float(i == j) for i in range(n)]) for j in range(n)]
    y = _run(steps, _inputs(x), dict(_KINDS, even=_dft, odd=_dft, eight=_dft), None, outputs)
    want = [[cmath.exp(-2j * cmath.pi * j * k / n) for j in range(n)] for k in range(n)]
    close = lambda got, k: all(abs(p - q) < 1e-12 for p, q in zip(got.c, want[k]))
    if n == 4 and close(y[1], 3):
        y = [y[0], y[3], y[2], y[1]]
    return all(close(y[k], k) for k in range(n))


def _is_dft_parts(steps):
    """A parts form on the unit vectors of the eight parts: every output
    once, each part the real and imaginary coefficients of the transform
    (q_k = -Im y_k, the negated part n_k = Im y_k)."""
    unit = lambda i: _Column([float(i == m) for m in range(8)])
    kinds = dict(_KINDS, given=lambda a0, a2, b0, b2: (a0 + a2, a0 - a2, b0 + b2, b0 - b2))
    got = _run(steps, _parts_inputs([unit(j) for j in range(4)], [unit(4 + j) for j in range(4)]), kinds, None,
               lambda v: v)
    for k in range(4):
        w = [cmath.exp(-2j * cmath.pi * j * k / 4) for j in range(4)]
        want = {"p": [z.real for z in w] + [z.imag for z in w], "q": [-z.imag for z in w] + [z.real for z in w]}
        want["n"] = [-c for c in want["q"]]
        for part in ("p", "q" if "q%d" % k in got else "n"):
            name = "%s%d" % (part, k)
            if name not in got or any(abs(c - d) > 1e-12 for c, d in zip(got[name].c, want[part])):
                return False
    return sorted(_parts_order(steps)) == list(range(4))


@functools.lru_cache(maxsize=None)
def _parsed(form, text, n, parts=False):
    steps = []
    for step in text.replace("|", ";").split(";"):
        names, call = step.split("=")
        kind, *args = call.split()
        steps.append(([m.strip() for m in names.split(",")], kind, args))
    if not (_is_dft_parts(steps) if parts else _is_dft(steps, n, {4: _outputs4, 8: _outputs8, 16: _outputs16}[n])):
        raise SystemExit("radix-%d form %s is not the %d-point transform" % (n, form, n))
    return steps


def radix4(form, x, ops, bind=None):
    """y0 .. y3 of x by the steps of FORMS4[form]; ops maps each kind the
    form uses to the family's operation.  bind(name, value), when given,
    sees each value as it is formed and returns the value the later steps
    use (a stream hands outputs on there, a text form names its lines)."""
    return _run(_parsed(form, FORMS4[form], 4), _inputs(x), dict({"scale": lambda a: a}, **ops), bind, _outputs4)


def radix4_parts(form, a, b, ops):
    """The output pairs of the parts a_j, b_j by the steps of FORMS4[form],
    in the order the form starts them: [(p_k, q_k or n_k), ...]."""
    steps = _parsed(form, FORMS4[form], 4, True)
    return _run(steps, _parts_inputs(a, b), ops, None, _parts_outputs(_parts_order(steps)))


def radix8(form, x, ops, bind=None):
    """y0 .. y7 of x by the steps of FORMS8[form], as radix4(); E and O, the
    results of even and odd, are bound as they are formed.  x may be a
    function that reads input j."""
    return _run(_parsed(form, FORMS8[form], 8), x if callable(x) else _inputs(x), ops, bind, _outputs8)


def radix8_prefix(form, x, ops):
    """The values FORMS8[form] names before its "|", by name: the shared
    first steps of a family that goes on otherwise elsewhere."""
    steps = _parsed(form, FORMS8[form], 8)[:FORMS8[form].split("|")[0].count(";") + 1]
    return _run(steps, _inputs(x), ops, None, lambda v: v)


def radix16_halves(form, x, ops):
    """y0 .. y15 of x by the steps of FORMS16[form] (2 x 8), as radix4();
    eight, where the form asks for it, is the family's 8-point transform."""
    return _run(_parsed(form, FORMS16[form], 16), _inputs(x), ops, None, _outputs16)


# The 16-point butterfly as 4 x 4: which twiddle a family forms first is its
# order (the columns' twiddles in turn, or each output's across the columns).
ORDERS16 = ("by_column", "by_output")


def radix16(order, x, first, twiddle, second):
    """y0 .. y15 of x: first(a, b, c, d) is the family's radix-4 butterfly of
    the columns x_j, x_j+4, x_j+8, x_j+12; twiddle(j, k, a) gives output k
    of column j times W^jk (W the sixteenth turn; a itself where the family
    passes it untouched), formed in the order ORDERS16 names; second, the
    radix-4 butterfly across the columns for each k, gives y_k+4m as its
    output m."""
    _check16(order)
    return _run16(order, x, first, twiddle, second)


def _run16(order, x, first, twiddle, second):
    cols = [list(first(x[j], x[j + 4], x[j + 8], x[j + 12])) for j in range(4)]
    pairs = [(j, k) for j in range(4) for k in range(4)]
    for j, k in pairs if order == "by_column" else sorted(pairs, key=lambda p: p[::-1]):
        cols[j][k] = twiddle(j, k, cols[j][k])
    y = [None] * 16
    for k in range(4):
        for m, v in enumerate(second(*(cols[j][k] for j in range(4)))):
            y[k + 4 * m] = v
    return y


@functools.lru_cache(maxsize=None)
def _check16(order):
    if order not in ORDERS16:
        raise SystemExit("radix-16 order %s is not one of %s" % (order, ", ".join(ORDERS16)))
    x = [_Column([float(i == j) for i in range(16)]) for j in range(16)]
    w = lambda e: cmath.exp(-2j * cmath.pi * e / 16)
    y = _run16(order, x, _dft, lambda j, k, a: w(j * k) * a, _dft)
    if any(abs(c - w(j * k)) > 1e-12 for k in range(16) for j, c in enumerate(y[k].c)):
        raise SystemExit("the radix-16 butterfly is not the 16-point transform")
