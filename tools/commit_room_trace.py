#!/usr/bin/env python3
"""Counts the room changes of one commit.

Usage: commit_room_trace.py <binary-dir> [--class K] [--threads N] [--sequence] [--source-dir D] problem...
       commit_room_trace.py --self-test

A room is a folder of the library: dfti/, service/, trans/ or one family
under dft/.  For each problem (as the benchmark driver writes them, e.g.
icf1024) the tool links the driver zeb_bits from the objects of
<binary-dir> with a linker map (so that every address names the object,
and so the source, it came from), and runs the problem's commit (class K,
default 5, under ZEB_DEBUG_CPU_TYPE; the thread cap N, default 1) under
gdb, with a breakpoint on the entry of every library function (a cold part,
entered by a jump, is no entry).  From the entries inside
dfti_commit_descriptor, in order, it prints three counts:

  * "calls between rooms": the calls from a library function into one of
    another room, every room counted, service/ too (the caller is the
    function the return address lies in; a tail call counts from the
    caller's caller);
  * "rooms entered": the rooms of the entries outside service/ in order,
    consecutive entries of one room taken as one, and the number of
    changes in that sequence;
  * "pipeline": the same with each call that a room below dfti/ makes into
    its own or another lower room counted as the room dfti/ called down into
    (a family's planner calling the primitive stays that family's step),
    while every entry into dfti/ counts as dfti/.

service/ is the bottom layer (locks, memory, processor probes): its calls
count among the calls between rooms but are no step of either sequence.
--sequence also prints each entered function with its room and pipeline
room.  Set ROOM_TRACE_KEEP to a directory to keep the linked driver, its map
and the trace there.
"""
import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile

GDB_SCRIPT = r'''
import gdb
entries = [int(a, 16) for a in open(ENTRY_FILE).read().split()]
out = open(OUT_FILE, "w")
state = {"on": False}

def record():
    sp = int(gdb.parse_and_eval("$sp"))
    ret = int(gdb.parse_and_eval("*(unsigned long*)$sp"))
    out.write("%x %x %x\n" % (int(gdb.parse_and_eval("$pc")), sp, ret))

class Entry(gdb.Breakpoint):
    def stop(self):
        if state["on"]:
            record()
        return False

class Done(gdb.FinishBreakpoint):
    def stop(self):
        state["on"] = False
        return True
    def out_of_scope(self):
        pass

class Commit(gdb.Breakpoint):
    def stop(self):
        state["on"] = True
        record()
        Done(gdb.newest_frame(), internal=True)
        return False

gdb.execute("set pagination off")
gdb.execute("set confirm off")
Commit("*0x%x" % COMMIT_ADDRESS, internal=True)
for a in entries:
    if a != COMMIT_ADDRESS:
        Entry("*0x%x" % a, internal=True)
gdb.execute("run")
out.close()
gdb.execute("kill")
'''


def room_of(source, source_dir, binary_dir):
    for root in (os.path.realpath(binary_dir), os.path.realpath(source_dir)):
        if source.startswith(root + "/"):
            rel = source[len(root) + 1:].split("/")
            if rel[0] in ("dfti", "service", "trans"):
                return rel[0]
            if rel[0] == "dft" and len(rel) > 2:
                return "dft/" + rel[1]
            return None
    return None


def configured_source_dir(binary_dir):
    """The source folder <binary-dir> was configured from, as its CMake cache
    records it; None without a cache."""
    try:
        with open(os.path.join(binary_dir, "CMakeCache.txt")) as f:
            for line in f:
                if line.startswith("CMAKE_HOME_DIRECTORY:"):
                    return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return None


def library_objects(binary_dir):
    """The library's objects, and each object's source file."""
    ninja = os.path.join(binary_dir, "build.ninja")
    sources = {}
    with open(ninja) as f:
        for line in f:
            m = re.match(r"build (\S+\.o): CXX_COMPILER\S* (\S+)", line) or \
                re.match(r"build (\S+\.o): C_COMPILER\S* (\S+)", line)
            if m:
                src = m.group(2)
                if not os.path.isabs(src):
                    src = os.path.join(binary_dir, src)
                sources[m.group(1)] = os.path.realpath(src)
    command = subprocess.run(["ninja", "-C", binary_dir, "-t", "commands", "libzeb.a"], check=True,
                             capture_output=True, text=True).stdout.strip().splitlines()[-1]
    objects = [w for w in shlex.split(command) if w.endswith(".o")]
    return objects, sources


