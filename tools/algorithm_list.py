#!/usr/bin/env python3
"""The families' algorithm lists (dft/<family>/algorithms.txt, and
trans/algorithms.txt for the matrix copy and transposition): which build
serves each processor class, for every algorithm and every per-build member
a family has, written once.  CMake runs this at configure time
(cmake/ZebBuilds.cmake); it writes into the build tree, per family,

  dft/<family>/algorithm_list.h   the family's class maps, their per-class
                                  constants, its dispatch rows, the
                                  declarations of its candidate records and
                                  of its rows
  dft/<family>/algorithm_rows.h   its registration rows, its table and its
                                  candidate lists (families with rows), for
                                  the end of its algorithms.cpp, after the
                                  describe functions
  dft/<family>/algorithm_list.cmake  its per-build source groups
  dft/<family>/units/<group>.cpp  the units its unit and forward lines
                                  stamp, one per group

(trans/ for the matrix copy), and dfti/dispatch_maps.h and
dfti/dispatch_table.h, the maps that the descriptor core's dispatch rows
name and those rows, and algorithm_maps.cmake, every map of the library for
zeb_map_builds().  It writes nothing when a list is at
fault, and names the line.  A file whose text is unchanged keeps its time,
so that a configuration recompiles nothing it need not.

Usage: algorithm_list.py <source-dir> <binary-dir>

A list is a line per item; '#' starts a comment, fields are split as by a
shell (quotes keep a name with spaces in one field):

  family <name> [list=<symbol>]
      First line.  list= names the candidate lists, <symbol>_<suffix>, made
      from the listed rows in their order.
  map <NAME> <entry per class>  |  map <NAME> = <OTHER>
      ZEB_<NAME>_BUILDS: per class, in class order, the suffix of the build
      whose member serves it, `baseline` for the one instance of baseline
      code, or `none`.  The entries of the classes builds.txt's maps line
      counts are required; a later class without one is served as the class
      before it.  Per-build code also gets ZEB_HAS_<NAME> (this class
      has a member) and ZEB_DEFINES_<NAME> (this build defines it), 1 or 0.
      A map a core dispatch row names, or one whose line ends in `core`,
      goes into dfti/dispatch_maps.h instead, since the descriptor core may
      not include a family's header.
  signature <NAME> "<return type> (<parameters>)"
      A signature several dispatch rows share, named in any list.
  dispatch <member> <signature> <map> [points=<point>,...] [core]
      A dispatch row (service/dispatch.h): the base name of a per-build
      member, its signature (a quoted C signature, "<return type>
      (<parameters>)" with every parameter named, or a signature's name),
      the map of the builds serving each class and the points that reach
      it, up to four (<member>_dispatch when none are given).  The family's
      rows make ZEB_<FAMILY>_DISPATCH(X) in its algorithm_list.h; core puts
      the row in the descriptor core's table instead, ZEB_DFTI_DISPATCH(X)
      in dfti/dispatch_table.h, for a member dfti/ or several families
      reach.
  sources <group> <map>[&<map>...] <file>...
      Per-build sources compiled in the builds that define the map's
      members (zeb_perbuild_sources(<group> ... CLASSES ...)); with &, in
      those that define the members of every map named.
  unit <group> <map>[&<map>...] <header>[,<header>...] <line>...
      A unit the list writes, units/<group>.cpp in the build tree: the
      headers that hold the template or the stamping macro, then each line
      (a macro invocation or a declaration, quoted) as it stands.  Its
      first line names the map and the builds that compile it.  The map
      `baseline` compiles it once, with the baseline code
      (zeb_baseline_sources); a sources line of the same group and map
      adds its files to the unit's group.
  forward <group> <map>[&<map>...] <header>[,<header>...] <member> <signature> <call>
      A member that only forwards a call, in the unit of its group (after
      the group's earlier lines): extern "C" <member>_<suffix> (the member
      alone in baseline code) with the signature, which returns what the
      call returns.  A call that is one identifier names the same build's
      member, called with the signature's parameters; any other call is C
      written as it stands, and the signature's parameters may then go
      unnamed.
  <slot> <row> "<name>" <map> <what>=<symbol> [key=value...] [listed] [serial]
      A registration row (dfti/algorithms.h), in table order.  slot is one
      of candidate, generic, node_plans, large, node, real, entry; what is
      candidate (a commit record, <symbol>_<suffix> for each build the map
      names, declared here), kernel (a forward kernel) or table=<symbol>:<length>
      (an array of them; <symbol>.<field> names a field of each build's
      record; a length written as a number is also ZEB_<ROW>_SLOTS in the
      family's algorithm_list.h, for the code that fills and reads the
      table).  Keys: describe=<function> (required),
      entries=<symbol>:<count> (a candidate's table of compute entries),
      domain=<constant> (generic rows).  listed puts the candidate in the
      candidate lists; serial marks one that runs on the calling thread.

A map a row or a group names is one of any list, `own` (each class its own
build) or `baseline` (the baseline instance everywhere).
"""
import os
import re
import shlex
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from build_list import map_classes, read_builds  # noqa: E402

