#!/usr/bin/env python3
"""The generators' worker pool: a check that fails in a worker is raised in
the parent as the loop would raise it, after every item already handed out
has finished (the pool drains and closes, no worker killed mid-item); an
exit in a worker comes back as that exit; a worker that dies makes the pool
raise rather than wait.  Each case runs in a child process under a timeout,
so that a pool that waits for ever fails the case.
Usage: map_in_processes_test.py <tools/codegen directory>"""
import os
import signal
import subprocess
import sys
import tempfile

CHILD = r'''
import os, sys, time
sys.path.insert(0, sys.argv[1])
import codegen_common

class CheckFailed(Exception):
    pass

marks, case = sys.argv[2], sys.argv[3]

def work(i):
    if i == 0:
        if case == "check":
            raise CheckFailed("item 0 fails its check")
        if case == "exit":
            sys.exit("item 0 exits")
        if case == "death":
            os._exit(9)
    time.sleep(0.3)
    open(os.path.join(marks, str(i)), "w").close()
    return i

codegen_common.MAX_WORKERS = 4
try:
    codegen_common.map_in_processes(work, range(8))
    print("returned")
except CheckFailed as e:
    print("CheckFailed:", e)
except SystemExit as e:
    print("SystemExit:", e.code)
except Exception as e:
    print("raised", type(e).__name__)
'''

CASES = [
    # (case, what the parent must print, whether every other item must have finished)
    ("check", "CheckFailed: item 0 fails its check", True),
    ("exit", "SystemExit: item 0 exits", True),
    ("death", "raised BrokenProcessPool", False),
]
# On one processor the loop runs in the parent and there is no pool to test:
# 77 is the suite's code for a skipped entry.
if len(os.sched_getaffinity(0)) < 2:
    print("skipped: one processor, where the pool is not used")
    sys.exit(77)
failures = 0
for case, want, drained in CASES:
    with tempfile.TemporaryDirectory() as marks:
        # In a session of its own, so that a child left waiting goes with its workers.
        child = subprocess.Popen([sys.executable, "-c", CHILD, sys.argv[1], marks, case],
                                 stdout=subprocess.PIPE, text=True, start_new_session=True)
        try:
            got = child.communicate(timeout=60)[0].strip()
        except subprocess.TimeoutExpired:
            os.killpg(child.pid, signal.SIGKILL)
            child.communicate()
            got = "still waiting after 60 s"
        finished = sorted(int(m) for m in os.listdir(marks))
    ok = got == want and (not drained or finished == list(range(1, 8)))
    failures += not ok
    print("%s %s: %s; items finished %s" % ("ok  " if ok else "FAIL", case, got, finished))
sys.exit(1 if failures else 0)
