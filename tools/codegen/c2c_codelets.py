#!/usr/bin/env python3
"""Emits the whole-transform complex codelets of every build.

Usage: c2c_codelets.py <source-stem> <members-header-out> <parts> <build suffix>...
       [--plant fn,m,N,value] [--plant-rader p,m,name,value]
       [--plant-site N,suffix,key,json-value] [--plant-two N,suffix]

The builds are those of the build list in class order (cmake/ZebBuilds.cmake).
Each length's description (c2c_lengths.py) builds one network per direction
(c2c_blocks.py on c2c_net.py); each build issues it with its own parameters.
Before anything is written every issued form is checked, and the script
stops with a message and writes nothing when a check fails:
  - lane by lane, the issued instructions give the network's own value bits
    (the network evaluated on complex values, fused as the build fuses);
  - the outputs are the DFT of random inputs, against a reference in
    compensated sums, within 8 log2(N) 2^-52 of the inputs' norm;
  - the operation counts are those c2c_lengths.py lists for the build;
  - where a length states it (c2c_rader_lengths.RADER_OTHER_PRODUCTS), its
    backward codelet forms plainly the product its forward one fuses in
    just the stated sums of two products, stage by stage (c2c_choices.py);
  - a build's two-transforms-at-once bodies (its two_at_once lengths), run
    as written (c2c_two.py), give each transform the one-at-a-time bits.
--plant (--plant-rader: a Rader kernel constant, c2c_rader_kernel.key) replaces
one stored constant after its formula check, to show that the output checks
catch a wrong constant; --plant-site sets one site choice
of a length in one build (both directions), to show that the count checks
refuse another form; --plant-two swaps the halves of the first load in the
forward two-transform body of a length in one build, to show that the
two-transform check catches it.

Files written:
  sources  <source-stem>_<suffix>_<k>.cpp, k = 1 .. parts, per build, compiled
           by that build alone (so no compile reads another build's bodies),
           each a run of lengths of about the same size, so that no one
           compile holds up a parallel build: the bodies
           c2c_body_n<N>_<fwd|bwd>(in, out, scale) in the build's namespace
           and one ZEB_C2C_CODELET(N, dir) line each (dft/fixed/c2c_frame.h);
           at a two_at_once length also c2c_two_n<N>_<dir>(in, in2, out,
           out2, scale) and the line ZEB_C2C_CODELET_TWO(N, dir), whose batch
           loop runs pairs of transforms through it
  header   ZEB_C2C_MEMBERS_<suffix>(X): X(suffix, N, mirror_exact, recipe) per
           length a build has, as the build promises (c2c_lengths.BUILDS):
           mirror_exact 1 where backward(x)[k] is forward(x)[(N - k) mod N] bit
           for bit, recipe equal between builds promising the same bits.  The
           generator checks both promises on the issued forms.
"""
import functools
import json
import math
import os
import random
import struct
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import c2c_blocks as blocks  # noqa: E402
import c2c_choices  # noqa: E402
import c2c_constants  # noqa: E402
import c2c_pfa  # noqa: E402
import c2c_rader  # noqa: E402
import c2c_rader_kernel  # noqa: E402
import c2c_two  # noqa: E402
from c2c_rader_lengths import RADER, RADER_INNER, RADER_OTHER_PRODUCTS  # noqa: E402
from c2c_lengths import BUILDS, LENGTHS, PLAIN, SPLIT_CORRECTED, SPLIT_COUNTS, expected_counts  # noqa: E402
from c2c_net import Build, Net, counts, emit_body, evaluate_lowered, lower  # noqa: E402
from codegen_common import balanced_parts, c_double, generated_header, map_in_processes, write_generated  # noqa: E402

TRIALS = 6
PLANTED_SITES = {}  # (N, suffix) -> {key: value}
PLANTED_TWO = set()  # (N, suffix)


class CheckFailed(Exception):
    pass


