"""One description per codelet length, the builds' issue parameters and the
operation counts each build's codelets must have.

A description is data: the method that builds the network (c2c_blocks.py)
with its factors, and the per-site choices that fix the network's grouping:
    method   "pow2"       radix 2 first, the odd half by residues mod 4 (2 .. 32)
             "codelet3"   the length-3 codelet form
             "codelet5"   the length-5 codelet form
             "direct"     the direct symmetric block and the output pairs (7, 11)
             "ct"         Cooley-Tukey p x q: blocks of p over inputs q
                          apart first, twiddles, blocks of q (9, 25, 27, 49;
                          64 = 16 x 4 with the blocks 4 x 4)
    p, q     the factors of "ct"
    builds   "plain": only the builds without fused operations have it
    site     choices for both directions, site_fwd / site_bwd for one;
             site_<suffix> and site_<suffix>_<fwd|bwd> add a build's own:
             cos_split {k: [cuts]}  the cosine sum of k as a chain from y_0
                                    over the terms before the first cut, then
                                    partial sums from nothing, joined by adds
             sin_split {k: [cuts]}  the same for the sine sum of k
             nyquist_prods          a Cooley-Tukey stage of even p hands the
                                    eighth-turn values of its last frequency
                                    to the second stage as products, which
                                    fuses them in its pair sums
             pair_order [r...]      the pairs y_r +- y_(p-r) of a direct
                                    block in summing order (Y_0 nests them)
             cos_tree, sin_tree {k: grouping}
                                    the grouping of a sum, e.g.
                                    "((x+0)+(1+2))+3": x is y_0, a digit the
                                    term of that place in the pair order
                                    (cos_tree 0: the block sum)
             negated_sin {k}        those sine sums (of a grouping) are
                                    carried negated
             negative_first<tag> {(k1, r)}  the rotations of the cosine
                                    values of k1 and residue r start from
                                    the negative term (the values carried
                                    negated, the next sums subtract them)
             negative_first<tag> {(k1, r)}
                                    the rotations of the cosine values of
                                    k1 and residue r carry them negated, so
                                    the plain sums after them subtract
             anchors<tag> {r: a}    a Cooley-Tukey stage starts the block of
                                    residue r at the input a, rotated by
                                    a k / N (the same transform)
             other_first<tag> {k}   the two-term sine sum of k of a direct
                                    or (other_first_plain<tag>, over the
                                    parts without sine) Winograd 5-point
                                    block starts from the product a plain
                                    chain fuses
             fused_negative<tag>    a rotation whose cosine part has two
                                    negative terms forms it positive, as
                                    -|c p| - |s q| in one fused operation
                                    (fused builds only)
             fuse_y0<tag>           the plain sum Y_0 of the blocks tagged
                                    takes its pending product y_0 fused.
             Tags name a block's place: "1" the first stage, "a" and "b" the
             second stage over the cosine and over the sine values, "z" the
             zero branch; an inner scheme appends its own ("b1" the first
             stage of the second-stage scheme over the sine values).
             fuse_second<tag>       a butterfly of two Prods forms the first
                                    and fuses the second (the other way
                                    round by default)
    "pfa"        prime-factor p x q (c2c_pfa.py), the rows in c2c_pfa_lengths.py
    "rader"      Rader's method (c2c_rader.py), the rows in c2c_rader_lengths.py

Counts: for the fused build by kind, the multiplications including the N by
the scale; for the others additions and subtractions together and the
products by constants without the scale.  bwd lists what differs backward.
"""

from c2c_pfa_lengths import (AVX7, AVX7_FWD, AVX11, AVX11_BWD, AVX11_FWD, PFA_CORRECTED, PFA_FUSED_COUNTS,
                              PFA_LENGTHS, PFA_MIRROR_INEXACT, PFA_PLAIN_COUNTS, PFA_SPLIT_COUNTS)
from c2c_rader_lengths import (RADER, RADER_CORRECTED, RADER_FUSED_COUNTS, RADER_LENGTHS, RADER_MET_AS_STATED,
                               RADER_MIRROR_INEXACT, RADER_MIRROR_INEXACT_BY_BUILD,
                               RADER_PLAIN_COUNTS, RADER_SPLIT_COUNTS, RADER_SPLIT_CORRECTED)
