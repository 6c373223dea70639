"""Shared pieces of the kernel generators (Python 3 standard library only).

A generator describes each kernel as straight-line arithmetic in a graph and
lets the graph write the C++.  The graphs never regroup, reorder operands of a
chain or fold constants: every operation a recipe asks for is one rounded IEEE
double operation in the output, so the recipe alone decides the result bits.
Identical operations on identical operands are formed once (a shared inner
sum is computed once).

API
---
generated_header(command, summary_lines) -> str
    The first lines of every generated file: the "generated, do not edit"
    line, the command that made it and the summary (recipe, counts).

balanced_parts(sizes, parts) -> list of index ranges
    Cuts a sequence into that many contiguous runs whose largest total size
    is as small as it can be: the split of one generated source into
    translation units of even compile time.

map_in_processes(fn, items) -> list
    [fn(item) for item in items], spread over worker processes; the first
    exception in item order is raised, as the loop would raise it.

c_double(x) -> str
    A C++ literal that converts to exactly the double x (shortest round trip;
    signed zeros kept).

Nodes -- the core every graph builds on (these below, the engine's and the
    c2c network's): nodes (kind, operands...), stores, and
    g.live(roots) -> the nodes the stores (or roots) depend on; a subclass
    whose kinds place their operands otherwise says where by _inputs(op).
    Nodes(share=True) forms an operation asked for twice once; with
    share=False the nodes are the recipe's program, in its order (the
    stream and the scalar power-of-two kernels, whose bits and registers
    rest on that order).

The butterflies of radix 4, 8 and 16 (4 x 4) are written once, in
radix_forms.py, with each family's operation order as a row of data.

ScalarGraph -- real values, one double per value.
    g.load(expr)          -> value; expr is C++ text, e.g. "in[3]"
    g.add(a, b), g.sub(a, b), g.neg(a)   (neg is exact: a sign flip)
    g.mul(a, c)           c: a float constant, or "s" for the scale argument
    g.const(c)            the literal c as an operand, e.g. g.sub(g.const(0.0), a)
    g.store(expr, a)      e.g. g.store("out[3]", v)
    g.emit(indent)        -> C++ statements: all loads, the operations, then
                             all stores (so out may alias in)
    g.emit_scheduled(indent)
                          -> the same in the recipe's order, loads at first use
                             and stores once the last load is done
    g.emit_program(load_name, indent)
                          -> every node in the order it was formed, one
                             statement each (a load named load_name(i), the
                             i-th load), then the stores: a graph of
                             share=False written as its recipe's program
    g.counts()            -> (additions and subtractions, multiplications)
    g.evaluate(loads, s)  -> the stored values, computed in Python's doubles
                             (the same rounded operations), for self-checks

ComplexGraph -- complex values (re, im); the same operations part by part:
    g.load(j), g.add, g.sub, g.neg, g.store(k, a)
    g.mulc(a, c)          c * a, c a real constant
    g.muls(a)             s * a, s the scale argument
    g.J(a)                (a.im, -a.re) = -i a, exact
    g.nJ(a)               (-a.im, a.re) = +i a, exact
    g.xmul(a, p, q)       (p * a.im, q * a.re): the swapped product that
                          forms c * J(a) as xmul(a, c, -c)
    g.rot(a, k0, k1, k2, k3)
                          (k0 * a.re + k1 * a.im, k2 * a.im + k3 * a.re): any
                          complex product by constants, trivial factors (1, 0)
                          included as real multiplications
    g.lower(load, store)  -> ScalarGraph of the same operations, load(j) and
                          store(k) giving the C++ text of (re, im)
    g.emit_paired(load, store, indent, width)
                          -> C++ on 128-bit pairs (real half low) using the
                          vocabulary of service/build/vec128.h (or another
                          width of WIDTHS); load(j) gives an expression,
                          store(k, name) a statement
    g.counts()            -> (complex additions, complex multiplications)

PairGraph -- two complex values per 256-bit register; see its docstring.
QuadGraph -- four complex values per pair of 256-bit registers (real parts in
    one, imaginary parts in the other), for split data; see its docstring.
StreamGraph -- Nodes without sharing: two complex values per 256-bit
    register in program order, with
    fused multiply-adds, direction-dependent steps and outputs handed on as
    they are made; see its docstring.
"""

import functools
import multiprocessing
import os
import struct

