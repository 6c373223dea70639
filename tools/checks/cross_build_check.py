#!/usr/bin/env python3
"""Checks the rule that keeps the processor builds apart.

Usage: cross_build_check.py <list-dir>
       cross_build_check.py --self-test
<list-dir> holds baseline.txt and class_<k>.txt (k a class of the build list,
service/build/builds.txt), one object file per line.  Fails (exit 1) when
  * a per-build object defines an external symbol that is neither an extern "C"
    name carrying its build's suffix nor a name inside its build's namespace
    (a weak template or inline instance there could be taken by another build);
  * an object holds an instruction above its class's instruction set (the
    baseline's is class 0's);
  * code of a higher build that serves class k holds an instruction above class
    k's set.  A member serves class k when class k's objects refer to it, when
    slot k of a dispatch row names it, when a baseline symbol carrying class
    k's suffix refers to it, or when such a member refers to it in turn.
--self-test assembles small objects with and without such faults and checks
that exactly the faulty ones are reported.
"""
import bisect
import collections
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from build_list import read_builds  # noqa: E402

BUILDS = read_builds()
SUFFIXES = [b.suffix for b in BUILDS]
NAMESPACES = {b.suffix: b.namespace for b in BUILDS}

# --- instruction sets ----------------------------------------------------------
# Class k's code may use the instructions of classes 0..k; each class adds the
# ones below (class 4 adds every VEX encoding, class 5 the AVX2, FMA, BMI and
# LZCNT ones).  EVEX (AVX-512) belongs to no class.
SSE3 = {"addsubpd", "addsubps", "haddpd", "haddps", "hsubpd", "hsubps", "movddup", "movshdup", "movsldup", "lddqu",
        "fisttp", "fisttps", "fisttpl", "fisttpll", "monitor", "mwait"}
SSSE3 = {"pshufb", "palignr", "pabsb", "pabsw", "pabsd", "phaddw", "phaddd", "phaddsw", "phsubw", "phsubd", "phsubsw",
         "pmaddubsw", "pmulhrsw", "psignb", "psignw", "psignd"}
SSE4 = {"blendpd", "blendps", "blendvpd", "blendvps", "pblendvb", "pblendw", "dppd", "dpps", "extractps", "insertps",
        "movntdqa", "mpsadbw", "packusdw", "pcmpeqq", "pextrb", "pextrd", "pextrq", "phminposuw", "pinsrb", "pinsrd",
        "pinsrq", "pmaxsb", "pmaxsd", "pmaxud", "pmaxuw", "pminsb", "pminsd", "pminud", "pminuw", "pmuldq", "pmulld",
        "ptest", "roundpd", "roundps", "roundsd", "roundss", "pcmpestri", "pcmpestrm", "pcmpistri", "pcmpistrm",
        "pcmpgtq", "crc32b", "crc32w", "crc32l", "crc32q", "crc32", "popcnt", "popcntw", "popcntl", "popcntq"}
SSE4_PATTERN = re.compile(r"^pmov[sz]x(bw|bd|bq|wd|wq|dq)$")
BMI = re.compile(r"^(andn|bextr|blsi|blsmsk|blsr|tzcnt|lzcnt|bzhi|mulx|pdep|pext|rorx|sarx|shlx|shrx)[wlq]?$")
AVX2_ONLY = re.compile(r"^(vpbroadcast[bwdq]|vbroadcasti128|vperm2i128|vinserti128|vextracti128|vpermq|vpermd|"
                       r"vpermps|vpermpd|vpblendd|vpmaskmov[dq]|vps[lr]lv[dq]|vpsravd|v(p?)gather\w+)$")
FMA = re.compile(r"^vf(n?)m(add|sub)")
# VEX integer instructions that AVX itself has for 256-bit registers.
AVX_YMM_INTEGER = re.compile(r"^(vptest|vpermil\w+|vperm2f128)$")
# Non-vector mnemonics that also start with 'v'.
NOT_VEX = re.compile(r"^v(err|erw|mcall|mlaunch|mresume|mxoff|mxon|mread|mwrite|mptrld|mptrst|mclear|mfunc)")
PREFIXES = {"rep", "repz", "repnz", "repe", "repne", "lock", "data16", "addr32", "cs", "ds", "ss", "es", "fs", "gs",
            "notrack", "bnd", "rex", "rex.w", "rex.W"}
NO_CLASS = len(SUFFIXES)
_CLASS_OF = {}  # instruction_class by what decides it