SLOTS = {"candidate": "ZEB_DFT_SLOT_CANDIDATE", "generic": "ZEB_DFT_SLOT_GENERIC",
         "node_plans": "ZEB_DFT_SLOT_NODE_PLANS", "large": "ZEB_DFT_SLOT_LARGE", "node": "ZEB_DFT_SLOT_NODE",
         "real": "ZEB_DFT_SLOT_REAL", "entry": "ZEB_DFT_SLOT_ENTRY"}
ROW_KEYS = ("candidate", "kernel", "table", "describe", "entries", "domain")
IDENT = re.compile(r"^[A-Za-z_]\w*$")
SIGNATURE = re.compile(r"^\s*([A-Za-z_][\w\s\*]*?)\s*\((.*)\)\s*$")
PARAMETER = re.compile(r"^[A-Za-z_][\w\s\*]*[\s\*]([A-Za-z_]\w*)$")
MAX_POINTS = 4  # ZEB_DISPATCH_EACH_ in service/dispatch.h
MAP_NAME = re.compile(r"^[A-Z][A-Z0-9_]*$")
GENERATED = "/* Generated by tools/algorithm_list.py from %s/algorithms.txt: do not edit. */\n"
UNIT_HEAD = "/* %s.\n * Written by tools/algorithm_list.py from %s/algorithms.txt (group %s): do not edit. */\n"


class ListFault(Exception):
    pass


class Family:
    def __init__(self, name, path, folder):
        self.name, self.path, self.folder = name, path, folder
        self.list_symbol = None
        self.maps = []     # (name, entries or "=OTHER", line)
        self.signatures = []  # (name, text, line)
        self.dispatch = []    # dict per dispatch row
        self.sources = []  # (group, map, files, line)
        self.units = {}    # group -> {"map", "headers", "lines", "where"}, in list order
        self.rows = []     # dict per row
        self.core_maps = set()  # the maps marked core, for the descriptor core's records