# The instruction text of each operation, by register width: the
# vocabularies of service/build/vec128.h (vec) and vec256.h (vec4) and the
# C++ operators of scalar code.  {0}, {1}, ... are the operands; an emitter
# spells an operation only through spell().
WIDTHS = {
    "vec": {"type": "vec::pd", "add": "vec::add({0}, {1})", "sub": "vec::sub({0}, {1})", "mul": "vec::mul({0}, {1})",
            "swap": "vec::swap({0})", "neg": "vec::neg({0})", "flip": "vec::flip({0}, {1})",
            "mul_mi": "vec::mul_mi({0})", "mul_pi": "vec::mul_pi({0})", "conj": "vec::conj({0})",
            "lo": "vec::lo({0})", "hi": "vec::hi({0})", "dup_lo": "vec::dup_lo({0})", "dup_hi": "vec::dup_hi({0})",
            "lows": "vec::lows({0}, {1})", "highs": "vec::highs({0}, {1})", "ld": "vec::ld({0})",
            "ldu": "vec::ldu({0})", "st": "vec::st({0}, {1});", "stu": "vec::stu({0}, {1});",
            "set": "vec::set({0})", "pack": "vec::set({0}, {1})", "dup": "vec::dup({0})",
            "madd": "vec::fmadd({0}, {1}, {2})", "msub": "vec::fmsub({0}, {1}, {2})",
            "nmadd": "vec::fnmadd({0}, {1}, {2})", "nmsub": "vec::fnmsub({0}, {1}, {2})"},
    "vec4": {"type": "vec4::pd", "add": "vec4::add({0}, {1})", "sub": "vec4::sub({0}, {1})",
             "mul": "vec4::mul({0}, {1})", "swap": "vec4::swap({0})", "flip": "vec4::flip({0}, {1})",
             "join": "vec4::join<{2}, {3}>({0}, {1})", "mirror": "vec4::mirror({0}, {1})",
             "transpose": "vec4::transpose({0}, {1});", "ldu": "vec4::ldu({0})", "stu": "vec4::stu({0}, {1});",
             "set": "vec4::set({0})", "dup": "vec4::dup({0})"},
    # plain C++ arithmetic, on doubles or on a lane type with its operators
    "scalar": {"type": "double", "add": "{0} + {1}", "sub": "{0} - {1}", "mul": "{0} * {1}", "neg": "-{0}"},
    # the fixed-length kernels' names over vec4 (dft/fixed/fixed_arith.h)
    "fixed": {"type": "pd", "add": "add({0}, {1})", "sub": "sub({0}, {1})", "mul": "mul({0}, {1})",
              "add_m": "add_m({0}, {1})", "madd": "MA::madd({0}, {1}, {2})", "msub": "MA::msub({0}, {1}, {2})",
              "nmadd": "MA::nmadd({0}, {1}, {2})", "maddsub": "MA::maddsub({0}, {1}, {2})",
              "msubadd": "MA::msubadd({0}, {1}, {2})", "swap": "vec4::swap({0})", "times_i": "times_i({0})",
              "times_minus_i": "times_minus_i({0})", "flip": "vec4::flip({0}, {1})", "dup": "dup({0})",
              "pm": "plus_minus_si<Fwd>({0}, {1}, &{2}, &{3});"},
}


# The AVX build's two transforms at once: the vec vocabulary, each register
# doubled (dft/primitive's two:: layer), whose loads, stores and constants
# name both transforms' places and so have names of their own.
WIDTHS["two"] = {kind: text.replace("vec::", "two::") for kind, text in WIDTHS["vec"].items()}
WIDTHS["two"].update(ld="two::load_both({0})", st="two::store_both({0}, {1});", set="two::set_both({0})",
                     pack="two::set_both({0}, {1})")


def spell(width, kind, *args):
    """The text of operation kind on the operands args at the width."""
    return WIDTHS[width][kind].format(*args)


def declare(width, name, expr):
    """const <register type> name = expr;"""
    return "const %s %s = %s;" % (WIDTHS[width]["type"], name, expr)


def write_generated(path, text):
    """Writes a generated file, making its folder in the build tree first; a
    file that already holds text is left alone, so that a generator change
    which keeps its output rebuilds nothing (the build restats outputs)."""
    if os.path.exists(path):
        with open(path) as f:
            if f.read() == text:
                return
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def balanced_parts(sizes, parts):
    def runs(limit):  # the fewest runs of at most limit each, greedily
        out, start, total = [], 0, 0
        for i, size in enumerate(sizes):
            if total + size > limit and i > start:
                out.append(range(start, i))
                start, total = i, 0
            total += size
        return out + [range(start, len(sizes))]

    low, high = max(sizes), sum(sizes)
    while low < high:
        mid = (low + high) // 2
        if len(runs(mid)) <= parts:
            high = mid
        else:
            low = mid + 1
    out = runs(low)
    return out + [range(len(sizes), len(sizes))] * (parts - len(out))


# At most this many workers, so that a generator beside a parallel build
# does not take the whole machine.
MAX_WORKERS = 8


def _exit_as_value(fn, item):
    # A worker that raised SystemExit would end without answering and leave
    # the pool waiting for its result forever, and an exception raised on in
    # the parent would leave the pool while other workers still write their
    # results, where terminating it can hang: both come back as values, raised
    # once every item has answered.
    try:
        return None, fn(item)
    except (Exception, SystemExit) as stop:
        return stop, None


def map_in_processes(fn, items):
    items = list(items)
    workers = min(MAX_WORKERS, len(os.sched_getaffinity(0)), len(items))
    if workers < 2:
        return [fn(item) for item in items]
    with multiprocessing.get_context("fork").Pool(workers) as pool:
        answers = list(pool.imap(functools.partial(_exit_as_value, fn), items))
        pool.close()
        pool.join()
    for stop, _ in answers:
        if stop is not None:
            raise stop
    return [value for _, value in answers]


def generated_header(command, summary_lines):
    lines = ["// generated, do not edit", "// made by: " + command]
    lines += ["// " + s if s else "//" for s in summary_lines]
    return "\n".join(lines) + "\n"


