#!/usr/bin/env python3
"""Lists the entries of the last test run by the memory of their largest
process, largest first, as the entry launcher recorded them.

Usage: tools/test_peaks.py [build-dir] [count]   (defaults: build, 10)
Each record names the run it belongs to (the ctest command that started
the entry); the last run is that of the newest record, so after
`ctest -R <entry>` the list holds that entry alone, and entries of earlier
runs are left out however many there are.
"""
import os
import sys


def main(argv):
    build = argv[1] if len(argv) > 1 else "build"
    count = int(argv[2]) if len(argv) > 2 else 10
    folder = os.path.join(build, "tests", "peaks")
    records = []
    for name in os.listdir(folder) if os.path.isdir(folder) else []:
        path = os.path.join(folder, name)
        with open(path) as f:
            fields = f.read().split()
        if not fields:
            continue  # a write that failed, which the launcher reported
        # A record without a run is an older launcher's.
        records.append((os.stat(path).st_mtime_ns, fields[1] if len(fields) > 1 else "", float(fields[0]), name))
    if not records:
        print(f"{folder}: no peaks recorded (run the tests first)", file=sys.stderr)
        return 1
    last_run = max(records)[1]
    peaks = sorted(((mib, name) for _, run, mib, name in records if run == last_run), reverse=True)
    for mib, name in peaks[:count]:
        print(f"{mib:8.0f} MiB  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
