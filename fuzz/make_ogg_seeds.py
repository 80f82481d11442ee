#!/usr/bin/env python3
"""Writes the generated seeds of the Ogg Vorbis fuzz target into the folder given:
joined streams of one format and of two formats, and a stream whose last page declares
a length that overflows, all made from the system's sound theme.

    python3 make_ogg_seeds.py FOLDER
"""
import os
import sys

SOUNDS = "/usr/share/sounds/freedesktop/stereo/"


def read(name):
    with open(SOUNDS + name, "rb") as f:
        return f.read()


def ogg_crc(page):
    """CRC-32 of an Ogg page: polynomial 0x04C11DB7, no reflection, starting at 0."""
    crc = 0
    for byte in page:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7 if crc & 0x80000000 else crc << 1) & 0xFFFFFFFF
    return crc


def with_last_granule(stream, granule):
    """The stream with the granule position of its last page replaced."""
    last = stream.rindex(b"OggS")
    page = bytearray(stream[last:])
    page[6:14] = granule.to_bytes(8, "little")
    page[22:26] = b"\0\0\0\0"
    page[22:26] = ogg_crc(page).to_bytes(4, "little")
    return stream[:last] + bytes(page)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    seeds = {
        "same-format-chain.ogg": read("audio-volume-change.oga") + read("dialog-information.oga"),
        "mixed-format-chain.ogg": read("audio-volume-change.oga") + read("phone-outgoing-calling.oga"),
        "overflowing-length.ogg": with_last_granule(read("phone-outgoing-calling.oga"), 0x7FFFFFFFFFFFFFFF),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