def link_mapped(binary_dir, objects, work):
    """zeb_bits linked from the library's objects, and its linker map."""
    command = subprocess.run(["ninja", "-C", binary_dir, "-t", "commands", "bench/driver/zeb_bits"], check=True,
                             capture_output=True, text=True).stdout.strip().splitlines()[-1]
    command = command.replace(": && ", "").replace(" && :", "")
    words = shlex.split(command)
    out = os.path.join(work, "zeb_bits")
    linked = []
    for i, w in enumerate(words):
        if w == "libzeb.a":
            linked += objects
        elif i > 0 and words[i - 1] == "-o":
            linked.append(out)
        else:
            linked.append(w)
    linked += ["-no-pie", "-Wl,-Map=" + os.path.join(work, "zeb_bits.map")]
    subprocess.run(linked, cwd=binary_dir, check=True)
    return out, os.path.join(work, "zeb_bits.map")


def text_ranges(map_file):
    """(start, end, object) of every text section in the map."""
    ranges = []
    pending = None
    with open(map_file) as f:
        for line in f:
            m = re.match(r"^ (\.text\S*)\s*$", line)
            if m:
                pending = m.group(1)
                continue
            m = re.match(r"^ (\.text\S*)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S+\.o)\s*$", line)
            if m and (m.group(1) or pending):
                start, size = int(m.group(2), 16), int(m.group(3), 16)
                if size:
                    ranges.append((start, start + size, m.group(4)))
            pending = None
    ranges.sort()
    return ranges


class Rooms:
    def __init__(self, binary, map_file, sources, source_dir, binary_dir):
        self.ranges = text_ranges(map_file)
        self.starts = [r[0] for r in self.ranges]
        self.sources = sources
        self.source_dir, self.binary_dir = source_dir, binary_dir
        self.symbols = []
        nm = subprocess.run(["nm", "-n", "-C", "--defined-only", binary], check=True, capture_output=True,
                            text=True).stdout
        for line in nm.splitlines():
            parts = line.split(" ", 2)
            if len(parts) == 3 and parts[1] in "tTwW":
                self.symbols.append((int(parts[0], 16), parts[2]))
        self.symbol_starts = [s[0] for s in self.symbols]

    def room(self, address):
        import bisect
        i = bisect.bisect_right(self.starts, address) - 1
        if i < 0 or address >= self.ranges[i][1]:
            return None
        obj = self.ranges[i][2]
        source = self.sources.get(obj)
        return room_of(source, self.source_dir, self.binary_dir) if source else None

    def symbol(self, address):
        import bisect
        i = bisect.bisect_right(self.symbol_starts, address) - 1
        return self.symbols[i] if i >= 0 else (address, "?")


def count(trace, room_of):
    """The three counts of a trace of (entry, stack pointer, return address)."""
    rooms, steps, entered, pipeline, frames = [], [], [], [], []
    calls = 0
    for address, sp, ret in trace:
        room = room_of(address)
        # The pipeline's room: dfti/ itself, or the room dfti/ called down
        # into, whatever that room calls below it.
        while frames and frames[-1][0] <= sp:
            frames.pop()
        caller = room_of(ret)
        if caller is not None and caller != room:
            calls += 1
        step = room if room == "dfti" or caller in (None, "dfti") or not frames else frames[-1][1]
        frames.append((sp, step))
        rooms.append(room)
        steps.append(step)
        for seq, r in ((entered, room), (pipeline, step)):
            if r != "service" and (not seq or seq[-1] != r):
                seq.append(r)
    return {"calls": calls, "rooms": rooms, "steps": steps, "entered": entered, "pipeline": pipeline}