def cos_sin_series(x):
    """cos and sin of the Decimal x by their series after reduction to
    [-pi, pi], in the caller's decimal context (the generators use 50
    digits): terms are summed while they are at least 1e-48."""
    from decimal import Decimal
    pi = Decimal("3.14159265358979323846264338327950288419716939937510")
    two_pi = 2 * pi
    x = x - two_pi * int(x / two_pi)
    if x > pi:
        x -= two_pi
    c, s, term, k = Decimal(0), Decimal(0), Decimal(1), 0
    while abs(term) >= Decimal(10) ** -48:
        if k % 4 == 0:
            c += term
        elif k % 4 == 1:
            s += term
        elif k % 4 == 2:
            c -= term
        else:
            s -= term
        k += 1
        term = term * x / k
    return +c, +s


def exact_cos_sin(num, den):
    """cos and sin of pi num/den to about 48 digits, as decimals: the
    generators' reference for the values they store."""
    from decimal import Decimal, localcontext
    with localcontext() as ctx:
        ctx.prec = 50
        pi = Decimal("3.14159265358979323846264338327950288419716939937510")
        return cos_sin_series(pi * num / den)


def c_double(x):
    x = float(x)
    if x == 0.0:
        return "-0.0" if struct.pack(">d", x)[0] & 0x80 else "0.0"
    text = repr(x)
    if "e" not in text and "." not in text and "inf" not in text:
        text += ".0"
    return text


# Where a node's operands sit, for the kinds with other than one at 1
_OPERANDS = {"load": (), "add": (1, 2), "sub": (1, 2), "mulv": (1, 2), "mirror": (1, 2), "join": (1, 3),
             "psum": (1, 3), "cpsum": (1, 3), "tr": (1, 2, 3, 4)}


class Nodes:
    """The generators' graph core: operations in SSA form, each node a tuple
    (kind, operands...), and the stores (where, node).  With share, an
    operation asked for again is the node already formed; without, every
    request is a node of its own, so the nodes are the recipe's program in
    its order."""

    def __init__(self, share=True):
        self.ops = []
        self.memo = {}
        self.stores = []
        self.share = share

    def _node(self, *key):
        if not self.share:
            self.ops.append(key)
            return len(self.ops) - 1
        if key not in self.memo:
            self.memo[key] = len(self.ops)
            self.ops.append(key)
        return self.memo[key]

    def _inputs(self, op):
        """The nodes op reads."""
        return [op[i] for i in _OPERANDS.get(op[0], (1,))]

    def live(self, roots=None):
        """The nodes the stores (or the nodes roots) depend on."""
        live = set()
        stack = list(roots) if roots is not None else [a for _, a in self.stores]
        while stack:
            n = stack.pop()
            if n not in live:
                live.add(n)
                stack += self._inputs(self.ops[n])
        return live


def run_pairs(g, load, kinds):
    """g's nodes run on (re, im) pairs in Python's doubles, as the checks run
    them: load(j) gives the pair of load j; add and sub act part by part and
    neg negates both parts unless kinds says otherwise; any other kind is
    kinds[kind](a, op, val), a the pair of the node's first operand and val
    the pairs so far.  Returns every node's pair."""
    val = []
    for op in g.ops:
        kind = op[0]
        if kind == "load":
            val.append(load(op[1]))
            continue
        a = val[op[1]]
        if kind in kinds:
            val.append(kinds[kind](a, op, val))
        elif kind in ("add", "sub"):
            b = val[op[2]]
            val.append((a[0] + b[0], a[1] + b[1]) if kind == "add" else (a[0] - b[0], a[1] - b[1]))
        elif kind == "neg":
            val.append((-a[0], -a[1]))
        else:
            raise SystemExit("operation %s has no Python form" % kind)
    return val


class _Graph(Nodes):
    """Nodes with the sum, difference and negation every graph shares."""

    def add(self, a, b):
        return self._node("add", a, b)

    def sub(self, a, b):
        return self._node("sub", a, b)

    def neg(self, a):
        return self._node("neg", a)

    def store(self, where, a):
        self.stores.append((where, a))

    def _declare(self, vtype, name, load, expr):
        """One constant declaration per live node, in graph order: the loads
        (load gives the expression of a load's operand) apart from the
        operations (expr gives the expression of an operation node), so a
        routine reads all its input before it writes any output."""
        live = self.live()
        loads, body = [], []
        for n, op in enumerate(self.ops):
            if n not in live:
                continue
            if op[0] == "load":
                loads.append("const %s %s = %s;" % (vtype, name(n), load(op[1])))
            else:
                body.append("const %s %s = %s;" % (vtype, name(n), expr(op)))
        return loads, body


