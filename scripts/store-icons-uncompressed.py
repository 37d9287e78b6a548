#!/usr/bin/env python3
"""Rewrites 8-bit RGBA PNG icons so their pixels are stored, not deflated.

The windows decode every tool-bar icon before they first paint. A stored
image inflates as a plain copy and needs no row filter undone, which made the
console's icons several times cheaper to read. Pixels and every other chunk
stay as they were; only the image data is re-encoded.

    scripts/store-icons-uncompressed.py resources/icons/32x32/*.png
"""

import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data):
    if not data.startswith(SIGNATURE):
        raise ValueError("not a PNG file")
    position = len(SIGNATURE)
    while position < len(data):
        (length,) = struct.unpack(">I", data[position:position + 4])
        kind = data[position + 4:position + 8]
        yield kind, data[position + 8:position + 8 + length]
        position += 12 + length


def paeth(left, up, upper_left):
    estimate = left + up - upper_left
    distances = (abs(estimate - left), abs(estimate - up), abs(estimate - upper_left))
    if distances[0] <= distances[1] and distances[0] <= distances[2]:
        return left
    return up if distances[1] <= distances[2] else upper_left


def unfiltered_rows(width, height, raw):
    channels = 4
    stride = width * channels
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        row = bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = row[x - channels] if x >= channels else 0
            up = previous[x]
            upper_left = previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + left) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + up) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                row[x] = (row[x] + paeth(left, up, upper_left)) & 0xFF
            elif kind != 0:
                raise ValueError("unknown row filter %d" % kind)
        yield bytes(row)
        previous = row


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def stored(data):
    parts = list(chunks(data))
    if not parts or parts[0][0] != b"IHDR" or len(parts[0][1]) != 13:
        raise ValueError("no image header")
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", parts[0][1])
    if depth != 8 or colour != 6 or interlace != 0:
        raise ValueError("only 8-bit, non-interlaced RGBA icons are rewritten")
    raw = zlib.decompress(b"".join(body for kind, body in parts if kind == b"IDAT"))
    image = b"".join(b"\x00" + row for row in unfiltered_rows(width, height, raw))
    out = bytearray(SIGNATURE)
    written = False
    for kind, body in parts:
        if kind != b"IDAT":
            out += chunk(kind, body)
        elif not written:
            out += chunk(b"IDAT", zlib.compress(image, 0))
            written = True
    return bytes(out)


def main(paths):
    for path in paths:
        with open(path, "rb") as source:
            data = source.read()
        try:
            rewritten = stored(data)
        except ValueError as error:
            sys.exit("%s: %s" % (path, error))
        with open(path, "wb") as target:
            target.write(rewritten)


if __name__ == "__main__":
    main(sys.argv[1:])
