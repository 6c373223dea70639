"""The radix-4 butterfly of every generator, written once; each family's
operation order is a form, a row of the table FORMS.

    y0 = (x0 + x2) + (x1 + x3)      y1 = (x0 - x2) + R (x1 - x3)
    y2 = (x0 + x2) - (x1 + x3)      y3 = (x0 - x2) - R (x1 - x3)

R is the quarter turn of the family's direction.  The families agree on
these operations and differ in their order (which pair is summed first,
whether the even or the odd outputs are formed first), in how R is taken
(its own step, or folded into the sum that uses it) and in the sign of R
(a backward member may keep R = -i and swap the signs of y1 and y3).  The
order is what a family's output and bits rest on: a graph names and emits
its values in the order they are formed and a stream emits in program
order, so a form is exactly the order the family's files were written in.

A form is a sequence of steps "names = kind operands", where names are one
value or two (for a kind that forms a pair), operands are x0 .. x3 or
earlier names, and a name may be formed again (the scaled first stage).
The kinds are the family's operations, handed to radix4() as callables:

    add a b, sub a b    a + b, a - b
    scale a             the scale argument times a (identity where absent)
    turn a              R a
    addt a b, subt a b  a + R b, a - R b, one operation
    turnsub a b         R (a - b), one operation
    pm a b              (a - R b, a + R b), one operation

radix4() first works a form out with R as a symbol and refuses one whose
outputs are not the butterfly's, so a mistyped row fails before a family
uses it.
"""

import functools

# The terms of y0 .. y3 over x0 .. x3, with R as the symbol "R": a form must
# reach exactly these (checked by _meaning).
_DFT4 = (((1, 0), (1, 0), (1, 0), (1, 0)), ((1, 0), (0, 1), (-1, 0), (0, -1)),
         ((1, 0), (-1, 0), (1, 0), (-1, 0)), ((1, 0), (0, -1), (-1, 0), (0, 1)))

_FIRST = "s02 = add x0 x2; s13 = add x1 x3; d02 = sub x0 x2; d13 = sub x1 x3"
_SCALED = "s02 = scale s02; s13 = scale s13; d02 = scale d02; d13 = scale d13"

FORMS = {
    # the small codelets and the mixed-radix passes: sums first, the odd
    # outputs before the even ones, R = -i in both directions with the signs
    # of y1 and y3 swapped backward
    "codelet_fwd": _FIRST + "; " + _SCALED + "; r = turn d13; y1 = add d02 r; y3 = sub d02 r;"
                   " y0 = add s02 s13; y2 = sub s02 s13",
    "codelet_bwd": _FIRST + "; " + _SCALED + "; r = turn d13; y1 = sub d02 r; y3 = add d02 r;"
                   " y0 = add s02 s13; y2 = sub s02 s13",
    # the split codelets' quads: as the codelets forward, outputs in order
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
}


def _steps(form):
    return _parsed(form, FORMS[form])


@functools.lru_cache(maxsize=None)
def _parsed(form, text):
    steps = []
    for step in text.split(";"):
        names, call = step.split("=")
        kind, *args = call.split()
        steps.append(([n.strip() for n in names.split(",")], kind, args))
    if not _meaning(steps):
        raise SystemExit("radix-4 form %s is not the 4-point transform" % form)
    return steps


def _meaning(steps):
    """The outputs of the form as terms over x0 .. x3 (coefficients of 1 and
    R), each R a symbol; scale and the sign of R are the family's own."""
    v = {"x%d" % j: tuple((int(i == j), 0) for i in range(4)) for j in range(4)}
    plus = lambda a, b: tuple((p[0] + q[0], p[1] + q[1]) for p, q in zip(a, b))
    minus = lambda a, b: tuple((p[0] - q[0], p[1] - q[1]) for p, q in zip(a, b))
    turn = lambda a: tuple((-p[1], p[0]) for p in a)  # R (c + d R) = c R - d, R^2 = -1
    kinds = {"add": plus, "sub": minus, "scale": lambda a: a, "turn": turn,
             "addt": lambda a, b: plus(a, turn(b)), "subt": lambda a, b: minus(a, turn(b)),
             "turnsub": lambda a, b: turn(minus(a, b)),
             "pm": lambda a, b: (minus(a, turn(b)), plus(a, turn(b)))}
    for names, kind, args in steps:
        r = kinds[kind](*(v[a] for a in args))
        for n, val in zip(names, (r,) if len(names) == 1 else r):
            v[n] = val
    # A backward form with R kept as -i has y1 and y3 exchanged
    want = list(_DFT4)
    if v["y1"] == _DFT4[3]:
        want[1], want[3] = want[3], want[1]
    return [v["y%d" % k] for k in range(4)] == want


def radix4(form, x, ops, bind=None):
    """y0 .. y3 of x by the steps of FORMS[form]; ops maps each kind the form
    uses to the family's operation.  bind(name, value), when given, sees each
    value as it is formed and returns the value the later steps use (a
    stream hands outputs on there, a text form names its lines)."""
    v = {"x%d" % j: a for j, a in enumerate(x)}
    ops = dict({"scale": lambda a: a}, **ops)
    for names, kind, args in _steps(form):
        r = ops[kind](*(v[a] for a in args))
        for n, val in zip(names, (r,) if len(names) == 1 else r):
            v[n] = bind(n, val) if bind else val
    return [v["y%d" % k] for k in range(4)]