def schedule(graph, live, operands, is_load, eager=False):
    """The recipe's order for a routine on `graph`: the live nodes in graph
    order, each load just before its first use, each store (as an index into
    graph.stores) as soon as its value exists and the last load is done, so
    that out may alias in.  Returns a list of ("node", n) and ("store", i).
    With eager, an operation whose operands exist runs as soon as it is the
    last use of one of them (it frees a value for the one it forms), so a
    butterfly's sum and difference run side by side."""
    order, done = [], set()
    loads_left = sum(1 for n in live if is_load(graph.ops[n]))
    pending = list(range(len(graph.stores)))
    uses, users = {}, {}
    for n in live:
        for a in operands(graph.ops[n]):
            uses[a] = uses.get(a, 0) + 1
            users.setdefault(a, []).append(n)
    for _, a in graph.stores:
        uses[a] = uses.get(a, 0) + 1

    def ready_killers(n):
        """Users of n's operands that could run now and free one."""
        for a in operands(graph.ops[n]):
            for u in users.get(a, []):
                if u not in done and all(b in done for b in operands(graph.ops[u])):
                    if any(uses[b] == 1 for b in operands(graph.ops[u])):
                        return u
        return None

    def put(n):
        nonlocal loads_left
        for a in operands(graph.ops[n]):
            if a not in done:
                put(a)
        done.add(n)
        loads_left -= bool(is_load(graph.ops[n]))
        order.append(("node", n))
        for a in operands(graph.ops[n]):
            uses[a] -= 1
        if eager and not loads_left:
            flush()
        while eager:
            u = ready_killers(n)
            if u is None:
                break
            put(u)

    def flush():
        nonlocal pending
        order.extend(("store", i) for i in pending if graph.stores[i][1] in done)
        pending = [i for i in pending if graph.stores[i][1] not in done]

    for n, op in enumerate(graph.ops):
        if n in live and n not in done and not is_load(op):
            put(n)
            if not loads_left:
                flush()
    for i in pending:
        if graph.stores[i][1] not in done:
            put(graph.stores[i][1])
    flush()
    return order


class Constants:
    """Constant registers of a routine: one named register per distinct tuple
    of lane values (told apart by spelling, so -0.0 and 0.0 differ), in the
    order of first use; declare(name, spellings) writes one's declaration."""

    def __init__(self, declare):
        self.declare = declare
        self.names = {}

    def __call__(self, *lanes):
        key = tuple(c_double(v) for v in lanes)
        if key not in self.names:
            self.names[key] = "k%d" % len(self.names)
        return self.names[key]

    def declarations(self):
        return [self.declare(kn, v) for v, kn in self.names.items()]


class _Constants(Constants):
    """The vocabulary's constant registers; "vs" holds the scale when used."""

    def __init__(self, width):
        super().__init__(lambda kn, v: declare(width, kn, spell(width, "set", ", ".join(v))))
        self.width = width
        self.scale = False

    def declarations(self):
        lines = super().declarations()
        if self.scale:
            lines.append(declare(self.width, "vs", spell(self.width, "dup", "s")))
        return lines


def pair_body(width, g, outs, expr, load=None):
    """The live nodes of g towards outs as statements on registers of one
    complex value at the width, every load before every store (so out may be
    in): load(v, j) the statement that forms v from input j (an unaligned
    load by default), expr(v, op, k) the expression of an operation, k(lo,
    hi) naming a constant register."""
    k = Constants(lambda kn, v: declare(width, kn, spell(width, "set", ", ".join(v))))
    lines = []
    live = g.live(outs)
    for v, op in enumerate(g.ops):
        if v not in live:
            continue
        if op[0] == "load":
            default = declare(width, "v%d" % v, spell(width, "ldu", "in + %d * is" % op[1]))
            lines.append(load(v, op[1]) if load else default)
        else:
            lines.append(declare(width, "v%d" % v, expr(v, op, k)))
    stores = [spell(width, "stu", "out + %d * os" % kk, "v%d" % o) for kk, o in enumerate(outs)]
    return k.declarations() + lines + stores


class ScalarGraph(_Graph):
    def load(self, expr):
        return self._node("load", expr)

    def const(self, c):
        return self._node("const", float(c))

    def mul(self, a, c):
        if c != "s" and struct.pack(">d", float(c))[0] & 0x80:
            # (-c) a is exactly -(c a): one product serves both signs
            return self.neg(self._node("mul", a, -float(c)))
        return self._node("mul", a, c if c == "s" else float(c))

    def counts(self):
        live = self.live()
        adds = sum(1 for n in live if self.ops[n][0] in ("add", "sub"))
        muls = sum(1 for n in live if self.ops[n][0] == "mul")
        return adds, muls

    def evaluate(self, loads, s=1.0):
        """Runs the graph in Python's doubles (the same rounded operations):
        loads maps each load expression to its value; returns a dict from
        store expression to value."""
        val = []
        for op in self.ops:
            kind = op[0]
            if kind == "load":
                val.append(loads[op[1]])
            elif kind == "add":
                val.append(val[op[1]] + val[op[2]])
            elif kind == "sub":
                val.append(val[op[1]] - val[op[2]])
            elif kind == "neg":
                val.append(-val[op[1]])
            elif kind == "const":
                val.append(op[1])
            else:
                val.append((s if op[2] == "s" else op[2]) * val[op[1]])
        return {expr: val[a] for expr, a in self.stores}

    @staticmethod
    def _expr(op, name):
        kind = op[0]
        if kind == "load":
            return op[1]
        if kind in ("add", "sub"):
            return spell("scalar", kind, name(op[1]), name(op[2]))
        if kind == "neg":
            return spell("scalar", "neg", name(op[1]))
        return spell("scalar", "mul", "s" if op[2] == "s" else c_double(op[2]), name(op[1]))

    def emit(self, indent="  "):
        name = lambda n: "t%d" % n
        loads, body = self._declare("double", name, lambda e: e, lambda op: self._expr(op, name))
        stores = ["%s = %s;" % (e, name(a)) for e, a in self.stores]
        return "".join(indent + line + "\n" for line in loads + body + stores)

    def emit_program(self, load_name, indent="  "):
        names, loads, temps, lines = [], 0, 0, []
        for op in self.ops:
            if op[0] == "const":
                names.append(c_double(op[1]))
                continue
            if op[0] == "load":
                names.append(load_name(loads))
                loads += 1
            else:
                names.append("t%d" % temps)
                temps += 1
            lines.append("const double %s = %s;" % (names[-1], self._expr(op, names.__getitem__)))
        lines += ["%s = %s;" % (e, names[a]) for e, a in self.stores]
        return "".join(indent + line + "\n" for line in lines)

    def emit_scheduled(self, indent="  "):
        """emit() in the recipe's order instead: each load just before its
        first use, each store as soon as its value exists but after the last
        load (so out may still alias in), which keeps fewer values live in a
        long routine.  The same operations, so the same bits."""
        name = lambda n: "t%d" % n
        operands = lambda op: [op[1], op[2]] if op[0] in ("add", "sub") else [] if op[0] == "load" else [op[1]]
        lines = []
        for kind, n in schedule(self, self.live(), operands, lambda op: op[0] == "load"):
            if kind == "node":
                lines.append("const double %s = %s;" % (name(n), self._expr(self.ops[n], name)))
            else:
                e, a = self.stores[n]
                lines.append("%s = %s;" % (e, name(a)))
        return "".join(indent + line + "\n" for line in lines)


