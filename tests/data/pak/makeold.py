#!/usr/bin/env python3
"""Writes oldstored.pak: members stored with ARC's method 1, whose headers
are 25 bytes long (no original size: the data is the file as it is). Early ARC
versions wrote them; arc 5.21 still reads them but writes none."""

import os
import struct

DOS_DATE = (46 << 9) | (12 << 5) | 16
DOS_TIME = (6 << 11) | (30 << 5)


def crc16(data, crc=0):
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def old_member(name, data):
    return (bytes([0x1A, 1]) + name.encode().ljust(13, b"\0")
            + struct.pack("<IHHH", len(data), DOS_DATE, DOS_TIME, crc16(data)) + data)


if __name__ == "__main__":
    archive = old_member("OLD.TXT", b"old style\n") + old_member("NOTE.DOC", b"x" * 40)
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "oldstored.pak"), "wb") as f:
        f.write(archive + bytes([0x1A, 0]))
