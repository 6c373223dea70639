#!/usr/bin/env python3
"""Lists the entries of the last test run by the memory of their largest
process, largest first, as the entry launcher recorded them.

Usage: tools/test_peaks.py [build-dir] [count]   (defaults: build, 10)
"""
import os
import sys


def main(argv):
    build = argv[1] if len(argv) > 1 else "build"
    count = int(argv[2]) if len(argv) > 2 else 10
    folder = os.path.join(build, "tests", "peaks")
    if not os.path.isdir(folder):
        print(f"{folder}: no peaks recorded (run the tests first)", file=sys.stderr)
        return 1
    peaks = []
    for name in os.listdir(folder):
        with open(os.path.join(folder, name)) as f:
            peaks.append((float(f.read()), name))
    for mib, name in sorted(peaks, reverse=True)[:count]:
        print(f"{mib:8.0f} MiB  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