class ComplexGraph(_Graph):
    def load(self, j):
        return self._node("load", j)

    def mulc(self, a, c):
        return self._node("mulc", a, float(c))

    def muls(self, a):
        return self._node("muls", a)

    def J(self, a):
        return self._node("J", a)

    def nJ(self, a):
        return self._node("nJ", a)

    def xmul(self, a, p, q):
        return self._node("xmul", a, float(p), float(q))

    def rot(self, a, k0, k1, k2, k3):
        return self._node("rot", a, float(k0), float(k1), float(k2), float(k3))

    def counts(self):
        live = self.live()
        adds = sum(1 for n in live if self.ops[n][0] in ("add", "sub"))
        muls = sum({"mulc": 1, "muls": 1, "xmul": 1, "rot": 2}.get(self.ops[n][0], 0) for n in live)
        adds += sum(1 for n in live if self.ops[n][0] == "rot")
        return adds, muls

    def lower(self, load, store):
        g = ScalarGraph()
        val = {}
        for n, op in enumerate(self.ops):
            kind = op[0]
            if kind == "load":
                re, im = load(op[1])
                val[n] = (g.load(re), g.load(im))
                continue
            a = val[op[1]]
            if kind in ("add", "sub"):
                b = val[op[2]]
                f = g.add if kind == "add" else g.sub
                val[n] = (f(a[0], b[0]), f(a[1], b[1]))
            elif kind == "neg":
                val[n] = (g.neg(a[0]), g.neg(a[1]))
            elif kind == "mulc":
                val[n] = (g.mul(a[0], op[2]), g.mul(a[1], op[2]))
            elif kind == "muls":
                val[n] = (g.mul(a[0], "s"), g.mul(a[1], "s"))
            elif kind == "J":
                val[n] = (a[1], g.neg(a[0]))
            elif kind == "nJ":
                val[n] = (g.neg(a[1]), a[0])
            elif kind == "xmul":
                val[n] = (g.mul(a[1], op[2]), g.mul(a[0], op[3]))
            elif kind == "rot":
                k0, k1, k2, k3 = op[2:]
                val[n] = (g.add(g.mul(a[0], k0), g.mul(a[1], k1)), g.add(g.mul(a[1], k2), g.mul(a[0], k3)))
        for k, a in self.stores:
            re, im = store(k)
            g.store(re, val[a][0])
            g.store(im, val[a][1])
        return g

    def emit_paired(self, load, store, indent="  ", width="vec"):
        k = _Constants(width)
        name = lambda n: "v%d" % n
        v = lambda kind, *args: spell(width, kind, *args)

        def expr(op):
            kind, a = op[0], name(op[1])
            if kind in ("add", "sub"):
                return v(kind, a, name(op[2]))
            if kind == "neg":
                return v("neg", a)
            if kind == "mulc":
                return v("mul", a, k(op[2], op[2]))
            if kind == "muls":
                k.scale = True
                return v("mul", a, "vs")
            if kind == "J":
                return v("mul_mi", a)
            if kind == "nJ":
                return v("mul_pi", a)
            if kind == "xmul":
                return v("mul", v("swap", a), k(op[2], op[3]))
            k0, k1, k2, k3 = op[2:]
            return v("add", v("mul", a, k(k0, k2)), v("mul", v("swap", a), k(k1, k3)))

        loads, body = self._declare(WIDTHS[width]["type"], name, load, expr)
        head = k.declarations()
        stores = [store(kk, name(a)) for kk, a in self.stores]
        return "".join(indent + line + "\n" for line in head + loads + body + stores)


