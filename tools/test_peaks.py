#!/usr/bin/env python3
"""Lists the entries of the last ctest command by the memory of their
largest process, largest first, as the entry launcher recorded them.

Usage: tools/test_peaks.py [build-dir] [count]   (defaults: build, 10)
A record, tests/peaks/<entry>, holds the entry's peak in MiB and its run:
the number and start time (in clock ticks after boot) of the ctest process
that ran it, e.g. `182 7593.532930`.  Each ctest command also writes its run
alone to tests/peaks/.run before its first entry.  The last command's run is
that of the newest of these files, and the first line names it: after
`ctest -R <entry>` the list holds that entry alone, after a command that ran
no entry it is empty, and entries of earlier runs are left out however many
there are.  A record that cannot be read is named on stderr, one line each,
and left out; the others are listed.
Exit status: 0 when entries are listed, 1 when the last run has none (or
nothing is recorded), 2 for a usage error.
"""
import math
import os
import re
import sys
import time

MARK = ".run"
RUN = re.compile(r"[0-9]+\.[0-9]+\Z")


def read_record(text):
    """(peak in MiB, run) of a record, or None where it cannot be read.  A
    record of a peak alone is an older launcher's, of no run."""
    fields = text.split()
    try:
        mib = float(fields[0])
    except (IndexError, ValueError):
        return None
    if not math.isfinite(mib) or mib < 0 or len(fields) > 2 or (len(fields) == 2 and not RUN.match(fields[1])):
        return None
    return mib, fields[1] if len(fields) == 2 else None


def read_mark(text):
    fields = text.split()
    return (None, fields[0]) if len(fields) == 1 and RUN.match(fields[0]) else None


def stamp(ns):
    return time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(ns / 1e9))


def main(argv):
    if len(argv) > 3 or (len(argv) == 3 and not argv[2].isdigit()):
        print("usage: tools/test_peaks.py [build-dir] [count]", file=sys.stderr)
        return 2
    build = argv[1] if len(argv) > 1 else "build"
    count = int(argv[2]) if len(argv) > 2 else 10
    folder = os.path.join(build, "tests", "peaks")
    names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    records, newest, marked = [], None, None
    for name in names:
        path = os.path.join(folder, name)
        try:
            with open(path, "rb") as f:
                raw, mtime = f.read(4096), os.fstat(f.fileno()).st_mtime_ns
        except OSError as e:
            print(f"test_peaks.py: {path}: cannot read it ({e.strerror}), left out", file=sys.stderr)
            continue
        text = raw.decode("ascii", "replace")
        read = (read_mark if name == MARK else read_record)(text)
        if read is None:
            print(f"test_peaks.py: {path}: cannot read {text[:80]!r}, left out", file=sys.stderr)
            continue
        mib, run = read
        if run is None:
            continue
        if name == MARK:
            marked = (run, mtime)
        else:
            records.append((mib, name, run, mtime))
        # On a tie the mark wins: a command marks its run before any of its
        # entries ends, so a record of the same time is of an earlier command.
        key = (mtime, name == MARK, run)
        newest = key if newest is None else max(newest, key)
    if newest is None:
        print(f"test_peaks.py: {folder}: no peaks recorded (run the tests first)", file=sys.stderr)
        return 1
    run = newest[2]
    peaks = sorted(((mib, name, mtime) for mib, name, r, mtime in records if r == run), reverse=True)
    started = f", started {stamp(marked[1])}" if marked and marked[0] == run else ""
    what = f"ctest run {run} (process {run.split('.')[0]}{started})"
    if not peaks:
        print(f"test_peaks.py: the last {what} ran no entry: nothing to list", file=sys.stderr)
        return 1
    entries = "1 entry" if len(peaks) == 1 else f"{len(peaks)} entries"
    print(f"Last {what}, {entries}, the last recorded {stamp(max(p[2] for p in peaks))}:")
    for mib, name, _ in peaks[:count]:
        print(f"{mib:8.0f} MiB  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