def parse(path, family_name, folder, builds, written):
    entries_ok = set(b.suffix for b in builds) | {"none", "baseline"}
    family = None
    with open(path) as f:
        lines = f.read().splitlines()
    for number, text in enumerate(lines, 1):
        where = "%s:%d" % (path, number)
        try:
            fields = shlex.split(text, comments=True)
        except ValueError as e:
            raise ListFault("%s: %s" % (where, e))
        if not fields:
            continue
        kind, rest = fields[0], fields[1:]
        if family is None:
            if kind != "family" or not rest or rest[0] != family_name:
                raise ListFault("%s: the list must start with 'family %s'" % (where, family_name))
            family = Family(family_name, path, folder)
            for option in rest[1:]:
                if not option.startswith("list=") or not IDENT.match(option[5:]):
                    raise ListFault("%s: unknown family option %r" % (where, option))
                family.list_symbol = option[5:]
            continue
        if kind == "map":
            if not rest or not MAP_NAME.match(rest[0]):
                raise ListFault("%s: a map needs an upper-case name" % where)
            name, values = rest[0], rest[1:]
            if len(values) == 2 and values[0] == "=":
                family.maps.append((name, "=" + values[1], where))
                continue
            if values[-1:] == ["core"]:
                values = values[:-1]
                family.core_maps.add(name)
            for v in values:
                if v not in entries_ok:
                    raise ListFault("%s: map %s names an unknown build %r" % (where, name, v))
            family.maps.append((name, map_as_before(name, values, len(builds), written, where), where))
        elif kind == "sources":
            if len(rest) < 3:
                raise ListFault("%s: sources need a group, a map and files" % where)
            family.sources.append((rest[0], rest[1], rest[2:], where))
        elif kind in ("unit", "forward"):
            unit_line(family, kind, rest, where)
        elif kind == "signature":
            if len(rest) != 2 or not MAP_NAME.match(rest[0]):
                raise ListFault("%s: a signature needs an upper-case name and its C text" % where)
            signature(rest[1], where)
            family.signatures.append((rest[0], rest[1], where))
        elif kind == "dispatch":
            family.dispatch.append(dispatch_row(rest, where))
        elif kind in SLOTS:
            if len(rest) < 4 or not IDENT.match(rest[0]):
                raise ListFault("%s: a row needs an identifier, a name, a map and its pointer" % where)
            row = {"slot": kind, "id": rest[0], "name": rest[1], "map": rest[2], "where": where,
                   "listed": False, "serial": False}
            for option in rest[3:]:
                key, eq, value = option.partition("=")
                if not eq and key in ("listed", "serial"):
                    row[key] = True
                elif eq and key in ROW_KEYS and value:
                    row[key] = value
                else:
                    raise ListFault("%s: unknown row field %r" % (where, option))
            pointers = [k for k in ("candidate", "kernel", "table") if k in row]
            if len(pointers) != 1:
                raise ListFault("%s: row %s needs one entry symbol (candidate=, kernel= or table=)"
                                % (where, row["id"]))
            if "describe" not in row:
                raise ListFault("%s: row %s has no describe function" % (where, row["id"]))
            for key in ("table", "entries"):
                if key in row and row[key].count(":") != 1:
                    raise ListFault("%s: %s= takes <symbol>:<count>" % (where, key))
            if row["listed"] and "candidate" not in row:
                raise ListFault("%s: row %s is listed but installs no candidate" % (where, row["id"]))
            family.rows.append(row)
        else:
            raise ListFault("%s: unknown line kind %r" % (where, kind))
    if family is None:
        raise ListFault("%s: empty list" % path)
    return family


def unit_line(family, kind, fields, where):
    """A unit or forward line: its group's unit gains the headers and the
    line (or the forwarding member, resolved once the signatures are read)."""
    if kind == "unit" and len(fields) < 4:
        raise ListFault("%s: a unit needs a group, a map, its headers and a line" % where)
    if kind == "forward" and len(fields) != 6:
        raise ListFault("%s: a forward needs a group, a map, its headers, a member, a signature and a call"
                        % where)
    group, map_name, headers = fields[0], fields[1], fields[2].split(",")
    if not IDENT.match(group):
        raise ListFault("%s: unit group %r is not an identifier" % (where, group))
    for header in headers:
        if not header.endswith(".h") or header.startswith("/"):
            raise ListFault("%s: unit header %r is not a header of the tree" % (where, header))
    if kind == "forward" and not IDENT.match(fields[3]):
        raise ListFault("%s: forwarding member %r is not an identifier" % (where, fields[3]))
    unit = family.units.setdefault(group, {"map": map_name, "headers": [], "lines": [], "where": where})
    if unit["map"] != map_name:
        raise ListFault("%s: unit group %s is listed with map %s at %s" % (where, group, unit["map"], unit["where"]))
    unit["headers"] += [h for h in headers if h not in unit["headers"]]
    if kind == "unit":
        unit["lines"] += fields[3:]
    else:
        unit["lines"].append({"member": fields[3], "signature": fields[4], "call": fields[5], "where": where})


def map_as_before(name, values, classes, written, where):
    """A map's entries for every class: the list writes one for each of the
    first `written` classes (builds.txt's maps line) and may go on; each
    class after its last entry is served as the class before it."""
    if not written <= len(values) <= classes:
        raise ListFault("%s: map %s has %d entries, not one per class (%d, or from %d on as the class before)"
                        % (where, name, len(values), classes, written))
    return values + values[-1:] * (classes - len(values))