def build_net(n, forward, values, suffix=None):
    desc = LENGTHS[n]
    d = "fwd" if forward else "bwd"
    site = {}
    for part in ("site", "site_" + d, "site_%s" % suffix, "site_%s_%s" % (suffix, d)):
        site.update(desc.get(part, {}))
    site.update(PLANTED_SITES.get((n, suffix), {}))
    net = Net(n, forward, values)
    x = [net.load(j) for j in range(n)]
    method = desc["method"]
    if method == "pow2":
        blocks.assemble(net, blocks.pow2_parts(net, x, site))
    elif method == "codelet3":
        blocks.block3_codelet(net, x, 1)
    elif method == "codelet5":
        blocks.block5_codelet(net, x, 1)
    elif method == "direct":
        blocks.assemble(net, blocks.direct_block(net, x, site))
    elif method == "ct":
        blocks.ct_codelet(net, x, desc["p"], desc["q"], site)
    elif method == "pfa":
        blocks.assemble(net, c2c_pfa.pfa_codelet(net, x, desc["p"], desc["q"], site))
    elif method == "rader":
        c2c_rader.rader_codelet(net, x, RADER[n], site)
    else:
        raise CheckFailed("length %d: unknown method %r" % (n, method))
    if sorted(k for k, _ in net.stores) != list(range(n)):
        raise CheckFailed("length %d: the network does not store every output once" % n)
    return net


def describe(n):
    """The description of a length, as the generated file's comment states it."""
    desc = LENGTHS[n]
    text = desc["method"] + (" %d x %d" % (desc["p"], desc["q"]) if "p" in desc else "")
    return text


def reference_dft(x, forward):
    n = len(x)
    sg = -1 if forward else 1
    turns = [(math.cos(t), sg * math.sin(t)) for t in (2 * math.pi * m / n for m in range(n))]
    out = []
    for k in range(n):
        re, im = [], []
        for j in range(n):
            c, s = turns[(j * k) % n]
            re += [x[j].real * c, -x[j].imag * s]
            im += [x[j].real * s, x[j].imag * c]
        out.append(complex(math.fsum(re), math.fsum(im)))
    return out


def bits(z):
    return struct.pack("<dd", z.real, z.imag)


def check(n, forward, net, build, ins, stores, rng):
    name = "length %d %s, build %s" % (n, "forward" if forward else "backward", build.suffix)
    got = counts(ins, build)
    want = expected_counts(n, forward, build.fused)
    split = SPLIT_COUNTS.get(build.suffix, {}).get(n)
    if split:
        kinds = [op[0] for op in ins]
        got = dict(got, add=kinds.count("add"), sub=kinds.count("sub"))
        add, sub = SPLIT_CORRECTED.get((build.suffix, n, forward), split[0 if forward else 1])
        want = dict(want, add=add, sub=sub)
    if got != want:
        miss = ", ".join("%s %d where %d" % (k, got.get(k, 0), v) for k, v in want.items() if got.get(k) != v)
        raise CheckFailed("%s: operation counts %s, expected %s (%s)" % (name, got, want, miss))
    bound = 8 * max(1, math.log2(n)) * 2.0 ** -52
    for _ in range(TRIALS):
        x = [complex(rng.uniform(-1, 1), rng.uniform(-1, 1)) for _ in range(n)]
        s = rng.choice([1.0, 0.5, 1.0 / n])
        lanes = evaluate_lowered(ins, stores, net.values, x, s)
        whole = net.evaluate(x, s, build.fused)
        for k in range(n):
            if bits(lanes[k]) != bits(whole[k]):
                raise CheckFailed("%s: output %d of the issued form %r differs from the network's %r"
                                  % (name, k, lanes[k], whole[k]))
        ref = reference_dft(x, forward)
        norm = math.sqrt(sum(abs(v) ** 2 for v in x))
        for k in range(n):
            if abs(whole[k] - s * ref[k]) > bound * s * norm:
                raise CheckFailed("%s: output %d is %r, the DFT gives %r" % (name, k, whole[k], s * ref[k]))


