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
rewritten in place (through a file beside it).  Whatever it cannot mark stops
it with a message and exit 1, the archive left as it was: an archive of
another kind (thin), a member that is not a 64-bit little-endian ELF object,
an object of link-time optimisation (GCC's or Clang's -flto: its names live
in its intermediate code, which the link reads in place of the symbol
table), and a name given that no object defines.
"""
import os
import struct
import sys

SHT_SYMTAB = 2
SHN_UNDEF = 0
STB_GLOBAL, STB_WEAK, STB_GNU_UNIQUE = 1, 2, 10
STV_HIDDEN, STV_INTERNAL = 2, 1
# The first bytes of an LLVM bitcode file, bare or in its wrapper: what
# Clang's -flto writes in place of an ELF object.
LLVM_BITCODE = (b"BC\xc0\xde", b"\xde\xc0\x17\x0b")


def members(data):
    """(name, offset, size) of each object member of a System V (GNU) archive,
    its long name read from the archive's name table."""
    if data[:8] != b"!<arch>\n":
        raise ValueError("not an archive of the System V kind")
    at = 8
    long_names = b""
    while at < len(data):
        header = data[at:at + 60]
        if len(header) != 60 or header[58:60] != b"`\n":
            raise ValueError("bad member header at byte %d" % at)
        field = header[:16].rstrip()
        size = int(header[48:58])
        if field == b"//":
            long_names = bytes(data[at + 60:at + 60 + size])
        elif field not in (b"/", b"/SYM64/"):
            if field[:1] == b"/":
                first = int(field[1:])
                field = long_names[first:long_names.index(b"/\n", first)]
            yield field.rstrip(b"/").decode(errors="replace"), at + 60, size
        at += 60 + size + (size & 1)


def c_string(obj, at):
    end = at
    while obj[end] != 0:
        end += 1
    return bytes(obj[at:end]).decode()


def hide(data, start, size, keep, member):
    """Marks hidden the defined names outside `keep` in the object at `start`;
    the names of `keep` it defines with default visibility."""
    obj = memoryview(data)[start:start + size]
    lto = ValueError("member %s is an object of link-time optimisation, whose names cannot be hidden here: "
                     "build the library without -flto" % member)
    if bytes(obj[:4]) in LLVM_BITCODE:
        raise lto
    if obj[:4] != b"\x7fELF" or obj[4] != 2 or obj[5] != 1:
        raise ValueError("member %s is not a 64-bit little-endian ELF object" % member)
    shoff, = struct.unpack_from("<Q", obj, 0x28)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", obj, 0x3A)
    sections = [struct.unpack_from("<IIQQQQIIQQ", obj, shoff + k * shentsize) for k in range(shnum)]
    section_names = sections[shstrndx][4]
    if any(c_string(obj, section_names + s[0]).startswith(".gnu.lto_") for s in sections):
        raise lto
    kept = set()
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
            name = c_string(obj, strings_offset + name_at)
            if name in keep:
                kept.add(name)
                continue
            obj[at + 5] = (other & ~3) | STV_HIDDEN
    return kept


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    path, keep = argv[1], set(argv[2:])
    with open(path, "rb") as f:
        data = bytearray(f.read())
    try:
        kept = set()
        for member, start, size in members(data):
            kept |= hide(data, start, size, keep, member)
        if keep - kept:
            raise ValueError("no object defines %s with default visibility" % ", ".join(sorted(keep - kept)))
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