def signature(text, where, named=True):
    """(return type, parameters, arguments) of a C signature; with named
    false a parameter may go unnamed, and the arguments are then None."""
    match = SIGNATURE.match(text)
    if not match:
        raise ListFault("%s: %r is not a signature '<return type> (<parameters>)'" % (where, text))
    ret, params = match.group(1).strip(), match.group(2).strip()
    names = []
    for param in (params.split(",") if params else []):
        found = PARAMETER.match(param.strip())
        if not found or found.group(1) in ("const", "void"):
            if not named:
                return ret, "(%s)" % params, None
            raise ListFault("%s: parameter %r of the signature has no name" % (where, param.strip()))
        names.append(found.group(1))
    if len(set(names)) != len(names):
        raise ListFault("%s: the signature names a parameter twice" % where)
    return ret, "(%s)" % params, "(%s)" % ", ".join(names)


def dispatch_row(fields, where):
    if len(fields) < 3 or not IDENT.match(fields[0]):
        raise ListFault("%s: a dispatch row needs a member, a signature and a map" % where)
    row = {"member": fields[0], "signature": fields[1], "map": fields[2], "where": where,
           "points": [fields[0] + "_dispatch"], "core": False}
    for option in fields[3:]:
        key, eq, value = option.partition("=")
        if option == "core":
            row["core"] = True
        elif key == "points" and eq:
            row["points"] = value.split(",")
            if not all(IDENT.match(p) for p in row["points"]) or len(row["points"]) > MAX_POINTS:
                raise ListFault("%s: points= takes up to %d names, comma-separated" % (where, MAX_POINTS))
        else:
            raise ListFault("%s: unknown dispatch field %r" % (where, option))
    return row