from c2c_composite_lengths import (COMPOSITE_CORRECTED, COMPOSITE_FUSED_COUNTS, COMPOSITE_KERNELS, COMPOSITE_LENGTHS,
                                   COMPOSITE_MIRROR_INEXACT, COMPOSITE_PLAIN_COUNTS, COMPOSITE_S3K,
                                   COMPOSITE_SPLIT_CORRECTED, COMPOSITE_SPLIT_COUNTS)

LENGTHS = {
    2: dict(method="pow2"),
    3: dict(method="codelet3"),
    4: dict(method="pow2"),
    5: dict(method="codelet5"),
    7: dict(method="direct", site_avx=AVX7, site_avx_fwd=AVX7_FWD),
    8: dict(method="pow2"),
    9: dict(method="ct", p=3, q=3, site={"fuse_y0b": True}),
    11: dict(method="direct", site={"cos_split": {5: [3]}},
             site_fwd={"sin_split": {1: [3]}}, site_bwd={"sin_split": {5: [3]}},
             site_avx=AVX11, site_avx_fwd=AVX11_FWD, site_avx_bwd=AVX11_BWD),
    16: dict(method="pow2"),
    25: dict(method="ct", p=5, q=5, site_fwd={"negative_first": {(1, 2), (1, 3), (2, 2), (2, 3)}}),
    27: dict(method="ct", p=3, q=9, site={"fuse_y0b": True, "fuse_y0b1": True, "fuse_y0ab": True, "fuse_y0bb": True},
             site_fwd={"negative_first": {(1, 1), (1, 2), (1, 4)}}),
    32: dict(method="pow2"),
    49: dict(method="ct", p=7, q=7),
    64: dict(method="ct", p=16, q=4, site_avx2={"nyquist_prods": True}),
}
LENGTHS.update(PFA_LENGTHS)
LENGTHS.update(RADER_LENGTHS)
LENGTHS.update(COMPOSITE_LENGTHS)
for _p, _rows in COMPOSITE_KERNELS.items():
    RADER[_p]["kernel"].update(_rows)
for _p, _rows in COMPOSITE_S3K.items():
    RADER[_p]["s3k"].update(_rows)

# suffix -> issue parameters; a build not named here issues like "sse2".
#   fused    product-sums as fused multiply-adds
#   recipe   builds of one recipe promise the same bits at every length they
#            share (the generator refuses to write when their issued
#            instructions differ)
#   recipe_at {N: recipe}  lengths where the build has a grouping of its own
#   mirror_inexact  the lengths whose backward codelet is not promised to
#            give the forward one's outputs k and N - k exchanged bit for bit
#            (at every other length the generator checks that it does)
#   compact_above  a body of more instructions, and its batch loop, are
#            compiled for size (ZEB_C2C_COMPACT in dft/fixed/c2c_frame.h)
#   two_at_once  the lengths whose batch loop runs pairs of transforms, one
#            in each 128-bit half of the four-double registers, through the
#            same instructions (dft/primitive/two_transform_batch.h); the
#            lengths left out ran no faster in pairs
BUILDS = {
    "avx2": dict(fused=True, recipe=2, mirror_inexact={5, 11, 18, 22, 25, 27, 33, 40, 44},
                 two_at_once=set(range(2, 65)) - {16, 32}),
    "avx": dict(fused=False, recipe=1, recipe_at={7: 3, 11: 3, 22: 3, 28: 3, 33: 3, 35: 3, 45: 3},
                mirror_inexact={11, 22, 33, 44}, two_at_once=set(range(2, 65)) - {16, 32}),
}
PLAIN = dict(fused=False, recipe=1, mirror_inexact={11, 22, 25, 33, 44}, compact_above=2000)
BUILDS["ssse3"] = dict(PLAIN, recipe_at={45: 4})  # 45's 9-point blocks over the column 4
for _by_build in (PFA_MIRROR_INEXACT, RADER_MIRROR_INEXACT_BY_BUILD):
    for _sfx, _lengths in _by_build.items():
        _b = BUILDS.setdefault(_sfx, dict(PLAIN))
        _b["mirror_inexact"] = _b["mirror_inexact"] | _lengths
for _b in list(BUILDS.values()) + [PLAIN]:
    _b["mirror_inexact"] = _b["mirror_inexact"] | RADER_MIRROR_INEXACT | COMPOSITE_MIRROR_INEXACT