def self_test():
    # Entries at addresses named after their rooms; the driver calls the
    # commit (dfti), which asks a family, whose planner calls the primitive
    # and a service probe, then calls back into dfti and is called again.
    rooms = {0x10: "dfti", 0x11: "dfti", 0x20: "dft/fam", 0x21: "dft/fam", 0x30: "dft/prim", 0x40: "service",
             0x99: None}
    trace = [(0x10, 1000, 0x99),  # commit, from the driver
             (0x20, 990, 0x10),   # the family's candidate
             (0x30, 980, 0x20),   # its planner's primitive
             (0x40, 970, 0x30),   # a probe
             (0x21, 980, 0x20),   # the family again, inside its candidate
             (0x11, 980, 0x20),   # a call back up into dfti
             (0x20, 970, 0x11),   # dfti calls the family again
             (0x30, 990, 0x10)]   # dfti calls the primitive itself
    c = count(trace, rooms.get)
    assert c["calls"] == 6, c
    assert c["entered"] == ["dfti", "dft/fam", "dft/prim", "dft/fam", "dfti", "dft/fam", "dft/prim"], c
    assert c["pipeline"] == ["dfti", "dft/fam", "dfti", "dft/fam", "dft/prim"], c
    # A build configured from another source folder: its cache names that
    # folder, whose sources then have their rooms.
    with tempfile.TemporaryDirectory() as build, tempfile.TemporaryDirectory() as other:
        with open(os.path.join(build, "CMakeCache.txt"), "w") as f:
            f.write("CMAKE_BUILD_TYPE:STRING=Release\nCMAKE_HOME_DIRECTORY:INTERNAL=%s\n" % other)
        found = configured_source_dir(build)
        assert found == other, found
        assert room_of(os.path.join(other, "dft", "large", "planner.cpp"), found, build) == "dft/large"
        assert configured_source_dir(other) is None
    print("self test passed")
    return 0


def gdb_sequence(binary, problem, cpu_class, threads, entries, commit_address, work):
    entry_file = os.path.join(work, "entries.txt")
    out_file = os.path.join(work, "trace.txt")
    with open(entry_file, "w") as f:
        f.write("\n".join("%x" % a for a in sorted(entries)))
    script = os.path.join(work, "trace.py")
    with open(script, "w") as f:
        f.write(GDB_SCRIPT.replace("ENTRY_FILE", repr(entry_file)).replace("OUT_FILE", repr(out_file))
                .replace("COMMIT_ADDRESS", str(commit_address)))
    env = dict(os.environ, ZEB_DEBUG_CPU_TYPE=str(cpu_class))
    subprocess.run(["gdb", "-batch", "-nx", "-x", script, "--args", binary, "--threads", str(threads), problem],
                   env=env, check=True, capture_output=True)
    with open(out_file) as f:
        return [tuple(int(a, 16) for a in line.split()) for line in f]


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("binary_dir")
    p.add_argument("problems", nargs="+")
    p.add_argument("--class", dest="cpu_class", type=int, default=5)
    p.add_argument("--threads", type=int, default=1)
    p.add_argument("--sequence", action="store_true")
    p.add_argument("--source-dir", help="the source folder of <binary-dir> (default: the one its CMake cache "
                   "names, else the one holding this tool)")
    a = p.parse_args()
    binary_dir = os.path.realpath(a.binary_dir)
    if a.source_dir is None:
        a.source_dir = configured_source_dir(binary_dir) or os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    objects, sources = library_objects(binary_dir)
    with tempfile.TemporaryDirectory() as work:
        work = os.environ.get("ROOM_TRACE_KEEP", work)
        binary, map_file = link_mapped(binary_dir, objects, work)
        rooms = Rooms(binary, map_file, sources, os.path.realpath(a.source_dir), binary_dir)
        commit = [s for s in rooms.symbols if s[1] == "dfti_commit_descriptor"][0][0]
        for problem in a.problems:
            # A cold part is entered by a jump from its function, not by a call.
            traced = {e for e, name in rooms.symbols if rooms.room(e) is not None and
                      not name.endswith("[clone .cold]")} | {commit}
            trace = gdb_sequence(binary, problem, a.cpu_class, a.threads, traced, commit, work)
            counted = count(trace, rooms.room)
            if a.sequence:
                for (address, _, _), room, step in zip(trace, counted["rooms"], counted["steps"]):
                    print("  %-14s %-14s %s" % (room, step, rooms.symbol(address)[1]))
            print("%s class %d threads %d: calls between rooms %d" % (problem, a.cpu_class, a.threads, counted["calls"]))
            for name, seq in (("rooms entered", counted["entered"]), ("pipeline", counted["pipeline"])):
                print("  %s, %d changes: %s" % (name, len(seq) - 1, " ".join(seq)))


if __name__ == "__main__":
    sys.exit(main())