class Library:
    def __init__(self, families, builds):
        self.families, self.builds = families, builds
        self.maps, self.headers = {}, {}  # name -> (entries, where); name -> the header defining it
        own = [b.suffix for b in builds]
        self.core_maps = set(r["map"] for f in families for r in f.dispatch if r["core"])
        self.core_maps |= set(name for f in families for name in f.core_maps)
        for family in families:
            for name, entries, where in family.maps:
                if name in self.maps:
                    raise ListFault("%s: map %s is already defined at %s" % (where, name, self.maps[name][1]))
                self.maps[name] = (entries, where)
                self.headers[name] = ("dfti/dispatch_maps.h" if name in self.core_maps
                                      else os.path.join(family.folder, "algorithm_list.h"))
        self.builtin = {"own": own, "baseline": ["baseline"] * len(builds)}
        self.signatures = {}  # name -> (return type, parameters, arguments, where)
        for family in families:
            for name, text, where in family.signatures:
                if name in self.signatures:
                    raise ListFault("%s: signature %s is already defined at %s"
                                    % (where, name, self.signatures[name][3]))
                self.signatures[name] = signature(text, where) + (where,)
        points = {}
        for family in families:
            for row in family.dispatch:
                self.resolve(row["map"], row["where"])
                if row["map"] == "baseline":
                    raise ListFault("%s: a dispatch row's map names a build for each class" % row["where"])
                if row["core"] and row["map"] in self.maps and isinstance(self.maps[row["map"]][0], str):
                    raise ListFault("%s: map %s of a core dispatch row must list its entries"
                                    % (row["where"], row["map"]))
                if MAP_NAME.match(row["signature"]):
                    if row["signature"] not in self.signatures:
                        raise ListFault("%s: unknown signature %s" % (row["where"], row["signature"]))
                    row["c"] = self.signatures[row["signature"]][:3]
                else:
                    row["c"] = signature(row["signature"], row["where"])
                for point in row["points"]:
                    if point in points:
                        raise ListFault("%s: point %s is already defined at %s" % (row["where"], point, points[point]))
                    points[point] = row["where"]
        ids, all_groups = {}, {}  # the groups name CMake targets, one per group in the library
        for family in families:
            for row in family.rows:
                if row["id"] in ids:
                    raise ListFault("%s: row %s is already listed at %s" % (row["where"], row["id"], ids[row["id"]]))
                ids[row["id"]] = row["where"]
                self.resolve(row["map"], row["where"])
            groups = {}
            for group, map_name, files, where in family.sources:
                self.source_classes(map_name, where)
                if group in groups:
                    raise ListFault("%s: source group %s is already listed at %s" % (where, group, groups[group][1]))
                groups[group] = (map_name, where)
            for group, unit in family.units.items():
                self.place_unit(group, unit, groups.get(group))
            for group, where in [(g, w[1]) for g, w in groups.items()] + \
                    [(g, u["where"]) for g, u in family.units.items() if g not in groups]:
                if group in all_groups:
                    raise ListFault("%s: group %s is already listed at %s" % (where, group, all_groups[group]))
                all_groups[group] = where
            listed = sum(1 for row in family.rows if row["listed"])
            if listed and not family.list_symbol:
                raise ListFault("%s: listed rows but no list= on the family line" % family.path)
            self.classes_served_twice(family)

    def place_unit(self, group, unit, sources):
        """Checks a unit's map, the sources line of its group and the
        signatures of its forwarding members."""
        where = unit["where"]
        if unit["map"] != "baseline":
            self.source_classes(unit["map"], where)
        if sources and sources[0] != unit["map"]:
            raise ListFault("%s: unit group %s is listed with map %s at %s" % (where, group, sources[0], sources[1]))
        if sources and unit["map"] == "baseline":
            raise ListFault("%s: a baseline unit's group %s takes no sources line (%s)" % (where, group, sources[1]))
        for line in unit["lines"]:
            if isinstance(line, str):
                continue
            if MAP_NAME.match(line["signature"]):
                if line["signature"] not in self.signatures:
                    raise ListFault("%s: unknown signature %s" % (line["where"], line["signature"]))
                line["c"] = self.signatures[line["signature"]][:3]
            else:
                line["c"] = signature(line["signature"], line["where"], named=False)
            if IDENT.match(line["call"]) and line["c"][2] is None:
                raise ListFault("%s: a call by name passes the signature's parameters, which need names"
                                % line["where"])

    def resolve(self, name, where, seen=()):
        if name in self.builtin:
            return self.builtin[name]
        if name not in self.maps:
            raise ListFault("%s: unknown map %s" % (where, name))
        entries, _ = self.maps[name]
        if isinstance(entries, str):
            if name in seen:
                raise ListFault("%s: map %s is defined as itself" % (where, name))
            return self.resolve(entries[1:], where, seen + (name,))
        return entries

    def defining_classes(self, name, where):
        entries = self.resolve(name, where)
        return [k for k, e in enumerate(entries) if e == self.builds[k].suffix]

    def source_classes(self, expression, where):
        """The classes whose builds compile a source group: those that define
        the members of each map the group names (MAP or MAP&MAP...)."""
        classes = None
        for name in expression.split("&"):
            defined = set(self.defining_classes(name, where))
            classes = defined if classes is None else classes & defined
        return sorted(classes)

    def classes_served_twice(self, family):
        """A source compiled twice for one class defines its members twice."""
        compiled = {}
        for group, map_name, files, where in family.sources:
            for k in self.source_classes(map_name, where):
                for f in files:
                    if not f.endswith((".cpp", ".c")):
                        continue  # a header named for its dependency compiles nowhere on its own
                    if (f, k) in compiled:
                        raise ListFault("%s: %s is compiled twice for class %d (also by %s)"
                                        % (where, f, k, compiled[(f, k)]))
                    compiled[(f, k)] = where


def member(symbol, entry):
    """symbol_<suffix> (symbol alone for the baseline instance); a field
    after the symbol (symbol.field) follows the suffix."""
    name, dot, field = symbol.partition(".")
    return (name if entry == "baseline" else "%s_%s" % (name, entry)) + dot + field


def map_lines(lib, maps):
    """The #defines of maps [(name, entries, where)] and their per-class constants."""
    if not maps:
        return []
    out = ["/* Maps, one entry per processor class, in class order. */\n"]
    for name, entries, where in maps:
        value = "ZEB_%s_BUILDS" % entries[1:] if isinstance(entries, str) else ", ".join(entries)
        out.append("#define ZEB_%s_BUILDS %s\n" % (name, value))
    out.append("\n/* In per-build code: whether this class has the map's member, and whether\n"
               " * this build defines it (1 or 0). */\n#ifdef ZEB_BUILD_CLASS\n")
    for name, _, where in maps:
        entries = lib.resolve(name, where)
        has = sum(1 << k for k, e in enumerate(entries) if e != "none")
        defines = sum(1 << k for k in lib.defining_classes(name, where))
        out.append("#define ZEB_HAS_%s ((0x%x >> ZEB_BUILD_CLASS) & 1)\n" % (name, has))
        out.append("#define ZEB_DEFINES_%s ((0x%x >> ZEB_BUILD_CLASS) & 1)\n" % (name, defines))
    out.append("#endif\n\n")
    return out


