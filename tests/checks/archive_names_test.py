#!/usr/bin/env python3
"""The archive step (tools/hide_archive_names.py) on small archives: an
ordinary one comes out with the names given alone left visible, so that a
shared object linked from it exports them and nothing else; one it cannot
mark stops it with a message naming the fault and is left as it was.

Usage: archive_names_test.py <source-dir> <c++ compiler> <ar>"""
import os
import subprocess
import sys
import tempfile

SOURCE, CXX, AR = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
STEP = os.path.join(SOURCE, "tools", "hide_archive_names.py")
# An entry point, an internal function, and a weak and a unique name of the
# kind templates and inline variables make.
UNIT = """
template <int K> int twice(int x) { return K * x; }
inline int shared_count = 3;
int internal_step(int x) { return twice<2>(x) + shared_count; }
extern "C" int entry_point(int x) { return internal_step(x); }
"""
# The member name is longer than an archive header holds, so that messages
# name members read from the archive's name table.
MEMBER = "member_with_a_long_name.cpp.o"


def run(*command, cwd):
    return subprocess.run(command, cwd=cwd, capture_output=True, text=True)


def compile_unit(cwd, flags, out):
    done = run(CXX, "-O2", "-fPIC", "-c", "unit.cpp", "-o", out, *flags, cwd=cwd)
    if done.returncode:
        raise SystemExit("cannot compile the fixture: " + done.stderr)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "unit.cpp"), "w") as f:
            f.write(UNIT)
        with open(os.path.join(tmp, "notes.txt"), "w") as f:
            f.write("not an object\n")
        compile_unit(tmp, [], "plain.o")

        # The ordinary archive: only entry_point is left to a shared object.
        os.rename(os.path.join(tmp, "plain.o"), os.path.join(tmp, MEMBER))
        run(AR, "qc", "plain.a", MEMBER, cwd=tmp)
        done = run(sys.executable, STEP, "plain.a", "entry_point", cwd=tmp)
        linked = run(CXX, "-shared", "-o", "plain.so", "-Wl,--whole-archive", "plain.a", "-Wl,--no-whole-archive",
                     cwd=tmp)
        exported = run("nm", "-D", "--defined-only", "plain.so", cwd=tmp).stdout.split()[2::3]
        if done.returncode or linked.returncode or exported != ["entry_point"]:
            failures.append("ordinary archive: status %d, link %d, exports %s%s"
                            % (done.returncode, linked.returncode, exported, done.stderr + linked.stderr))

        # (case, fixture members, names given, what the message must say)
        faults = [
            ("slim LTO object", [("lto.o", ["-flto"])], ["entry_point"], "lto.o is an object of link-time"),
            ("fat LTO object", [("fat.o", ["-flto", "-ffat-lto-objects"])], ["entry_point"],
             "fat.o is an object of link-time"),
            ("member not ELF", [("ok.o", []), ("notes.txt", None)], ["entry_point"],
             "notes.txt is not a 64-bit little-endian ELF object"),
            ("name nobody defines", [(MEMBER, [])], ["entry_point", "no_such_entry"],
             "no object defines no_such_entry"),
        ]
        for case, fixture, names, message in faults:
            for member, flags in fixture:
                if flags is not None:
                    compile_unit(tmp, flags, member)
            archive = case.replace(" ", "_") + ".a"
            run(AR, "qc", archive, *[m for m, _ in fixture], cwd=tmp)
            with open(os.path.join(tmp, archive), "rb") as f:
                before = f.read()
            done = run(sys.executable, STEP, archive, *names, cwd=tmp)
            with open(os.path.join(tmp, archive), "rb") as f:
                after = f.read()
            if done.returncode != 1 or message not in done.stderr or after != before:
                failures.append("%s: status %d, archive %s, said %r, expected %r" % (
                    case, done.returncode, "unchanged" if after == before else "changed", done.stderr.strip(),
                    message))
    for failure in failures:
        print("FAILED", failure)
    if not failures:
        print("the ordinary archive exports its entry point alone; %d faults stop the step" % len(faults))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