def instruction_class(mnemonic, operands):
    """The lowest class whose instruction set has this instruction."""
    if "%zmm" in operands or "{%k" in operands or mnemonic.startswith("k"):
        return NO_CLASS
    key = (mnemonic, "%ymm" in operands, "(" in operands, operands.startswith("%xmm"))
    if key not in _CLASS_OF:
        _CLASS_OF[key] = _instruction_class(mnemonic, operands)
    return _CLASS_OF[key]


def _instruction_class(mnemonic, operands):
    if mnemonic.startswith("v") and not NOT_VEX.match(mnemonic):
        if FMA.match(mnemonic) or AVX2_ONLY.match(mnemonic):
            return 5
        if mnemonic in ("vbroadcastss", "vbroadcastsd") and operands.startswith("%xmm"):
            return 5  # register source: AVX2
        if mnemonic.startswith("vp") and "%ymm" in operands and not AVX_YMM_INTEGER.match(mnemonic):
            return 5
        return 4
    if BMI.match(mnemonic):
        return 5
    if mnemonic in SSE4 or SSE4_PATTERN.match(mnemonic) or (mnemonic == "pextrw" and "(" in operands):
        return 3
    if mnemonic in SSSE3:
        return 2
    if mnemonic in SSE3:
        return 1
    return 0


# --- object files ----------------------------------------------------------------
Symbol = collections.namedtuple("Symbol", "name section start size is_global kind")


class ObjectFile:
    """The functions and data of one object file: the instructions of each
    function that lie above class 0 (the first few of each class), and the
    symbols each one refers to, by offset within it."""

    def __init__(self, path, cls):
        self.path, self.cls = path, cls  # cls: class, None for baseline code
        self.symbols = {}
        self.globals = []  # (binding, name) of every global definition
        self.by_section = collections.defaultdict(list)
        self.insns = collections.defaultdict(dict)  # key -> {class: first lines of that class}
        self.refs = collections.defaultdict(list)  # key -> [(offset in symbol, target key)]
        self._read_tables(run(["objdump", "-t", "-r", self.path]))
        self._read_code(run(["objdump", "-d", "--no-show-raw-insn", self.path]))

    @property
    def level(self):
        return 0 if self.cls is None else self.cls

    def key(self, name):
        """Locals are known per object; globals by name."""
        s = self.symbols.get(name)
        return (self.path, name) if s is not None and not s.is_global else name

    def _read_tables(self, out):
        relocations = []  # (section, offset, type, value)
        section = None
        for line in out.splitlines():
            m = re.match(r"^RELOCATION RECORDS FOR \[(.+)\]:", line)
            if m:
                section = m.group(1)
                continue
            if section is None:
                m = re.match(r"^([0-9a-f]+) (.{7}) (\S+)\s+([0-9a-f]+) (?:\.hidden )?(.+)$", line)
                if not m or m.group(3) == "*UND*":
                    continue
                flags = m.group(2)
                if flags[0] in "gu" or flags[1] == "w":
                    self.globals.append(("weak" if flags[1] == "w" else "global", m.group(5)))
                if flags[6] not in "FO":
                    continue
                s = Symbol(m.group(5), m.group(3), int(m.group(1), 16), int(m.group(4), 16),
                           flags[0] in "gu" or flags[1] == "w", flags[6])
                self.symbols[s.name] = s
                self.by_section[s.section].append(s)
            elif not section.startswith((".eh_frame", ".debug", ".note", ".comment", ".group")):
                m = re.match(r"^([0-9a-f]+) (R_X86_64_\S+)\s+(\S+)$", line)
                if m:
                    relocations.append((section, int(m.group(1), 16), m.group(2), m.group(3)))
        for symbols in self.by_section.values():
            symbols.sort(key=lambda s: s.start)
        self._starts = {sec: [s.start for s in symbols] for sec, symbols in self.by_section.items()}
        for section, offset, rtype, value in relocations:
            holder = self._containing(section, offset)
            t = self._target(rtype, value)
            if holder is not None and t is not None and t != self.key(holder.name):
                self.refs[self.key(holder.name)].append((offset - holder.start, t))

    def _containing(self, section, offset):
        symbols = self.by_section.get(section, ())
        i = bisect.bisect_right(self._starts.get(section, ()), offset)  # past the last start <= offset
        if i > 0 and offset < symbols[i - 1].start + max(symbols[i - 1].size, 1):
            return symbols[i - 1]
        return None

    def _target(self, rtype, value):
        """The key a relocation value names: a symbol, or the symbol holding a
        section offset (PC-relative addends point 4 bytes before it)."""
        m = re.match(r"^(\S+?)([-+]0x[0-9a-f]+)?$", value)
        name, addend = m.group(1), int(m.group(2) or "0", 16)
        if not name.startswith("."):
            return self.key(name)
        pc_relative = "PC" in rtype or "PLT" in rtype
        s = self._containing(name, addend + 4 if pc_relative else addend) or self._containing(name, addend)
        return self.key(s.name) if s else None

    def _read_code(self, out):
        """Instructions, and direct calls and jumps within the object (which
        need no relocation)."""
        current = None
        for line in out.splitlines():
            if line.endswith(">:") and not line.startswith(" "):  # a function: "<address> <name>:"
                current = self.key(line[line.index("<") + 1:-2])
                continue
            fields = line.split("\t")
            if current is None or len(fields) < 2 or not fields[0].endswith(":"):
                continue
            words = fields[1].split()
            while words and words[0] in PREFIXES:
                words = words[1:]
            if not words:
                continue
            operands = " ".join(words[1:])
            level = instruction_class(words[0], operands)
            if level > 0:
                first = self.insns[current].setdefault(level, [])
                if len(first) < 3:
                    first.append(line.strip())
            if "<" in operands:
                t = re.search(r"<([^>+]+)(\+0x[0-9a-f]+)?>", operands)
                if t and self.key(t.group(1)) != current:
                    self.refs[current].append((-1, self.key(t.group(1))))