class PairGraph(_Graph):
    """Two complex values per 256-bit register: lanes (re, im) of the low value,
    then (re, im) of the high one.  Every operation acts lane by lane, so a
    recipe written here gives, lane for lane, the bits of the same operations
    on single values; the recipe decides which values share a register.
        g.load(j)             -> (x_j, x_j+1)
        g.add, g.sub, g.neg
        g.mul(a, k)           k: four lane constants
        g.muls(a)             times the scale argument
        g.swap(a)             (re, im) exchanged in each half
        g.flip(a, m)          negates the lanes where m (four 0/1) is 1
        g.join(a, ha, b, hb)  (half ha of a, half hb of b), halves 0 low, 1 high
        g.store(k, a)         -> (y_k, y_k+1)
        g.emit(indent)        C++ with the vocabulary of service/build/vec256.h;
                              loads and stores through the template's Io
        g.evaluate(x, s)      Python run: x a list of complex inputs; returns
                              {k: complex} for every stored value
    """

    def load(self, j):
        return self._node("load", j)

    def mul(self, a, k):
        return self._node("mul", a, tuple(float(v) for v in k))

    def muls(self, a):
        return self._node("muls", a)

    def swap(self, a):
        return self._node("swap", a)

    def flip(self, a, m):
        return self._node("flip", a, tuple(m))

    def join(self, a, ha, b, hb):
        return self._node("join", a, ha, b, hb)

    def evaluate(self, x, s=1.0):
        val = []
        for op in self.ops:
            kind = op[0]
            if kind == "load":
                lo, hi = x[op[1]], x[op[1] + 1]
                val.append((lo.real, lo.imag, hi.real, hi.imag))
                continue
            a = val[op[1]]
            if kind == "add":
                val.append(tuple(p + q for p, q in zip(a, val[op[2]])))
            elif kind == "sub":
                val.append(tuple(p - q for p, q in zip(a, val[op[2]])))
            elif kind == "neg":
                val.append(tuple(-p for p in a))
            elif kind == "mul":
                val.append(tuple(k * p for k, p in zip(op[2], a)))
            elif kind == "muls":
                val.append(tuple(s * p for p in a))
            elif kind == "swap":
                val.append((a[1], a[0], a[3], a[2]))
            elif kind == "flip":
                val.append(tuple(-p if m else p for p, m in zip(a, op[2])))
            elif kind == "join":
                b = val[op[3]]
                val.append(a[2 * op[2]:2 * op[2] + 2] + b[2 * op[4]:2 * op[4] + 2])
        out = {}
        for k, a in self.stores:
            v = val[a]
            out[k], out[k + 1] = complex(v[0], v[1]), complex(v[2], v[3])
        return out

    def emit(self, indent="  "):
        k = _Constants("vec4")
        name = lambda n: "v%d" % n
        v = lambda kind, *args: spell("vec4", kind, *args)

        def expr(op):
            kind, a = op[0], name(op[1])
            if kind in ("add", "sub"):
                return v(kind, a, name(op[2]))
            if kind == "neg":
                return v("flip", a, k(*(-0.0,) * 4))
            if kind == "mul":
                return v("mul", a, k(*op[2]))
            if kind == "muls":
                k.scale = True
                return v("mul", a, "vs")
            if kind == "swap":
                return v("swap", a)
            if kind == "flip":
                return v("flip", a, k(*(-0.0 if m else 0.0 for m in op[2])))
            return v("join", a, name(op[3]), op[2], op[4])

        loads, body = self._declare(WIDTHS["vec4"]["type"], name, lambda j: "Io::ld(in + %d)" % (2 * j), expr)
        head = k.declarations()
        stores = ["Io::st(out + %d, %s);" % (2 * kk, name(a)) for kk, a in self.stores]
        return "".join(indent + line + "\n" for line in head + loads + body + stores)


