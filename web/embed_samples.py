#!/usr/bin/env python3
"""Writes a C++ source holding the folder it is given as a drive's image (the layout
of web/drive_image.h): the sample icons that the page's C: starts with.

    python3 web/embed_samples.py FOLDER OUT.cpp
"""

import os
import struct
import sys


def image(folder):
    out = bytearray(b"MORVDRV1")
    for top, dirs, files in os.walk(folder):
        dirs.sort()
        rel = os.path.relpath(top, folder)
        if rel != ".":
            out += struct.pack("<BI", 2, len(rel)) + rel.encode() + struct.pack("<IId", 0, 0o755, 946684800.0)
        for name in sorted(files):
            path = name if rel == "." else rel + "/" + name
            with open(os.path.join(top, name), "rb") as f:
                data = f.read()
            out += struct.pack("<BI", 1, len(path)) + path.encode()
            out += struct.pack("<I", len(data)) + data + struct.pack("<Id", 0o644, 946684800.0)
    return bytes(out)


def main(argv):
    if len(argv) != 3:
        print("usage: embed_samples.py FOLDER OUT.cpp", file=sys.stderr)
        return 2
    data = image(argv[1])
    rows = ",\n".join("  " + ",".join(str(b) for b in data[i:i + 32]) for i in range(0, len(data), 32))
    with open(argv[2], "w") as f:
        f.write('#include "web/samples.h"\n\nnamespace web {\n\n')
        f.write("const uint8_t kSampleImage[] = {\n%s};\nconst size_t kSampleImageSize = sizeof kSampleImage;\n\n" % rows)
        f.write("}  // namespace web\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
