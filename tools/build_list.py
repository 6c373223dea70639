"""The processor builds as service/build/builds.txt lists them (the one list
of them), for the generators and checks under tools/.

read_builds(path=None) -> [Build], in class order
    Build.cls, .suffix, .namespace, .name, .flags (a list of compiler flags).
map_classes(path=None) -> int
    How many classes, from class 0, every class map of the algorithm lists
    writes out (the list's `maps` line); a later class a map leaves out is
    served as the class before it.
"""
import collections
import os

Build = collections.namedtuple("Build", "cls suffix namespace name flags")

LIST = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "service", "build", "builds.txt")


def read_builds(path=None):
    builds = []
    with open(path or LIST) as f:
        for line in f:
            fields = line.split()
            if not fields or not fields[0].isdigit():
                continue  # comment or blank line
            cls, suffix, namespace, name, *flags = fields
            if int(cls) != len(builds) or not flags:
                raise ValueError("%s: row %r must be class %d with a suffix, namespace, name and flags"
                                 % (path or LIST, line.strip(), len(builds)))
            builds.append(Build(int(cls), suffix, namespace, name, flags))
    return builds


def map_classes(path=None):
    with open(path or LIST) as f:
        for line in f:
            fields = line.split("#")[0].split()
            if fields[:1] == ["maps"]:
                if len(fields) != 2 or not fields[1].isdigit() or int(fields[1]) < 1:
                    raise ValueError("%s: %r must be 'maps <count>'" % (path or LIST, line.strip()))
                return int(fields[1])
    raise ValueError("%s: no 'maps <count>' line" % (path or LIST))
