#!/usr/bin/env python3
"""The parallel power-of-two butterfly generator: its eager order is a valid
in-place order that keeps fewer values live than the plain one, and its
32-point check refuses a recipe with a fault.
Usage: ppow2_butterflies_test.py <generator>"""
import os
import sys

generator = sys.argv[1]
sys.path.insert(0, os.path.dirname(os.path.abspath(generator)))
import ppow2_butterflies as pp  # noqa: E402
import mixed_butterflies as mb  # noqa: E402
from codegen_common import schedule  # noqa: E402

failures = 0


def fail(text):
    global failures
    failures += 1
    print("FAIL:", text)


def order_of(g, eager):
    ops, live = pp.fused(g)
    return ops, live, schedule(pp._Fused(g, ops), live, pp.operands, lambda op: op[0] == "load", eager=eager)


def peak_live(g, ops, order):
    last = {}
    for i, (kind, n) in enumerate(order):
        for a in pp.operands(ops[n]) if kind == "node" else [g.stores[n][1]]:
            last[a] = i
    held, peak = set(), 0
    for i, (kind, n) in enumerate(order):
        if kind == "node":
            held.add(n)
        peak = max(peak, len(held))
        held = {a for a in held if last.get(a, -1) > i}
    return peak


for radix, recipe, _ in pp.RECIPES:
    g = mb.graph_of(radix, recipe)
    ops, live, order = order_of(g, True)
    nodes = [n for kind, n in order if kind == "node"]
    stores = [n for kind, n in order if kind == "store"]
    if sorted(nodes) != sorted(live) or sorted(stores) != list(range(len(g.stores))):
        fail("r%d: not every live node and store exactly once" % radix)
    seen = set()
    for kind, n in order:
        if kind == "node" and any(a not in seen for a in pp.operands(ops[n])):
            fail("r%d: node %d before its operands" % (radix, n))
        if kind == "store" and g.stores[n][1] not in seen:
            fail("r%d: store %d before its value" % (radix, n))
        if kind == "node":
            seen.add(n)
    last_load = max(i for i, (kind, n) in enumerate(order) if kind == "node" and ops[n][0] == "load")
    if min(i for i, (kind, _) in enumerate(order) if kind == "store") < last_load:
        fail("r%d: a store before the last load, so out may not alias in" % radix)
    if radix >= 8 and peak_live(g, ops, order) >= peak_live(g, ops, order_of(g, False)[2]):
        fail("r%d: the eager order keeps as many values live as the plain one" % radix)


class Rewired(mb.ComplexGraph):
    """A graph that stores two outputs in each other's places."""

    def store(self, where, a):
        super().store({1: 31, 31: 1}.get(where, where), a)


for graph, counts, message in [(Rewired(), (186, 42), "not the DFT"), (mb.ComplexGraph(), (186, 43), "table says")]:
    y = pp.r32(graph, [graph.load(j) for j in range(32)])
    for k, v in enumerate(y):
        graph.store(k, v)
    try:
        mb.check("r32", 32, graph, counts)
        fail("a faulty 32-point recipe passed (%s)" % message)
    except SystemExit as e:
        if message not in str(e):
            fail("refused for another reason: %s" % e)
sys.exit(1 if failures else 0)
