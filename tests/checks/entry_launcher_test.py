#!/usr/bin/env python3
"""The entry launcher keeps an entry's status and signal, records its peak,
says when it cannot, refuses a limit it cannot read and fails an entry that
peaks at the limit without the lock, and marks a run without failing; the
peak lister names the last run and lists its entries alone, none after a
command that ran none, and names a record it cannot read; the entry check
finds entries that run without the launcher or whose lock and --large
disagree.

Usage: entry_launcher_test.py <launcher> <source-dir>
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

# A process of about 64 MiB: the bytes are written, so they are resident.
TAKE_64_MIB = "b = bytearray(64 << 20)\nfor i in range(0, len(b), 4096): b[i] = 1\n"


def run(launcher, options, code):
    with tempfile.TemporaryDirectory() as d:
        record = os.path.join(d, "peak")
        r = subprocess.run([launcher, "--record", record, *options, "--", sys.executable, "-c", code],
                           capture_output=True, text=True)
        peak = float(open(record).read().split()[0]) if os.path.exists(record) else None
        return r.returncode, peak, r.stderr


def main(argv):
    launcher, source = argv[1], argv[2]
    sys.path.insert(0, os.path.join(source, "tools", "checks"))
    import entry_check

    failures = []

    def expect(what, ok):
        if not ok:
            failures.append(what)

    for code in (0, 3, 77):
        status, peak, _ = run(launcher, ["--limit-mib", "400"], f"import sys; sys.exit({code})")
        expect(f"status {code} kept", status == code)
        expect(f"a peak recorded for status {code}", peak is not None and 0 < peak < 400)
    status, _, _ = run(launcher, [], "import os, signal; os.kill(os.getpid(), signal.SIGSEGV)")
    expect("a signal kept", status == -signal.SIGSEGV)
    status, peak, err = run(launcher, ["--limit-mib", "32"], TAKE_64_MIB)
    expect("64 MiB unlocked over a limit of 32 fails", status == 1 and "LARGE_MEMORY" in err)
    expect("64 MiB recorded", peak is not None and 64 <= peak < 200)
    expect("a failure kept over the limit", run(launcher, ["--limit-mib", "32"], TAKE_64_MIB + "raise SystemExit(5)")[0] == 5)
    expect("64 MiB locked passes", run(launcher, ["--limit-mib", "32", "--large"], TAKE_64_MIB)[0] == 0)
    expect("64 MiB without a limit passes", run(launcher, ["--limit-mib", "0"], TAKE_64_MIB)[0] == 0)
    expect("no command is a usage error", subprocess.run([launcher, "--"], capture_output=True).returncode == 2)
    # A limit that read as 0 would measure only, and let any entry through.
    for limit in ("abc", "", "-1", "400x"):
        status, peak, err = run(launcher, ["--limit-mib", limit], "")
        expect(f"--limit-mib {limit!r} refused before the entry runs",
               status == 2 and peak is None and "--limit-mib" in err)
    r = subprocess.run([launcher, "--record", "/nonexistent/peak", "--", sys.executable, "-c", "raise SystemExit(3)"],
                       capture_output=True, text=True)
    expect("a record it cannot write is named and the status kept",
           r.returncode == 3 and "/nonexistent/peak" in r.stderr and "not recorded" in r.stderr)
    # ctest runs the mark before its entries, and stops on a pre-test command that fails.
    r = subprocess.run([launcher, "--mark-run", "/nonexistent/.run"], capture_output=True, text=True)
    expect("a mark it cannot write is named and passes", r.returncode == 0 and "/nonexistent/.run" in r.stderr)

    # Each run is one process, as a ctest command is, whose launchers write
    # the files named (.run: the mark ctest writes before its entries); other
    # files are written as given; then every file is stamped in the order
    # given, oldest first.  The lister should list the entries of the run
    # named (by its index) and name that run, or fail and say it ran none.
    earlier = {"earlier": b"900 1.1\n"}  # the largest, of a run long gone
    junk = {"c": b"abc 1.2\n", "d": b"\xff\n", "e": b"", "f": b"12 1.2 x\n"}
    lister_cases = [
        ("a run after an earlier one", [["a", "b"]], earlier, ["earlier", "a", "b"], ["a", "b"], 0),
        ("a command that ran no entry", [[".run", "a", "b"], [".run"]], earlier, ["earlier", "a", "b", ".run"], [], 1),
        ("records it cannot read", [[".run", "a", "b"]], junk, [".run", "a", "b", *junk], ["a", "b"], 0),
        # A command inside an entry (entry_check's ctest) marks a run of its
        # own while the entries of the outer one go on.
        ("a nested command's mark", [[".run", "a", "b"], [".run"]], {}, ["a", ".run", "b"], ["a", "b"], 0),
    ]
    for what, runs, files, order, listed, run_index in lister_cases:
        with tempfile.TemporaryDirectory() as build:
            peaks = os.path.join(build, "tests", "peaks")
            os.makedirs(peaks)
            ids = []
            for names in runs:
                subprocess.run(["sh", "-c", 'd=$1; shift; for n; do if [ "$n" = .run ]; then "$0" --mark-run "$d/$n"; '
                                'else "$0" --record "$d/$n" -- true; fi; done', launcher, peaks, *names], check=True)
                ids.append(open(os.path.join(peaks, names[0])).read().split()[-1])
            for name, content in files.items():
                with open(os.path.join(peaks, name), "wb") as f:
                    f.write(content)
            now = time.time()
            for i, name in enumerate(order):
                os.utime(os.path.join(peaks, name), (now - 100 + i, now - 100 + i))
            r = subprocess.run([sys.executable, os.path.join(source, "tools", "test_peaks.py"), build],
                               capture_output=True, text=True)
            lines = r.stdout.splitlines()
            got = sorted(line.split()[-1] for line in lines[1:])
            told = (lines[:1] if listed else r.stderr.splitlines()[-1:]) or [""]
            expect(f"{what}: lists {listed} (listed {got}, status {r.returncode})",
                   got == listed and r.returncode == (0 if listed else 1))
            expect(f"{what}: names run {ids[run_index]} (said {told[0]!r})",
                   ids[run_index] in told[0] and (listed or "no entry" in told[0]))
            unread = [n for n in files if n in junk]
            expect(f"{what}: names each record it cannot read in a line (said {r.stderr!r})",
                   "Traceback" not in r.stderr and
                   sorted(line.split(":")[1].strip().split("/")[-1] for line in r.stderr.splitlines()
                          if "cannot read" in line) == sorted(unread))

    lock = {"name": "RESOURCE_LOCK", "value": ["zeb_large_memory"]}
    long_label = {"name": "LABELS", "value": ["long"]}
    entries = [
        {"name": "plain", "command": ["/b/zeb_entry_launcher", "--limit-mib", "400", "--", "/b/t"]},
        {"name": "locked", "command": ["/b/zeb_entry_launcher", "--large", "--", "/b/t"], "properties": [lock]},
        {"name": "bare", "command": ["/b/t"]},
        {"name": "lock only", "command": ["/b/zeb_entry_launcher", "--", "/b/t"], "properties": [lock]},
        {"name": "large only", "command": ["/b/zeb_entry_launcher", "--large", "--", "/b/t"]},
        {"name": "long", "command": ["/b/zeb_entry_launcher", "--", "/b/t"], "properties": [long_label]},
    ]
    named = sorted({line.split(":")[0] for line in entry_check.faults(entries)})
    expect(f"the check names bare, lock only, large only and long (named {named})",
           named == ["bare", "large only", "lock only", "long"])

    for line in failures:
        print("FAILED:", line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
