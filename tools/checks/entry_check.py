#!/usr/bin/env python3
"""Checks that every entry of the test suite runs under the entry launcher,
which measures its memory, and that the launcher is told of the lock.

Usage: entry_check.py <ctest> <build-dir>
Reads the entries as `ctest --show-only=json-v1` lists them.  Fails (exit 1)
when an entry's command does not start with the launcher (it would run
unmeasured, and could take gigabytes beside others), when the launcher's
--large and the entry's resource lock for large memory disagree (the
launcher would fail a locked entry, or pass an unlocked one that needs the
lock), or when an entry labelled long lacks the lock that zeb_add_entry
(tests/CMakeLists.txt), where the lock is decided, gives it.
"""
import json
import os
import subprocess
import sys

LAUNCHER = "zeb_entry_launcher"
LOCK = "zeb_large_memory"


def faults(entries):
    """One line per entry that breaks a rule above."""
    found = []
    for entry in entries:
        name, command = entry["name"], entry.get("command", [])
        properties = {p["name"]: p["value"] for p in entry.get("properties", [])}
        locked = LOCK in properties.get("RESOURCE_LOCK", [])
        if not command or os.path.basename(command[0]) != LAUNCHER:
            found.append(f"{name}: runs without {LAUNCHER} (register it with zeb_add_test or zeb_add_entry)")
            continue
        options = command[1:command.index("--")] if "--" in command else command[1:]
        if ("--large" in options) != locked:
            found.append(f"{name}: the launcher's --large and the resource lock {LOCK} disagree")
        if "long" in properties.get("LABELS", []) and not locked:
            found.append(f"{name}: labelled long without the resource lock {LOCK}")
    return found


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    listing = subprocess.run([argv[1], "--show-only=json-v1"], cwd=argv[2], capture_output=True, text=True,
                             check=True).stdout
    entries = json.loads(listing)["tests"]
    found = faults(entries)
    for line in found:
        print(line)
    if not entries:
        print("no entries listed")
        return 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