def typed_member_lines(lib, maps):
    """For each map that names a member: ZEB_<NAME>_TYPED, a build whose
    member is declared, whose type a class without one takes for its null
    pointer (ZEB_MEMBER_OR_NULL, service/build/build.h)."""
    out = []
    for name, _, where in maps:
        named = [e for e in lib.resolve(name, where) if e != "none"]
        if named:
            out.append("#define ZEB_%s_TYPED %s\n" % (name, named[0]))
    return out + ["\n"] if out else []


def dispatch_table(macro, rows):
    """The X-macro of dispatch rows (service/dispatch.h)."""
    if not rows:
        return []
    out = ["#define %s(X)" % macro]
    for row in rows:
        ret, params, args = row["c"]
        builds = "ZEB_BUILD_SUFFIXES" if row["map"] == "own" else "ZEB_%s_BUILDS" % row["map"]
        out.append("  X(%s, %s, %s, %s, (%s), %s)" % (ret, row["member"], params, args, ", ".join(row["points"]),
                                                     builds))
    return [" \\\n".join(out) + "\n\n"]


def dispatch_core(lib):
    """The descriptor core's dispatch rows: dfti/dispatch_table.h."""
    rows = [r for f in lib.families for r in f.dispatch if r["core"]]
    out = ["/* Generated by tools/algorithm_list.py from the core dispatch rows of the families'\n"
           " * algorithm lists: do not edit. */\n",
           "#ifndef ZEB_DFTI_DISPATCH_TABLE_H\n#define ZEB_DFTI_DISPATCH_TABLE_H\n\n",
           '#include "dfti/dispatch_maps.h"\n\n']
    return "".join(out + dispatch_table("ZEB_DFTI_DISPATCH", rows) + ["#endif\n"])


def dispatch_maps(lib):
    """The maps the descriptor core's dispatch rows name, which the families'
    lists hold: dfti/dispatch_maps.h, below every family."""
    maps = [m for f in lib.families for m in f.maps if m[0] in lib.core_maps]
    out = ["/* Generated by tools/algorithm_list.py from the maps the families' algorithm lists\n"
           " * name in the descriptor core's dispatch rows: do not edit. */\n",
           "#ifndef ZEB_DFTI_DISPATCH_MAPS_H\n#define ZEB_DFTI_DISPATCH_MAPS_H\n\n",
           '#include "service/build/build_map.h"\n\n']
    return "".join(out + map_lines(lib, maps) + typed_member_lines(lib, maps) + ["#endif\n"])


def list_header(lib, family):
    guard = "ZEB_%s_ALGORITHM_LIST_H" % family.folder.replace("/", "_").upper()
    headers = {"service/build/build_map.h"}
    if family.rows:
        headers.add("dfti/descriptor.h")
    named = [entries[1:] for _, entries, _ in family.maps if isinstance(entries, str)]
    named += [r["map"] for r in family.dispatch if not r["core"]]
    for name in named:  # the headers that define the maps named here
        if name in lib.headers:
            headers.add(lib.headers[name])
    if any(m[0] in lib.core_maps for m in family.maps):
        headers.add("dfti/dispatch_maps.h")
    headers.discard(os.path.join(family.folder, "algorithm_list.h"))
    out = [GENERATED % family.folder, "#ifndef %s\n#define %s\n\n" % (guard, guard)]
    out += ['#include "%s"\n' % h for h in sorted(headers)] + ["\n"]
    out += map_lines(lib, [m for m in family.maps if m[0] not in lib.core_maps])
    slots = [(r["id"].upper(), r["table"].split(":")[1]) for r in family.rows if "table" in r]
    slots = [(row, length) for row, length in slots if length.isdigit()]
    if slots:
        out.append("/* The slots the rows' tables fill. */\n")
        out += ["#define %s_SLOTS %s\n" % s for s in slots] + ["\n"]
    out += typed_member_lines(lib, [m for m in family.maps if m[0] not in lib.core_maps])
    rows = [r for r in family.dispatch if not r["core"]]
    if rows:
        out.append("/* The family's dispatch rows (service/dispatch.h). */\n")
        out += dispatch_table("ZEB_%s_DISPATCH" % family.name.upper(), rows)
    out.append("#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n")
    declared = []
    for row in family.rows:
        if "candidate" not in row:
            continue
        for entry in dict.fromkeys(lib.resolve(row["map"], row["where"])):
            if entry != "none":
                declared.append(member(row["candidate"], entry))
    if declared:
        out.append("/* The candidate records of the rows, in each build that defines one. */\n")
        out += ["extern const zeb_dft_commit_candidate %s;\n" % d for d in declared]
        out.append("\n")
    if family.rows:
        out.append("/* The family's registration rows, which its code records. */\nstruct zeb_dft_algorithm;\n")
        out += ["extern const struct zeb_dft_algorithm %s;\n" % row["id"] for row in family.rows]
        out.append("\n")
    out.append("#ifdef __cplusplus\n}\n#endif\n\n#endif\n")
    return "".join(out)