class QuadGraph(ComplexGraph):
    """Four complex values of split data: lane l of the real register and of
    the imaginary register is value l.  Every operation acts lane by lane;
    only the transposition and the mirror move values between lanes.
        g.load(j)             -> x_j .. x_j+3 from the real and imaginary arrays
        g.add, g.sub, g.neg, g.muls(a)
        g.J(a), g.nJ(a)       -i a and +i a: the parts exchange roles, one negated
        g.rot(a, k0, k1, k2, k3)
                              (k0 re + k1 im, k2 im + k3 re), each k four lane
                              constants
        g.tr(a, b, c, d, i)   the quad of lane i of a, b, c and d
        g.mirror(a, b)        (b_0, a_3, a_2, a_1)
        g.store(k, a)         -> y_k .. y_k+3
        g.emit(indent)        C++ with the vocabulary of service/build/vec256.h on
                              the arrays ir, ii, or_, oi (scale s)
        g.evaluate(x, s)      Python run; returns {k: complex} for each output
    """

    def rot(self, a, k0, k1, k2, k3):
        return self._node("rot", a, *(tuple(float(v) for v in k) for k in (k0, k1, k2, k3)))

    def tr(self, a, b, c, d, i):
        return self._node("tr", a, b, c, d, i)

    def mirror(self, a, b):
        return self._node("mirror", a, b)

    def evaluate(self, x, s=1.0):
        val = []  # (re lanes, im lanes)
        for op in self.ops:
            kind = op[0]
            if kind == "load":
                v = x[op[1]:op[1] + 4]
                val.append(([z.real for z in v], [z.imag for z in v]))
                continue
            a = val[op[1]]
            if kind in ("add", "sub"):
                b = val[op[2]]
                f = (lambda p, q: p + q) if kind == "add" else (lambda p, q: p - q)
                val.append(tuple([f(p, q) for p, q in zip(a[t], b[t])] for t in range(2)))
            elif kind == "neg":
                val.append(tuple([-p for p in a[t]] for t in range(2)))
            elif kind == "muls":
                val.append(tuple([s * p for p in a[t]] for t in range(2)))
            elif kind == "J":
                val.append((a[1], [-p for p in a[0]]))
            elif kind == "nJ":
                val.append(([-p for p in a[1]], a[0]))
            elif kind == "rot":
                k0, k1, k2, k3 = op[2:]
                val.append(([k0[l] * a[0][l] + k1[l] * a[1][l] for l in range(4)],
                            [k2[l] * a[1][l] + k3[l] * a[0][l] for l in range(4)]))
            elif kind == "tr":
                src = [val[v] for v in op[1:5]]
                i = op[5]
                val.append(tuple([q[t][i] for q in src] for t in range(2)))
            elif kind == "mirror":
                b = val[op[2]]
                val.append(tuple([b[t][0], a[t][3], a[t][2], a[t][1]] for t in range(2)))
        out = {}
        for k, a in self.stores:
            for l in range(4):
                out[k + l] = complex(val[a][0][l], val[a][1][l])
        return out

    def emit(self, indent="  "):
        live = self.live()
        k = _Constants("vec4")
        v = lambda kind, *args: spell("vec4", kind, *args)
        let = lambda name, expr: declare("vec4", name, expr)

        part = {}  # node -> (real expression name, imaginary expression name)
        lines, loads = [], []
        neg = None
        done_tr = {}
        for n, op in enumerate(self.ops):
            if n not in live:
                continue
            kind = op[0]
            r, i = "v%dr" % n, "v%di" % n
            if kind == "load":
                loads.append(let(r, v("ldu", "ir + %d" % op[1])))
                loads.append(let(i, v("ldu", "ii + %d" % op[1])))
                part[n] = (r, i)
                continue
            if kind == "tr":
                group = op[1:5]
                if group not in done_tr:
                    names = ["q%d_%d" % (n, l) for l in range(4)]
                    for t in range(2):
                        args = ", ".join(part[u][t] for u in group)
                        outs = ", ".join("%s%s" % (nm, "ri"[t]) for nm in names)
                        lines.append("%s %s;" % (WIDTHS["vec4"]["type"], outs))
                        lines.append(v("transpose", args, outs))
                    done_tr[group] = names
                nm = done_tr[group][op[5]]
                part[n] = (nm + "r", nm + "i")
                continue
            a = part[op[1]]
            if kind in ("add", "sub"):
                b = part[op[2]]
                for t, name in ((0, r), (1, i)):
                    lines.append(let(name, v(kind, a[t], b[t])))
                part[n] = (r, i)
                continue
            if kind in ("neg", "J", "nJ"):
                neg = neg or k(*(-0.0,) * 4)
            if kind == "neg":
                lines.append(let(r, v("flip", a[0], neg)))
                lines.append(let(i, v("flip", a[1], neg)))
            elif kind == "J":
                lines.append(let(i, v("flip", a[0], neg)))
                part[n] = (a[1], i)
                continue
            elif kind == "nJ":
                lines.append(let(r, v("flip", a[1], neg)))
                part[n] = (r, a[0])
                continue
            elif kind == "muls":
                k.scale = True
                lines.append(let(r, v("mul", a[0], "vs")))
                lines.append(let(i, v("mul", a[1], "vs")))
            elif kind == "rot":
                k0, k1, k2, k3 = (k(*c) for c in op[2:])
                lines.append(let(r, v("add", v("mul", a[0], k0), v("mul", a[1], k1))))
                lines.append(let(i, v("add", v("mul", a[1], k2), v("mul", a[0], k3))))
            elif kind == "mirror":
                b = part[op[2]]
                lines.append(let(r, v("mirror", a[0], b[0])))
                lines.append(let(i, v("mirror", a[1], b[1])))
            part[n] = (r, i)
        head = k.declarations()
        stores = []
        for kk, a in self.stores:
            stores.append(v("stu", "or_ + %d" % kk, part[a][0]))
            stores.append(v("stu", "oi + %d" % kk, part[a][1]))
        return "".join(indent + line + "\n" for line in head + loads + lines + stores)


def _fma(a, b, c):
    """a b + c rounded once."""
    from fractions import Fraction
    return float(Fraction(a) * Fraction(b) + Fraction(c))


