#!/usr/bin/env python3
"""Checks that the library takes no static thread storage.

Usage: static_tls_check.py <shared object or archive>...
Fails (exit 1) when a shared object (libzeb.so, or one linked from libzeb.a)
is flagged STATIC_TLS, or an object of an archive reaches a thread variable
with the initial-exec or local-exec model (the relocations that set the flag
in a shared object linked from it).  Such variables come from the loader's
small static reserve, which a copy never gives back since none is unmapped,
so a process could load only a few copies in its life.  The variables at a
fixed offset from the thread pointer are named.
"""
import subprocess
import sys

# Relocations of a thread variable at an offset from the thread pointer fixed
# at load (initial-exec) or at link (local-exec).
STATIC_TLS_RELOCATIONS = ("R_X86_64_TPOFF32", "R_X86_64_TPOFF64", "R_X86_64_GOTTPOFF", "R_X86_64_CODE_4_GOTTPOFF")


def readelf(option, path):
    return subprocess.run(["readelf", "-W", option, path], capture_output=True, text=True, check=True).stdout


def static_relocations(path):
    """(object, symbol) of each relocation of STATIC_TLS_RELOCATIONS; the
    object is the member an archive's listing names, or the file itself."""
    found, where = set(), path
    for line in readelf("-r", path).splitlines():
        if line.startswith("File: "):
            where = line[len("File: "):]
        fields = line.split()
        if len(fields) > 3 and fields[2] in STATIC_TLS_RELOCATIONS:
            found.add((where, fields[4] if len(fields) > 5 else "a variable of its own"))
    return sorted(found)


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    failed = False
    for path in argv[1:]:
        archive = path.endswith(".a")
        flagged = not archive and any("STATIC_TLS" in line.split()
                                      for line in readelf("-d", path).splitlines() if "(FLAGS)" in line)
        placed = static_relocations(path)
        if not flagged and not placed:
            print("%s takes no static thread storage" % path)
            continue
        failed = True
        print("%s %s; thread variables at a fixed offset: %s" % (
            path, "is flagged STATIC_TLS" if flagged else "reaches thread variables by a static model",
            ", ".join("%s in %s" % (symbol, where) for where, symbol in placed) or "none named"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
