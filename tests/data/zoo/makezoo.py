#!/usr/bin/env python3
"""Writes stored.zoo: a ZOO 2.x archive with stored members, laid out as
zoo 2.10 writes them (no zoo program exists in Debian; lsar reads the
result). The writer is also used by ../hostile/makehostile.py."""

import os
import struct
import sys

TAG = 0xFDC4A7DC
ARCHIVE_HEADER_LENGTH = 42
ENTRY_LENGTH = 56
FILE_LEADER = b"@)#(\0"
DOS_DATE = (46 << 9) | (12 << 5) | 16  # 2026-12-16
DOS_TIME = (6 << 11) | (30 << 5)


def crc16(data, crc=0):
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def archive_header(first_entry):
    text = b"ZOO 2.10 Archive.\x1a".ljust(20, b"\0")
    return (text + struct.pack("<IiiBB", TAG, first_entry, -first_entry, 2, 0)
            + struct.pack("<BIHB", 1, 0, 0, 1))


def entry(next_entry, data_at, dos_name, long_name, folder, data, deleted=0):
    name = long_name.encode() + b"\0" if long_name else b""
    folder = folder.encode() + b"\0" if folder else b""
    # system id 0 (Unix), attributes 0644 with the "valid" bit, no version
    variable = (bytes([len(name), len(folder)]) + name + folder
                + struct.pack("<H", 0) + (0o644 | 1 << 22).to_bytes(3, "little")
                + bytes([0]) + struct.pack("<H", 0))
    fixed = struct.pack("<IBBiiHHHIIBBBBIH", TAG, 2, 0, next_entry, data_at, DOS_DATE,
                        DOS_TIME, crc16(data), len(data), len(data), 1, 0, deleted,
                        0, 0, 0)
    fixed += dos_name.encode().ljust(13, b"\0")
    fixed += struct.pack("<HBH", len(variable), 127, 0)
    record = fixed + variable
    crc = crc16(record)
    return record[:54] + struct.pack("<H", crc) + record[56:]


def end_entry():
    record = struct.pack("<IB", TAG, 2).ljust(ENTRY_LENGTH, b"\0")
    crc = crc16(record)
    return record[:54] + struct.pack("<H", crc)


def write_zoo(members):
    """members: (dos name, long name, folder, data, deleted) in chain order."""
    out = bytearray(archive_header(ARCHIVE_HEADER_LENGTH))
    for dos_name, long_name, folder, data, deleted in members:
        here = len(out)
        probe = entry(0, 0, dos_name, long_name, folder, data)
        data_at = here + len(probe) + len(FILE_LEADER)
        next_entry = data_at + len(data)
        out += entry(next_entry, data_at, dos_name, long_name, folder, data, deleted)
        out += FILE_LEADER + data
    out += end_entry()
    return bytes(out)


STORED = [
    ("a.txt", "a.txt", "", b"hello world\n", 0),
    ("b.txt", "b.txt", "sub", b"second file in sub\n", 0),
    ("gone.txt", "gone.txt", "", b"deleted\n", 1),
    ("long_fil.tex", "Long File Name.text", "", b"long name contents\n", 0),
    ("empty.txt", "empty.txt", "", b"", 0),
    ("c.dat", "c.dat", "sub/deep", b"deep\n", 0),
]

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "stored.zoo"), "wb") as f:
        f.write(write_zoo(STORED))
    sys.exit(0)