def run(cmd):
    return subprocess.run(cmd, capture_output=True, text=True, check=True).stdout


# --- the checks ----------------------------------------------------------------------
def symbol_belongs_to(sym, sfx):
    if sym.endswith("_" + sfx):
        return True  # extern "C" name of this build
    ns = NAMESPACES[sfx]
    return (str(len(ns)) + ns) in sym  # mangled name inside the build namespace


def class_name(k):
    return "baseline code" if k is None else "class %d (%s)" % (k, SUFFIXES[k])


def above(insns, level):
    return [line for cls in sorted(insns) if cls > level for line in insns[cls]]


def check_object(o):
    errors = []
    if o.cls is not None:
        sfx = SUFFIXES[o.cls]
        for kind, sym in o.globals:
            if not symbol_belongs_to(sym, sfx):
                errors.append("%s: %s symbol %s outside build %s" % (o.path, kind, sym, sfx))
    found = [line for insns in o.insns.values() for line in above(insns, o.level)]
    for line in found[:3]:
        errors.append("%s: instruction above %s: %s" % (o.path, class_name(o.cls), line))
    return errors


def served_roots(objects, k):
    """(member, who refers to it) pairs that class k runs from other builds."""
    roots = []
    for o in objects:
        if o.cls == k:
            roots += [(t, "%s in %s" % (src, o.path)) for src, refs in o.refs.items() for _, t in refs]
        elif o.cls is None:
            for src, refs in o.refs.items():
                name = src if isinstance(src, str) else src[1]
                if "by_class" in name:  # a dispatch row: slot k serves class k
                    roots += [(t, "slot %d of %s" % (k, name)) for off, t in refs if off == 8 * k]
                elif name.endswith("_" + SUFFIXES[k]):
                    roots += [(t, name) for _, t in refs]
    return roots


def check_served(objects, where, k):
    """Every member of a higher build that class k runs keeps to class k's set
    (where: symbol key -> the objects defining it)."""
    errors, seen = [], set()
    stack = list(served_roots(objects, k))
    while stack:
        key, via = stack.pop()
        if key in seen:
            continue
        seen.add(key)
        for o in where.get(key, ()):
            if o.level <= k:
                continue  # checked against its own class
            name = key if isinstance(key, str) else key[1]
            for line in above(o.insns.get(key, {}), k)[:3]:
                errors.append("%s: %s runs %s (reached from %s): %s" % (o.path, class_name(k), name, via, line))
            stack += [(t, name) for _, t in o.refs.get(key, ())]
    return errors


def read_and_check(job):
    o = ObjectFile(*job)
    return o, check_object(o)


def check(jobs):
    workers = min(len(jobs), os.cpu_count() or 4)
    with concurrent.futures.ProcessPoolExecutor(max_workers=workers) as pool:
        results = list(pool.map(read_and_check, jobs))
    objects = [o for o, _ in results]
    errors = [e for _, errs in results for e in errs]
    where = collections.defaultdict(list)
    for o in objects:
        for name in o.symbols:
            where[o.key(name)].append(o)
    for k in range(len(SUFFIXES) - 1):
        errors += check_served(objects, where, k)
    return errors