class StreamGraph(Nodes):
    """Straight-line arithmetic of the fixed-length kernels (the vocabulary of
    dft/fixed/fixed_arith.h), kept in the order the recipe gives it: an input
    is read where the recipe first needs it and an output handed on as soon
    as it is made, so the caller's adapters decide where values come from and
    go, and no more values stay live than the recipe needs.  Nothing is
    shared (Nodes with share=False) or reordered.  A value is one complex number (both halves of a
    register do the same).
        g.const(c)            dup(c), one register per distinct c
        g.input(i)            input i; g.output(k, a) hands a on as output k
        g.add, g.sub, g.mul   part by part; g.add_m: the sum on the multiplier
                              of the fused build (a 1 + b, the same bits)
        g.madd(a, b, c), g.msub, g.nmadd
                              a b + c, a b - c, c - a b: one rounding where the
                              build fuses, the rounded product first elsewhere
        g.maddsub(a, b, c), g.msubadd
                              (a b - c, a b + c) and (a b + c, a b - c) by part
        g.swap(a), g.times_i(a), g.times_minus_i(a), g.negate(a)   exact
        g.turn_i(a)           -sigma i a (sigma = +1 forward, -1 backward)
        g.sub_fwd(a, b)       a - sigma b
        g.turn_fused(a, b, c) msubadd forward, maddsub backward
        g.pm(a, b)            -> (a + sigma i b, a - sigma i b), one step
        g.emit(read, write)   C++ lines; read % i an input, write % (k, name)
        g.evaluate(x, fwd, fused) -> {k: (re, im)} in Python's doubles
        g.counts()            -> {"add": .., "mul": .., "fma": ..}
    """

    _CALLS = ("add", "sub", "mul", "add_m", "madd", "msub", "nmadd", "maddsub", "msubadd", "swap", "times_i",
              "times_minus_i")

    def __init__(self):
        super().__init__(share=False)
        self.consts = {}

    def const(self, c):
        c = float(c)
        if c not in self.consts:
            self.consts[c] = self._node("const", c)
        return self.consts[c]

    def input(self, i):
        return self._node("in", i)

    def output(self, k, a):
        self._node("out", k, a)

    def pm(self, a, b):
        n = self._node("pm", a, b)
        return n, self._node("pm_minus", n)

    def __getattr__(self, kind):
        if kind in self._CALLS or kind in ("negate", "turn_i", "sub_fwd", "turn_fused"):
            return lambda *args: self._node(kind, *args)
        raise AttributeError(kind)

    def counts(self):
        c = {"add": 0, "mul": 0, "fma": 0}
        for op in self.ops:
            if op[0] in ("add", "sub", "add_m", "sub_fwd", "pm"):
                c["add"] += 2 if op[0] == "pm" else 1
            elif op[0] == "mul":
                c["mul"] += 1
            elif op[0] in ("madd", "msub", "nmadd", "maddsub", "msubadd", "turn_fused"):
                c["fma"] += 1
        return c

    def emit(self, read, write, indent="  "):
        name = lambda n: "v%d" % n
        f = lambda kind, *args: spell("fixed", kind, *args)
        lines = []
        for n, op in enumerate(self.ops):
            kind, args = op[0], [name(a) for a in op[1:]]
            if kind == "const":
                expr = f("dup", c_double(op[1]))
            elif kind == "in":
                expr = read % op[1]
            elif kind == "out":
                lines.append(write % (op[1], name(op[2])))
                continue
            elif kind == "pm":
                lines.append("%s %s, %s;" % (WIDTHS["fixed"]["type"], name(n), name(n + 1)))
                lines.append(f("pm", args[0], args[1], name(n), name(n + 1)))
                continue
            elif kind == "pm_minus":
                continue
            elif kind == "negate":
                expr = f("flip", args[0], f("dup", "-0.0"))
            elif kind == "turn_i":
                expr = "Fwd ? %s : %s" % (f("times_minus_i", *args), f("times_i", *args))
            elif kind == "sub_fwd":
                expr = "Fwd ? %s : %s" % (f("sub", *args), f("add", *args))
            elif kind == "turn_fused":
                expr = "Fwd ? %s : %s" % (f("msubadd", *args), f("maddsub", *args))
            else:
                expr = f(kind, *args)
            lines.append(declare("fixed", name(n), expr))
        return "".join(indent + line + "\n" for line in lines)

    def evaluate(self, x, fwd, fused):
        mul_add = _fma if fused else (lambda a, b, c: a * b + c)
        val, out = [], {}
        sigma = 1 if fwd else -1
        for op in self.ops:
            kind = op[0]
            a, b, c = (val[v] if isinstance(v, int) and kind not in ("in", "out") else None
                       for v in (list(op[1:]) + [None] * 3)[:3])
            if kind == "const":
                r = (op[1], op[1])
            elif kind == "in":
                r = (x[op[1]].real, x[op[1]].imag)
            elif kind == "out":
                out[op[1]] = val[op[2]]
                r = None
            elif kind in ("add", "add_m"):
                r = (a[0] + b[0], a[1] + b[1])
            elif kind == "sub":
                r = (a[0] - b[0], a[1] - b[1])
            elif kind == "mul":
                r = (a[0] * b[0], a[1] * b[1])
            elif kind == "madd":
                r = tuple(mul_add(a[t], b[t], c[t]) for t in range(2))
            elif kind == "msub":
                r = tuple(mul_add(a[t], b[t], -c[t]) for t in range(2))
            elif kind == "nmadd":
                r = tuple(mul_add(-a[t], b[t], c[t]) for t in range(2))
            elif kind in ("maddsub", "msubadd", "turn_fused"):
                odd_minus = kind == "msubadd" or (kind == "turn_fused" and fwd)
                s = (1, -1) if odd_minus else (-1, 1)
                r = tuple(mul_add(a[t], b[t], s[t] * c[t]) for t in range(2))
            elif kind == "swap":
                r = (a[1], a[0])
            elif kind == "times_i" or (kind == "turn_i" and not fwd):
                r = (-a[1], a[0])
            elif kind in ("times_minus_i", "turn_i"):
                r = (a[1], -a[0])
            elif kind == "negate":
                r = (-a[0], -a[1])
            elif kind == "sub_fwd":
                r = (a[0] - b[0], a[1] - b[1]) if fwd else (a[0] + b[0], a[1] + b[1])
            elif kind == "pm":  # a + sigma i b, then a - sigma i b
                r = (a[0] - sigma * b[1], a[1] + sigma * b[0])
                val.append(r)
                r = (a[0] + sigma * b[1], a[1] - sigma * b[0])
            elif kind == "pm_minus":
                continue
            else:
                raise SystemExit("operation %s has no Python form" % kind)
            val.append(r)
        return out
