#!/usr/bin/env python3
"""Writes the damaged and hostile archives and encoded files of this folder,
each derived from a real archive of ../arj, ../lzh, ../pak, a real encoded
file of ../uu or a real file of this folder (see README.md), or built with
the ZOO writer of ../zoo/makezoo.py."""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(DATA, "zoo"))
import makezoo  # noqa: E402


def read(path):
    with open(os.path.join(DATA, path), "rb") as f:
        return bytearray(f.read())


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(bytes(data))


def le16(data, at):
    return struct.unpack_from("<H", data, at)[0]


def le32(data, at):
    return struct.unpack_from("<I", data, at)[0]


def patched(data, at, fmt, value):
    out = bytearray(data)
    struct.pack_into(fmt, out, at, value)
    return out


# --- ARJ -------------------------------------------------------------------

def arj_headers(data):
    """Offsets of the headers, the end marker last."""
    offsets, pos = [], 0
    while True:
        offsets.append(pos)
        size = le16(data, pos + 2)
        if size == 0:
            return offsets
        compressed = 0 if pos == 0 else le32(data, pos + 4 + 12)
        pos += 4 + size + 4
        while le16(data, pos) != 0:
            pos += 2 + le16(data, pos) + 4
        pos += 2 + compressed


def arj_header(basic, data=b""):
    return (b"\x60\xea" + struct.pack("<H", len(basic)) + basic
            + struct.pack("<I", zlib.crc32(basic)) + b"\0\0" + data)


def arj_member(name, data, host=2):
    fixed = struct.pack("<BBBBBBBBIIIIHHBB", 46, 11, 1, host, 0, 0, 0, 0, 0x6B2233D9,
                        len(data), len(data), zlib.crc32(data), 0, 0o644, 0, 0)
    extra = bytes(46 - len(fixed))
    return arj_header(fixed + extra + name + b"\0\0", data)


def make_arj():
    arj = read("arj/basic.arj")
    at = arj_headers(arj)
    write("arj-truncated-header.arj", arj[:at[3] + 10])
    write("arj-truncated-data.arj", arj[:at[-1] - 2])
    write("arj-size-beyond-file.arj", patched(arj, at[1] + 4 + 12, "<I", 0xFFFFFF00))
    write("arj-basic-size-beyond-file.arj", patched(arj, at[1] + 2, "<H", 0xFFFF))
    write("arj-first-size-beyond-basic.arj", patched(arj, at[1] + 4, "<B", 0xFF))
    write("arj-first-size-below-minimum.arj", patched(arj, at[1] + 4, "<B", 10))
    write("arj-main-header-only.arj", arj[:at[1]] + b"\x60\xea\0\0")
    main = arj[:at[1]]
    endless = bytearray(main[:-2])  # the main header less its closing 0 size
    while len(endless) < 600:
        endless += b"\x01\x00x" + bytes(4)
    write("arj-extended-without-end.arj", endless)
    long_name = b"/".join([b"d" * 240] * 4) + b"/" + b"n" * 32 + b".txt"
    assert len(long_name) == 1000
    write("arj-long-name.arj", main + arj_member(long_name, b"long\n") + b"\x60\xea\0\0")
    write("arj-end-marker-only.arj", b"\x60\xea\0\0")
    # Host 0 is MS-DOS, whose ARJ could separate folders with backslashes;
    # on a Unix host (2) a backslash is part of the name.
    write("arj-dos-host-backslashes.arj",
          main + arj_member(b"SUB\\FILE.TXT", b"dos\r\n", host=0)
          + arj_member(b"back\\slash.txt", b"unix\n") + b"\x60\xea\0\0")
    write("arj-not-an-archive.arj", b"This is a text file, not an archive.\n")
    write("arj-empty-file.arj", b"")


# --- LZH -------------------------------------------------------------------

def lzh_headers(data):
    offsets, pos = [], 0
    while pos < len(data) and data[pos] != 0:
        offsets.append(pos)
        if data[pos + 20] == 2:
            pos += le16(data, pos) + le32(data, pos + 7)
        else:
            pos += data[pos] + 2 + le32(data, pos + 7)
    return offsets


def make_lzh():
    level0, level1, level2 = (read("lzh/level%d.lzh" % n) for n in range(3))
    at = lzh_headers(level2)
    write("lzh-end-marker-only.lzh", b"\0")
    write("lzh-truncated-header.lzh", level2[:at[2] + 10])
    write("lzh-truncated-data.lzh", level2[:at[7] - 2])
    write("lzh-size-beyond-file.lzh", patched(level2, at[0] + 7, "<I", 0xFFFFFFF0))
    write("lzh-header-below-minimum.lzh", patched(level0, 0, "<B", 10))
    write("lzh-level2-below-minimum.lzh", patched(level2, 0, "<H", 20))
    write("lzh-name-length-beyond-header.lzh", patched(level0, 21, "<B", 200))
    write("lzh-unknown-level.lzh", patched(level2, at[1] + 20, "<B", 7))
    # The last extended header's next size, 0, becomes one that runs past
    # the header (level 2) or the file (level 1).
    write("lzh-extended-without-end-level2.lzh",
          patched(level2, at[0] + le16(level2, at[0]) - 2, "<H", 3))
    first = lzh_headers(level1)[0]
    size_at = first + level1[first]
    while le16(level1, size_at) != 0:
        size_at += le16(level1, size_at)
    write("lzh-extended-without-end-level1.lzh", patched(level1, size_at, "<H", 0xFFFF))