# Fused build: (add, sub, mul, fma, swap, flip), bwd: the entries that differ.
FUSED_COUNTS = {
    2: ((1, 1, 2, 0, 0, 0), {}),
    3: ((2, 1, 3, 3, 1, 0), {}),
    4: ((4, 4, 4, 0, 1, 1), {}),
    5: ((6, 4, 7, 6, 2, 0), {}),
    7: ((9, 6, 10, 15, 3, 3), {}),
    8: ((12, 12, 9, 2, 3, 3), {}),
    9: ((14, 9, 16, 17, 4, 3), {}),
    11: ((17, 10, 18, 43, 5, 5), {}),
    16: ((32, 32, 22, 8, 7, 7), {}),
    25: ((58, 42, 61, 76, 12, 10), {"add": 60, "sub": 40}),
    27: ((65, 49, 73, 77, 13, 12), {"add": 68, "sub": 45}),
    32: ((80, 80, 54, 28, 15, 15), {}),
    49: ((126, 84, 127, 246, 24, 24), {}),
    64: ((192, 192, 130, 76, 31, 31), {}),
}
FUSED_COUNTS.update(PFA_FUSED_COUNTS)
FUSED_COUNTS.update(RADER_FUSED_COUNTS)
FUSED_COUNTS.update(COMPOSITE_FUSED_COUNTS)

# Other builds: (additions and subtractions, products by constants, swap, flip).
PLAIN_COUNTS = {
    2: (2, 0, 0, 0), 3: (6, 2, 1, 0), 4: (8, 0, 1, 1), 5: (16, 8, 2, 0), 7: (30, 18, 3, 3),
    11: (70, 50, 5, 5), 8: (26, 2, 3, 3), 16: (72, 12, 7, 7), 32: (188, 44, 15, 15), 9: (40, 20, 4, 3),
    25: (176, 112, 12, 10), 27: (190, 110, 13, 12), 49: (456, 324, 24, 24), 64: (460, 132, 31, 31),
}
PLAIN_COUNTS.update(PFA_PLAIN_COUNTS)
PLAIN_COUNTS.update(RADER_PLAIN_COUNTS)
PLAIN_COUNTS.update(COMPOSITE_PLAIN_COUNTS)


# Builds that state additions and subtractions apart: suffix -> {N: ((add,
# sub) forward, (add, sub) backward)}.
SPLIT_COUNTS = {
    "avx": {2: ((1, 1), (1, 1)), 3: ((3, 3), (3, 3)), 4: ((4, 4), (4, 4)), 5: ((9, 7), (9, 7)),
            7: ((16, 14), (15, 15)), 8: ((13, 13), (13, 13)), 9: ((20, 20), (20, 20)),
            11: ((32, 38), (36, 34)), 16: ((36, 36), (36, 36))},
}
for _sfx, _rows in PFA_SPLIT_COUNTS.items():
    SPLIT_COUNTS.setdefault(_sfx, {}).update(_rows)
SPLIT_COUNTS["avx"].update(RADER_SPLIT_COUNTS)
SPLIT_COUNTS["avx"].update(COMPOSITE_SPLIT_COUNTS)

# Where a stated count cannot be met, the count the network has, and why.
# Forward 27: the stated forward count has one subtraction more than the
# backward one with the same products and fused operations; the two
# directions run the same network up to carried signs, which move operations
# between additions and subtractions but never add one.
CORRECTED = {
    (27, True): {"sub": 48},
}
CORRECTED.update(PFA_CORRECTED)
CORRECTED.update(RADER_CORRECTED)
CORRECTED.update(COMPOSITE_CORRECTED)

# The same for the stated splits: (suffix, N, forward) -> (add, sub).
SPLIT_CORRECTED = dict(RADER_SPLIT_CORRECTED)
SPLIT_CORRECTED.update(COMPOSITE_SPLIT_CORRECTED)


# The stated fused counts that must be met, with no correction on them.
MET_AS_STATED = dict(RADER_MET_AS_STATED)


def expected_counts(n, forward, fused):
    if fused:
        base, bwd = FUSED_COUNTS[n]
        c = dict(zip(("add", "sub", "mul", "fma", "swap", "flip"), base))
        if not forward:
            c.update(bwd)
        fixed = CORRECTED.get((n, forward), {})
        held = [k for k in MET_AS_STATED.get(n, ()) if k in fixed]
        if held:
            raise ValueError("length %d %s: a correction of the stated %s, which must be met as stated"
                             % (n, "forward" if forward else "backward", ", ".join(held)))
        c.update(fixed)
        return c
    return dict(zip(("addsub", "mul", "swap", "flip"), PLAIN_COUNTS[n]))