def per_class(entries, fill):
    return "{" + ", ".join("nullptr" if e == "none" else fill(e) for e in entries) + "}"


def rows_header(lib, family):
    out = [GENERATED % family.folder, "/* Included once, at the end of the family's algorithms.cpp. */\n\n"]
    for row in family.rows:
        entries = lib.resolve(row["map"], row["where"])
        fields = ['.name = "%s"' % row["name"], ".slot = %s" % SLOTS[row["slot"]]]
        if "domain" in row:
            fields.append(".domain = %s" % row["domain"])
        if row["serial"]:
            fields.append(".serial = 1")
        if "candidate" in row:
            fields.append(".candidate = " + per_class(entries, lambda e: "&" + member(row["candidate"], e)))
        elif "kernel" in row:
            fields.append(".kernel = " + per_class(entries, lambda e: member(row["kernel"], e)))
        else:
            symbol, length = row["table"].split(":")
            fields.append(".table = " + per_class(entries, lambda e: member(symbol, e)))
            fields.append(".table_length = %s" % length)
        fields.append(".build = " + per_class(entries, lambda e: '"%s"' % e))
        if "entries" in row:
            symbol, count = row["entries"].split(":")
            fields.append(".entries = " + per_class(entries, lambda e: member(symbol, e)))
            fields.append(".entry_count = %s" % count)
        fields.append(".describe = %s" % row["describe"])
        out.append("ZEB_DFT_ROW(%s) = {\n    %s};\n" % (row["id"], ",\n    ".join(fields)))
    out.append("\nnamespace {\nconstexpr const zeb_dft_algorithm* kRows[] = {\n")
    out += ["    &%s,\n" % row["id"] for row in family.rows]
    out.append("};\n}  // namespace\n\n")
    if family.list_symbol:
        out.append("/* Each build's ordered commit candidates, null-terminated. */\n")
        for k, b in enumerate(lib.builds):
            items = []
            for row in family.rows:
                entry = lib.resolve(row["map"], row["where"])[k]
                if row["listed"] and entry != "none":
                    items.append("&" + member(row["candidate"], entry))
            out.append("extern \"C\" const zeb_dft_commit_candidate* const %s_%s[] = {%s};\n"
                       % (family.list_symbol, b.suffix, ", ".join(items + ["nullptr"])))
        out.append("\n")
    out.append("ZEB_DFT_FAMILY(%s, kRows)\n" % family.name)
    return "".join(out)


def unit_path(family, group):
    return os.path.join(family.folder, "units", group + ".cpp")


def unit_head(lib, expression, where):
    """What the first line of a per-build unit says: its map (or maps) and
    the builds that compile it, e.g. "Map MR_R2, builds sse2 ssse3 avx"."""
    if expression == "baseline":
        return "Map baseline, compiled once, with the baseline code"
    builds = " ".join(lib.builds[k].suffix for k in lib.source_classes(expression, where))
    return "%s %s, builds %s" % ("Maps" if "&" in expression else "Map", expression, builds)


