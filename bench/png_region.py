#!/usr/bin/env python3
"""The colours of a rectangle of a PNG, for bench/run-all.sh's checks of where a run got.

    png_region.py X0 Y0 X1 Y1 FILE [FILE ...]

prints, for each FILE, one line: a digest of the RGB colours of the pixels from (X0, Y0)
to (X1, Y1), both corners included, then the file's name. Two files whose rectangles show
the same colours print the same digest. Reads what MORVANTE's screenshots are (8-bit RGB,
or indexed colour of 1 to 8 bits a pixel, not interlaced) with the standard library only.
"""
import hashlib
import struct
import sys
import zlib


def decode(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    at, idat, palette = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [body[i:i + 3] for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    if interlace or (colour, depth) not in ((2, 8), (3, 1), (3, 2), (3, 4), (3, 8)):
        raise SystemExit(f"{path}: colour type {colour}, depth {depth}, interlace {interlace}: not read here")
    raw = zlib.decompress(idat)
    channels = 3 if colour == 2 else 1
    stride = (width * channels * depth + 7) // 8
    step = max(1, channels * depth // 8)  # bytes to the same byte of the pixel before
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, depth, colour, palette, rows


def region(path, x0, y0, x1, y1):
    width, height, depth, colour, palette, rows = decode(path)
    if not (0 <= x0 <= x1 < width and 0 <= y0 <= y1 < height):
        raise SystemExit(f"{path}: {width} x {height} holds no ({x0}, {y0}) to ({x1}, {y1})")
    out = bytearray()
    for y in range(y0, y1 + 1):
        row = rows[y]
        for x in range(x0, x1 + 1):
            if colour == 2:
                out += row[3 * x:3 * x + 3]
            else:
                bit = x * depth
                index = (row[bit // 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1)
                out += palette[index]
    return hashlib.sha256(out).hexdigest()[:16]


if __name__ == "__main__":
    if len(sys.argv) < 6:
        raise SystemExit("usage: png_region.py X0 Y0 X1 Y1 FILE [FILE ...]")
    x0, y0, x1, y1 = (int(v) for v in sys.argv[1:5])
    for path in sys.argv[5:]:
        print(region(path, x0, y0, x1, y1), path)
