#!/usr/bin/env python3
"""The entry launcher keeps an entry's status and signal, records its peak,
says when it cannot, refuses a limit it cannot read and fails an entry that
peaks at the limit without the lock; the peak lister lists the last run's
entries alone; the entry check finds entries that run without the launcher
or whose lock and --large disagree.

Usage: entry_launcher_test.py <launcher> <source-dir>
"""
import os
import signal
import subprocess
import sys
import tempfile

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

    # An earlier run's entry, the largest, then a run of two under a process
    # of its own, as a second ctest command would start them.
    with tempfile.TemporaryDirectory() as build:
        peaks = os.path.join(build, "tests", "peaks")
        os.makedirs(peaks)
        subprocess.run([launcher, "--record", os.path.join(peaks, "earlier"), "--", sys.executable, "-c", TAKE_64_MIB])
        subprocess.run(["sh", "-c", 'for name in a b; do "$0" --record "$1/$name" -- true; done', launcher, peaks])
        listing = subprocess.run([sys.executable, os.path.join(source, "tools", "test_peaks.py"), build],
                                 capture_output=True, text=True).stdout
        listed = sorted(line.split()[-1] for line in listing.splitlines())
        expect(f"the lister lists the last run alone (listed {listed})", listed == ["a", "b"])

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