def unit_text(lib, family, group, unit):
    """The unit of a group's unit and forward lines."""
    baseline = unit["map"] == "baseline"
    headers = list(unit["headers"])
    if not baseline and any(not isinstance(line, str) for line in unit["lines"]) \
            and "service/build/build.h" not in headers:
        headers.append("service/build/build.h")  # ZEB_SFX
    out = [UNIT_HEAD % (unit_head(lib, unit["map"], unit["where"]), family.folder, group)]
    out += ['#include "%s"\n' % h for h in headers] + ["\n"]
    for line in unit["lines"]:
        if isinstance(line, str):
            out.append(line + "\n")
            continue
        ret, params, args = line["c"]
        name = line["member"] if baseline else "ZEB_SFX(%s)" % line["member"]
        call = line["call"]
        if IDENT.match(call):
            call = (call if baseline else "ZEB_SFX(%s)" % call) + args
        body = ("  %s;\n" if ret == "void" else "  return %s;\n") % call
        out.append('extern "C" %s %s%s {\n%s}\n' % (ret, name, params, body))
    return "".join(out)


def sources_cmake(lib, family):
    out = ["# Generated by tools/algorithm_list.py from %s/algorithms.txt: do not edit.\n" % family.folder]
    groups = [(group, map_name, files, where) for group, map_name, files, where in family.sources]
    listed = set(g[0] for g in groups)
    groups += [(group, unit["map"], [], unit["where"]) for group, unit in family.units.items() if group not in listed]
    for group, map_name, files, where in groups:
        if group in family.units:
            files = files + ["${PROJECT_BINARY_DIR}/" + unit_path(family, group)]
        if map_name == "baseline":
            out.append("zeb_baseline_sources(%s %s)\n" % (group, " ".join(files)))
            continue
        classes = lib.source_classes(map_name, where)
        if classes:
            out.append("zeb_perbuild_sources(%s %s CLASSES %s)\n"
                       % (group, " ".join(files), " ".join(str(k) for k in classes)))
        else:
            out.append("# %s: no build defines the members of %s\n" % (group, map_name))
    return "".join(out)


def maps_cmake(lib):
    out = ["# Generated by tools/algorithm_list.py: every class map of the library.\n"]
    for name in sorted(lib.maps):
        out.append("set(_ZEB_MAP_ZEB_%s_BUILDS \"%s\")\n" % (name, ";".join(lib.resolve(name, ""))))
    for name, entries in sorted(lib.builtin.items()):
        out.append("set(_ZEB_MAP_%s \"%s\")\n" % (name, ";".join(entries)))
    return "".join(out)


def list_paths(root):
    """(family, folder, list) for every list: the families under dft/ and the
    matrix copy and transposition (trans/)."""
    dft = os.path.join(root, "dft")
    folders = [os.path.join("dft", name) for name in sorted(os.listdir(dft))] + ["trans"]
    for folder in folders:
        path = os.path.join(root, folder, "algorithms.txt")
        if os.path.exists(path):
            yield os.path.basename(folder), folder, path


def outputs(root, builds):
    """{relative path: text} for every file the lists make; raises ListFault."""
    written = map_classes()
    families = [parse(path, name, folder, builds, written) for name, folder, path in list_paths(root)]
    lib = Library(families, builds)
    files = {"algorithm_maps.cmake": maps_cmake(lib), os.path.join("dfti", "dispatch_maps.h"): dispatch_maps(lib),
             os.path.join("dfti", "dispatch_table.h"): dispatch_core(lib)}
    for family in families:
        base = family.folder
        files[os.path.join(base, "algorithm_list.h")] = list_header(lib, family)
        files[os.path.join(base, "algorithm_list.cmake")] = sources_cmake(lib, family)
        for group, unit in family.units.items():
            files[unit_path(family, group)] = unit_text(lib, family, group, unit)
        if family.rows:
            files[os.path.join(base, "algorithm_rows.h")] = rows_header(lib, family)
    return files


def write(binary, files):
    for rel, text in files.items():
        path = os.path.join(binary, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        old = open(path).read() if os.path.exists(path) else None
        if old != text:  # an unchanged file keeps its time, so nothing recompiles
            with open(path, "w") as f:
                f.write(text)


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    try:
        files = outputs(argv[1], read_builds())
    except ListFault as e:
        print("algorithm list: %s" % e, file=sys.stderr)
        return 1
    write(argv[2], files)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
