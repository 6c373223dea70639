#!/usr/bin/env python3
"""Checks that the kernels speak the register vocabulary and no private one.

Usage: vocab_check.py <source-dir>
       vocab_check.py --self-test

The vocabulary of each register width is service/build/vec128.h (vec) and
service/build/vec256.h (vec4), with the complex register forms both include
(vec_forms.h).  Outside them, in dfti/, dft/, trans/ and
service/, the check fails (exit 1) on
  * an operator of its own: a definition of operator+, operator- or
    operator* (scalar complex values are not registers, but one spelling of
    their arithmetic is enough too), or a function or lambda whose whole
    body is one raw arithmetic or shuffle intrinsic, which names an
    instruction the vocabulary already has or should gain;
  * a file that calls raw vector intrinsics without saying why in its head
    comment (the first comment of the file names the word "intrinsics").
Instructions that are no register arithmetic (prefetches, fences, the pause
of a spin loop, the floating-point control word) are not counted.

It prints the files with raw vector intrinsics and the files with operators
of their own, and the two counts, so that a change can quote them.
"""
import os
import re
import sys
import tempfile

VOCABULARY = {os.path.join("service", "build", name) for name in ("vec128.h", "vec256.h", "vec_forms.h")}
ROOTS = ["dfti", "dft", "trans", "service"]

INTRINSIC = re.compile(r"\b_mm(?:256)?_(\w+)\s*\(")
NOT_REGISTERS = re.compile(r"^(prefetch|sfence|lfence|mfence|pause|getcsr|setcsr)$")
ARITHMETIC = (r"_mm(?:256)?_(?:add|sub|mul|div|xor|and|or|andnot|shuffle|unpack|permute|blend|addsub|movedup|fm|fnm)"
              r"\w*\s*\(")
OPERATOR = re.compile(r"\boperator\s*[-+*]\s*\(")
# One-line definitions: `... name(params) { return _mm_add_pd(...); }` and
# lambdas `[...](params) { return _mm_...(...); }`.
WRAPPER = re.compile(r"(?:\w+\s*\([^()]*\)|\]\s*\([^()]*\)(?:\s*->\s*[\w:]+)?)"
                     r"\s*(?:const\s*)?\{\s*return\s+" + ARITHMETIC)


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def head_comment(text):
    """The first comment of the file: a /* */ block or a run of // lines."""
    body = text.lstrip()
    if body.startswith("/*"):
        end = body.find("*/")
        return body[: end if end >= 0 else len(body)]
    lines = []
    for line in body.splitlines():
        if not line.startswith("//"):
            break
        lines.append(line)
    return "\n".join(lines)


def scan(path):
    """(raw vector intrinsics used, own operator lines, head says why)."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    code = strip_comments(text)
    raw = sorted({m.group(1) for m in INTRINSIC.finditer(code) if not NOT_REGISTERS.match(m.group(1))})
    own = [line.strip() for line in code.splitlines() if OPERATOR.search(line) or WRAPPER.search(line)]
    return raw, own, "intrinsics" in head_comment(text)


def sources(root):
    for top in ROOTS:
        for d, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if name.endswith((".h", ".cpp", ".c")):
                    path = os.path.join(d, name)
                    rel = os.path.relpath(path, root)
                    if rel not in VOCABULARY:
                        yield rel, path


def check(root, out=sys.stdout):
    raw_files, own_files, unexplained = [], [], []
    for rel, path in sorted(sources(root)):
        raw, own, why = scan(path)
        if raw:
            raw_files.append(rel)
            if not why:
                unexplained.append(rel)
        if own:
            own_files.append((rel, own))
    print(f"files with raw vector intrinsics outside the vocabulary: {len(raw_files)}", file=out)
    for rel in raw_files:
        print(f"  {rel}", file=out)
    print(f"files with operators of their own: {len(own_files)}", file=out)
    for rel, own in own_files:
        print(f"  {rel}: {own[0]}" + (f" (and {len(own) - 1} more)" if len(own) > 1 else ""), file=out)
    for rel in unexplained:
        print(f"error: {rel} calls raw vector intrinsics and its head comment does not say why", file=out)
    for rel, _ in own_files:
        print(f"error: {rel} defines operators of its own: write them with vec/vec4, or add what is "
              "missing to the vocabulary", file=out)
    return 1 if unexplained or own_files else 0


def self_test():
    cases = [
        # (file text, whether the check must fail)
        ("/* Uses vec. */\ninline vec::pd f(vec::pd a) { return vec::add(a, a); }\n", False),
        ("/* Streams with raw intrinsics: the vocabulary has no streaming store. */\n"
         "void f(double* p, __m128d v) { _mm_stream_pd(p, v); }\n", False),
        ("/* Prefetches only. */\nvoid f(const char* p) { _mm_prefetch(p, _MM_HINT_T0); _mm_sfence(); }\n", False),
        ("/* No reason given. */\nvoid f(double* p, __m128d v) { _mm_storeu_pd(p, v); }\n", True),
        ("/* Reason: intrinsics for the moves. */\ninline V add(V a, V b) { return _mm_add_pd(a, b); }\n", True),
        ("/* Reason: intrinsics. */\nauto t = [](V a) { return _mm_shuffle_pd(a, a, 1); };\n", True),
        ("/* Uses vec. */\nstruct Q { vec::pd v; };\ninline Q operator+(Q a, Q b) { return {vec::add(a.v, b.v)}; }\n",
         True),
        ("/* Uses vec. */\n// inline V add(V a, V b) { return _mm_add_pd(a, b); } in a comment\n", False),
    ]
    failures = 0
    for text, must_fail in cases:
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "dft", "x"))
            with open(os.path.join(root, "dft", "x", "k.h"), "w") as f:
                f.write(text)
            with open(os.devnull, "w") as quiet:
                failed = check(root, quiet) != 0
        if failed != must_fail:
            failures += 1
            print(f"self-test: expected {'a failure' if must_fail else 'a pass'} on:\n{text}")
    print("self-test " + ("failed" if failures else "passed"))
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    return check(argv[1])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