# --- ZOO -------------------------------------------------------------------

def zoo_entries(data):
    offsets, pos = [], le32(data, 24)
    while le32(data, pos + 10) != 0:
        offsets.append(pos)
        pos = le32(data, pos + 6)
    return offsets


THREE = [("a.txt", "a.txt", "", b"one\n", 0), ("b.txt", "b.txt", "", b"two\n", 0),
         ("c.txt", "c.txt", "", b"three\n", 0)]


def make_zoo():
    three = makezoo.write_zoo(THREE)
    at = zoo_entries(three)
    write("zoo-no-members.zoo", makezoo.write_zoo([]))
    write("zoo-loop-to-itself.zoo", patched(three, at[0] + 6, "<I", at[0]))
    write("zoo-loop-to-earlier.zoo", patched(three, at[2] + 6, "<I", at[0]))
    write("zoo-truncated.zoo", three[:at[1] + 30])
    write("zoo-position-beyond-file.zoo", patched(three, at[0] + 6, "<I", 0x7FFFFF00))
    write("zoo-negative-first-position.zoo", patched(three, 24, "<I", 0x80000010))
    write("zoo-too-short.zoo", three[:20])
    long_entry = makezoo.write_zoo([("long_fil.tex", "Long File Name.text", "", b"x\n", 0)])
    first = zoo_entries(long_entry)[0]
    write("zoo-variable-part-beyond-file.zoo", patched(long_entry, first + 51, "<H", 0xFFFF))
    write("zoo-name-lengths-beyond-variable-part.zoo",
          patched(long_entry, first + 56, "<B", 200))
    write("zoo-control-name.zoo",
          makezoo.write_zoo([("bell.txt", "bell\x07esc\x1b[2J.txt", "", b"ctl\n", 0)]))
    write("zoo-longest-name.zoo",
          makezoo.write_zoo([("n.txt", "n" * 250 + ".txt", "d" * 254, b"long\n", 0)]))
    unterminated = bytearray(three)
    unterminated[at[0] + 38:at[0] + 51] = b"ABCDEFGHIJKLM"
    unterminated[at[0] + 4] = 1  # a type 1 entry: the DOS name is all there is
    write("zoo-dos-name-unterminated.zoo", unterminated)


# --- PAK -------------------------------------------------------------------

def pak_headers(data):
    offsets, pos = [], 0
    while data[pos + 1] != 0:
        offsets.append(pos)
        pos += (25 if data[pos + 1] == 1 else 29) + le32(data, pos + 15)
    return offsets


def make_pak():
    pak = read("pak/basic.pak")
    at = pak_headers(pak)
    write("pak-end-marker-only.pak", b"\x1a\0")
    write("pak-truncated-header.pak", pak[:at[1] + 10])
    write("pak-truncated-data.pak", pak[:at[5] + 29 + 5])
    write("pak-size-backwards.pak", patched(pak, at[0] + 15, "<I", 0xFFFFFFF0))
    write("pak-size-beyond-file.pak", patched(pak, at[0] + 15, "<I", 0x00100000))
    unterminated = bytearray(pak)
    unterminated[at[0] + 2:at[0] + 15] = b"ABCDEFGHIJKLM"
    write("pak-name-unterminated.pak", unterminated)
    write("pak-bad-marker.pak", patched(pak, at[1], "<B", 0))
    write("pak-not-an-archive.pak", b"This is a text file, not an archive.\n")


# --- ZIP -------------------------------------------------------------------

def make_zip():
    zipped = read("hostile/zip-control-name.zip")
    central = zipped.find(b"PK\x01\x02")
    write("zip-truncated-central.zip", zipped[:central + 20])
    write("zip-truncated-data.zip", zipped[:central - 3])
    end = zipped.rfind(b"PK\x05\x06")
    write("zip-directory-size-beyond-file.zip", patched(zipped, end + 12, "<I", 0xFFFFFF00))
    write("zip-directory-offset-beyond-file.zip",
          patched(zipped, end + 16, "<I", 0xFFFFFF00))
    write("zip-name-length-beyond-file.zip", patched(zipped, central + 28, "<H", 0xFFFF))
    write("zip-not-an-archive.zip", b"This is a text file, not an archive.\n")
    write("zip-empty-file.zip", b"")


# --- UU --------------------------------------------------------------------

def make_uu():
    plain = read("uu/plain.uue")
    line = b"section 1 of 1 of file"
    assert plain.startswith(line)
    for count, name in ((b"2147483647", "uu-huge-section-count.uue"),
                        (b"4000000000", "uu-section-count-beyond-int.uue")):
        write(name, plain.replace(line, b"section 1 of " + count + b" of file", 1))
    write("uu-name-ending-in-cr.uue",
          plain.replace(b"begin 644 numbers.txt\n", b"begin 644 numbers.txt\r\r\n", 1))
    file_sum = plain.rindex(b"sum -r/size ")
    write("uu-sum-line-without-numbers.uue",
          plain[:file_sum] + b"sum -r/size entire input file\n")


if __name__ == "__main__":
    make_arj()
    make_lzh()
    make_zoo()
    make_pak()
    make_zip()
    make_uu()
