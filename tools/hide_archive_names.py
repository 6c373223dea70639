#!/usr/bin/env python3
"""Gives hidden visibility to every name the archive's objects define but the
ones named.

Usage: hide_archive_names.py <archive> <name>...
The objects of the library keep default visibility, so that the tests' shared
library of the same objects exports all of them; the shared library's own link
keeps the entry points alone (its version script).  The archive gets the same
here: in each object's symbol table every global, weak or unique symbol it
defines, other than the names given, is marked hidden, as the compiler marks
it with -fvisibility=hidden, so that a shared object linked from the archive
exports the entry points and nothing else.  Only one byte of each such symbol
changes and no size, so the archive's index stays as it is.  The archive is
rewritten in place (through a file beside it); an archive or object of another
kind (thin, not 64-bit little-endian ELF) stops with a message and exit 1.
"""
import os
import struct
import sys

SHT_SYMTAB = 2
SHN_UNDEF = 0
STB_GLOBAL, STB_WEAK, STB_GNU_UNIQUE = 1, 2, 10
STV_HIDDEN, STV_INTERNAL = 2, 1


def members(data):
    """(name field, offset, size) of each member of a System V (GNU) archive."""
    if data[:8] != b"!<arch>\n":
        raise ValueError("not an archive of the System V kind")
    at = 8
    while at < len(data):
        header = data[at:at + 60]
        if len(header) != 60 or header[58:60] != b"`\n":
            raise ValueError("bad member header at byte %d" % at)
        size = int(header[48:58])
        yield header[:16].rstrip(), at + 60, size
        at += 60 + size + (size & 1)


def hide(data, start, size, keep):
    """Marks hidden the defined names outside `keep` in the object at `start`;
    how many it marked."""
    obj = memoryview(data)[start:start + size]
    if obj[:4] != b"\x7fELF":
        return 0
    if obj[4] != 2 or obj[5] != 1:
        raise ValueError("not a 64-bit little-endian ELF object")
    shoff, = struct.unpack_from("<Q", obj, 0x28)
    shentsize, shnum = struct.unpack_from("<HH", obj, 0x3A)
    sections = [struct.unpack_from("<IIQQQQIIQQ", obj, shoff + k * shentsize) for k in range(shnum)]
    marked = 0
    for _, kind, _, _, offset, length, link, first_global, _, entsize in sections:
        if kind != SHT_SYMTAB:
            continue
        strings_offset = sections[link][4]
        for at in range(offset + first_global * entsize, offset + length, entsize):
            name_at, info, other, shndx = struct.unpack_from("<IBBH", obj, at)
            if shndx == SHN_UNDEF or info >> 4 not in (STB_GLOBAL, STB_WEAK, STB_GNU_UNIQUE):
                continue
            if other & 3 in (STV_HIDDEN, STV_INTERNAL):
                continue
            end = strings_offset + name_at
            while obj[end] != 0:
                end += 1
            if bytes(obj[strings_offset + name_at:end]).decode() in keep:
                continue
            obj[at + 5] = (other & ~3) | STV_HIDDEN
            marked += 1
    return marked


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    path, keep = argv[1], set(argv[2:])
    with open(path, "rb") as f:
        data = bytearray(f.read())
    try:
        for name, start, size in members(data):
            if name not in (b"/", b"//", b"/SYM64/"):
                hide(data, start, size, keep)
    except ValueError as e:
        print("%s: %s" % (path, e), file=sys.stderr)
        return 1
    temporary = path + ".hiding"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
