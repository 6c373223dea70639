"""Runs the text of a two-transforms-at-once codelet body in Python, lane by
lane, so that the generator checks what it wrote: each half of every
register must hold its own transform's value, as the one-at-a-time
instructions give it.  The text is the one emit_body writes with two set:
declarations const two::pd v = two::op(args); and the stores
two::store_both(out + a, out2 + b, v);.
"""
import math
import re

from c2c_net import _round_fused

_DECL = re.compile(r"const two::pd (\w+) = two::(\w+)\((.*)\);$")
_STORE = re.compile(r"two::store_both\((out2?) \+ (\d+), (out2?) \+ (\d+), (\w+)\);$")
_LOAD = re.compile(r"(in2?) \+ (\d+), (in2?) \+ (\d+)$")
_FUSED = {"fmadd": "madd", "fmsub": "msub", "fnmadd": "nmadd", "fnmsub": "nmsub"}


class TextFault(Exception):
    pass


def run(text, x, x2, s):
    """The outputs of both transforms ({k: complex} each) of the body text for
    inputs x and x2 (complex lists) and scale s."""
    reg, outs = {}, {"out": {}, "out2": {}}
    for line in text.split("\n"):
        line = line.strip()
        m = _DECL.match(line)
        if m:
            name, op, args = m.groups()
            reg[name] = _apply(op, [a.strip() for a in args.split(",")], reg, x, x2, s)
            continue
        m = _STORE.match(line)
        if m:
            p, a, q, b, v = m.groups()
            v = reg[v]
            outs[p][int(a) // 2], outs[q][int(b) // 2] = complex(v[0], v[1]), complex(v[2], v[3])
            continue
        if line and not line.startswith(("inline", "}", "//", "ZEB_")):
            raise TextFault("a line the two-transform body should not hold: %r" % line)
    return outs["out"], outs["out2"]


def _apply(op, args, reg, x, x2, s):
    if op == "load_both":
        m = _LOAD.match(", ".join(args))
        if not m:
            raise TextFault("a load of %r" % (args,))
        ins = {"in": x, "in2": x2}
        lo, hi = ins[m.group(1)][int(m.group(2)) // 2], ins[m.group(3)][int(m.group(4)) // 2]
        return (lo.real, lo.imag, hi.real, hi.imag)
    if op == "set_both":
        lo, hi = float(args[0]), float(args[1])
        return (lo, hi, lo, hi)
    if op == "dup":
        if args != ["scale"]:
            raise TextFault("a broadcast of %r" % (args,))
        return (s,) * 4
    a = reg[args[0]]
    if op == "swap":
        return (a[1], a[0], a[3], a[2])
    b = reg[args[1]]
    if op == "add":
        return tuple(p + q for p, q in zip(a, b))
    if op == "sub":
        return tuple(p - q for p, q in zip(a, b))
    if op == "mul":
        return tuple(p * q for p, q in zip(a, b))
    if op == "flip":
        return tuple(-p if math.copysign(1.0, q) < 0 else p for p, q in zip(a, b))
    if op in _FUSED:
        c = reg[args[2]]
        return tuple(_round_fused(p, q, r, _FUSED[op]) for p, q, r in zip(a, b, c))
    raise TextFault("an operation two::%s" % op)