def read_list(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [line.strip() for line in f if line.strip()]


def main(d):
    jobs = [(obj, None) for obj in read_list(os.path.join(d, "baseline.txt"))]
    for k in range(len(SUFFIXES)):
        jobs += [(obj, k) for obj in read_list(os.path.join(d, "class_%d.txt" % k))]
    errors = check(jobs)
    for e in errors:
        print(e)
    print("cross-build check: %d problem(s)" % len(errors))
    return 1 if errors else 0


# --- self-test ----------------------------------------------------------------------
# Each case: objects as (class or None, assembly); the substrings the report
# must contain (none for a clean case).
def _function(name, *body, local=False):
    return "\t.text\n%s\t.type %s, @function\n%s:\n%s\n\tret\n\t.size %s, .-%s\n" % (
        "" if local else "\t.globl %s\n" % name, name, name, "".join("\t%s\n" % b for b in body), name, name)


SELF_TEST_CASES = [
    ("clean builds", [(0, _function("f_sse2", "addpd %xmm1, %xmm0", "pextrw $1, %xmm0, %eax")),
                      (2, _function("g_ssse3", "pshufb %xmm1, %xmm0")),
                      (3, _function("h_sse42", "popcnt %rax, %rax", "ptest %xmm1, %xmm0")),
                      (4, _function("i_avx", "vaddpd %ymm1, %ymm0, %ymm0", "vptest %ymm1, %ymm0")),
                      (5, _function("j_avx2", "vfmadd231pd %ymm1, %ymm2, %ymm0", "tzcnt %rax, %rax"))], []),
    ("a name outside its build", [(1, _function("f_avx", "addpd %xmm1, %xmm0"))], ["symbol f_avx outside build sse3"]),
    ("SSE3 in class 0", [(0, _function("f_sse2", "haddpd %xmm1, %xmm0"))], ["haddpd"]),
    ("SSE4.1 in baseline code", [(None, _function("f", "blendpd $1, %xmm1, %xmm0"))], ["blendpd"]),
    ("SSE4.1 memory form of pextrw in class 2", [(2, _function("f_ssse3", "pextrw $1, %xmm0, (%rax)"))],
     ["pextrw"]),
    ("FMA in class 4", [(4, _function("f_avx", "vfmadd231pd %xmm1, %xmm2, %xmm0"))], ["vfmadd231pd"]),
    ("AVX2 integer ymm in class 4", [(4, _function("f_avx", "vpaddq %ymm1, %ymm0, %ymm0"))], ["vpaddq"]),
    ("BMI in class 4", [(4, _function("f_avx", "tzcnt %rax, %rax"))], ["tzcnt"]),
    ("AVX-512 anywhere", [(5, _function("f_avx2", "vaddpd %zmm1, %zmm0, %zmm0"))], ["zmm"]),
    ("an SSSE3 member that class 0 calls",
     [(0, _function("caller_sse2", "call accessor_ssse3")),
      (2, _function("accessor_ssse3", "call helper") + _function("helper", "palignr $8, %xmm1, %xmm0", local=True))],
     ["class 0 (sse2) runs helper", "palignr"]),
    ("an SSE4.2 member in slot 0 of a dispatch row",
     [(None, "\t.section .data.rel.ro,\"aw\"\n\t.type by_class, @object\nby_class:\n"
             "\t.quad target_sse42\n\t.quad target_sse42\n\t.quad target_sse42\n\t.quad target_sse42\n"
             "\t.quad 0\n\t.quad 0\n\t.size by_class, 48\n"),
      (3, _function("target_sse42", "pcmpgtq %xmm1, %xmm0"))],
     ["class 0 (sse2) runs target_sse42", "class 2 (ssse3) runs target_sse42", "pcmpgtq"]),
    ("a class-0 list in baseline code naming an SSE4.2 member",
     [(None, "\t.section .data.rel.ro,\"aw\"\n\t.globl list_sse2\n\t.type list_sse2, @object\nlist_sse2:\n"
             "\t.quad member_sse42\n\t.size list_sse2, 8\n"),
      (3, _function("member_sse42", "roundsd $1, %xmm1, %xmm0"))],
     ["class 0 (sse2) runs member_sse42"]),
]


def self_test():
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        for n, (title, objects, expected) in enumerate(SELF_TEST_CASES):
            jobs = []
            for i, (cls, source) in enumerate(objects):
                path = os.path.join(tmp, "case%d_%d" % (n, i))
                with open(path + ".s", "w") as f:
                    f.write(source)
                subprocess.run(["as", "--64", "-o", path + ".o", path + ".s"], check=True)
                jobs.append((path + ".o", cls))
            report = "\n".join(check(jobs))
            ok = all(x in report for x in expected) if expected else not report
            if not ok:
                failures += 1
                print("self-test case '%s' failed; report:\n%s" % (title, report or "(nothing)"))
    print("cross-build check self-test: %d of %d case(s) failed" % (failures, len(SELF_TEST_CASES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(self_test() if sys.argv[1:] == ["--self-test"] else main(sys.argv[1]))