def check_two(n, forward, build, text, ins, stores, values, rng):
    name = "length %d %s, build %s, two transforms at once" % (n, "forward" if forward else "backward", build.suffix)
    for _ in range(TRIALS // 2):
        x, x2 = ([complex(rng.uniform(-1, 1), rng.uniform(-1, 1)) for _ in range(n)] for _ in range(2))
        s = rng.choice([1.0, 0.5, 1.0 / n])
        try:
            got = c2c_two.run(text, x, x2, s)
        except (c2c_two.TextFault, KeyError) as e:
            raise CheckFailed("%s: %s" % (name, e))
        for t, xt in enumerate((x, x2)):
            want = evaluate_lowered(ins, stores, values, xt, s)
            if sorted(got[t]) != list(range(n)):
                raise CheckFailed("%s: transform %d does not store every output once" % (name, t + 1))
            for k in range(n):
                if bits(got[t][k]) != bits(want[k]):
                    raise CheckFailed("%s: transform %d output %d is %r, alone it is %r"
                                      % (name, t + 1, k, got[t][k], want[k]))


def check_other_products(n, build, nets):
    """The stated number of sums of two products, by stage, whose plain
    product the backward codelet takes other than the forward one."""
    want = RADER_OTHER_PRODUCTS.get((build.suffix, n))
    if want is None:
        return
    got = c2c_choices.other_products(nets[True], nets[False], n)
    for stage in sorted(set(want) | set(got)):
        if got[stage] != want.get(stage, 0):
            raise CheckFailed("length %d backward, build %s: %d sums of two products (%s) form plainly the "
                              "product that forward fuses, %d stated" % (n, build.suffix, got[stage], stage,
                                                                         want.get(stage, 0)))


def mirror_holds(fwd, bwd, fused, n, rng):
    for _ in range(TRIALS):
        x = [complex(rng.uniform(-1, 1), rng.uniform(-1, 1)) for _ in range(n)]
        f, b = fwd.evaluate(x, 1.0, fused), bwd.evaluate(x, 1.0, fused)
        if any(bits(b[k]) != bits(f[(n - k) % n]) for k in range(n)):
            return 0
    return 1


def generate_length(n, suffixes, values):
    """Length n in every build, issued and checked: per build the suffix, the
    text of its bodies, its members row (n, mirror_exact, recipe) and whether
    its bodies are compiled for size and have two-transform forms."""
    rng = random.Random(5100 + n)
    params = {sfx: BUILDS.get(sfx, PLAIN) for sfx in suffixes}
    forms = {}  # recipe number -> (build, issued instructions)
    out = []
    for b in (Build(sfx, params[sfx]["fused"]) for sfx in suffixes):
        if LENGTHS[n].get("builds") == "plain" and b.fused:
            continue
        nets = {fw: build_net(n, fw, values, b.suffix) for fw in (True, False)}
        issued, text, compact, paired = [], [], False, False
        for fw in (True, False):
            ins, stores = lower(nets[fw], b)
            check(n, fw, nets[fw], b, ins, stores, rng)
            name = "c2c_body_n%d_%s" % (n, "fwd" if fw else "bwd")
            tally = ", ".join("%s %d" % kv for kv in counts(ins, b).items())
            text.append("// %s: %s (%s)\n" % (name, describe(n), tally))
            big = len(ins) > params[b.suffix].get("compact_above", len(ins))
            compact = compact or big
            attribute = "ZEB_C2C_COMPACT" if big else ""
            text.append(emit_body(ins, stores, values, name, c_double, attribute))
            if n in params[b.suffix].get("two_at_once", ()):
                paired = True
                two = emit_body(ins, stores, values, name.replace("body", "two"), c_double, attribute, two=True)
                if fw and (n, b.suffix) in PLANTED_TWO:
                    two = two.replace("two::load_both(in + 0, in2 + 0)", "two::load_both(in2 + 0, in + 0)", 1)
                check_two(n, fw, b, two, ins, stores, values, rng)
                text.append(two)
            issued.append((tuple(ins), tuple(stores)))
        check_other_products(n, b, nets)
        recipe = params[b.suffix].get("recipe_at", {}).get(n, params[b.suffix]["recipe"])
        first = forms.setdefault(recipe, (b.suffix, tuple(issued)))
        if first[1] != tuple(issued):
            raise CheckFailed("length %d: builds %s and %s promise the same bits but issue different "
                              "instructions" % (n, first[0], b.suffix))
        mirror = 0 if n in params[b.suffix]["mirror_inexact"] else 1
        if mirror and not mirror_holds(nets[True], nets[False], b.fused, n, rng):
            raise CheckFailed("length %d, build %s: the backward codelet is not the mirrored forward one"
                              % (n, b.suffix))
        out.append((b.suffix, "".join(text), (n, mirror, recipe), compact, paired))
    return out


def generate(suffixes, values):
    """Per build the list of its lengths' (members row, body text, compact,
    paired), in length order; the lengths are issued and checked in worker
    processes, each length with random inputs of its own."""
    per_length = map_in_processes(functools.partial(generate_length, suffixes=suffixes, values=values),
                                  sorted(LENGTHS))
    codelets = {sfx: [] for sfx in suffixes}
    for rows in per_length:
        for sfx, text, member, compact, paired in rows:
            codelets[sfx].append((member, text, compact, paired))
    return codelets


def write_source(sfx, codelets, command, part, parts):
    """One translation unit of a build: its share of the lengths' bodies and
    their codelet lines."""
    lengths = [member[0] for member, _, _, _ in codelets]
    out = [generated_header(command, ["whole-transform complex codelets of the %s build, part %d of %d: lengths "
                                      % (sfx, part + 1, parts) + ", ".join(str(n) for n in lengths),
                                      "each body's line: its description and its counts (AVX2 by kind, the",
                                      "N products by the scale among mul; the other builds additions and",
                                      "subtractions together, mul the products by constants alone)"]),
           '#include "dft/fixed/c2c_frame.h"\n%s#include "service/build/build.h"\n#include "service/build/vec128.h"\n'
           % ('#include "dft/primitive/two_transform_batch.h"\n' if any(c[3] for c in codelets) else ""),
           '\n#if !ZEB_BUILD_IS(%s)\n#error "this file holds the codelets of the %s build alone"\n#endif\n'
           % (sfx, sfx),
           "ZEB_BUILD_NS_BEGIN\n"]
    out += [text for _, text, _, _ in codelets]
    out.append("ZEB_BUILD_NS_END\n")
    for (n, _, _), _, compact, paired in codelets:
        macro = "ZEB_C2C_CODELET_TWO" if paired else "ZEB_C2C_CODELET_COMPACT" if compact else "ZEB_C2C_CODELET"
        out.append("%s(%d, fwd)\n%s(%d, bwd)\n" % (macro, n, macro, n))
    return "".join(out)


def write_members(codelets, command):
    out = [generated_header(command, ["the codelets each build has: X(suffix, N, mirror_exact, recipe)"]),
           "#ifndef ZEB_DFT_FIXED_C2C_MEMBERS_H\n#define ZEB_DFT_FIXED_C2C_MEMBERS_H\n"]
    for sfx, rows in codelets.items():
        out.append("#define ZEB_C2C_MEMBERS_%s(X) %s\n"
                   % (sfx, " ".join("X(%s, %d, %d, %d)" % ((sfx,) + member) for member, _, _, _ in rows)))
    out.append("#endif\n")
    return "".join(out)


def main(argv):
    args, plant, rader_plants = [], None, []
    it = iter(argv[1:])
    for a in it:
        if a == "--plant":
            plant = next(it)
        elif a == "--plant-rader":
            p, m, name, v = next(it).split(",")
            rader_plants.append(((int(p), int(m), name), float(v)))
        elif a == "--plant-site":
            n, sfx, k, v = next(it).split(",", 3)
            PLANTED_SITES.setdefault((int(n), sfx), {})[k] = json.loads(v)
        elif a == "--plant-two":
            n, sfx = next(it).split(",")
            PLANTED_TWO.add((int(n), sfx))
        else:
            args.append(a)
    stem, header, parts, suffixes = args[0], args[1], int(args[2]), args[3:]
    command = "tools/codegen/c2c_codelets.py <source-stem> <header> %d " % parts + " ".join(suffixes)
    try:
        values = c2c_constants.table()
        values.update(c2c_rader_kernel.stored(RADER))
        values.update(c2c_rader_kernel.stored(RADER_INNER))
        if plant:
            fn, m, n, v = plant.split(",")
            _, key = c2c_constants.reduce(fn, Fraction(int(m), int(n)))
            values[key] = float(v)
        for (p, m, name), v in rader_plants:
            values[c2c_rader_kernel.key(p, m, name)] = v
        codelets = generate(suffixes, values)
    except (CheckFailed, ValueError) as e:
        sys.stderr.write("c2c_codelets.py: %s; nothing written\n" % e)
        return 1
    except KeyError as e:
        sys.stderr.write("c2c_codelets.py: no stored constant %s; nothing written\n" % (e,))
        return 1
    texts = {}
    for sfx, rows in codelets.items():
        for part, run in enumerate(balanced_parts([len(text) for _, text, _, _ in rows], parts)):
            texts["%s_%s_%d.cpp" % (stem, sfx, part + 1)] = write_source(sfx, rows[run.start:run.stop], command,
                                                                        part, parts)
    texts[header] = write_members(codelets, command)
    for path, text in texts.items():
        write_generated(path, text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
