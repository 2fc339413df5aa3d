#!/usr/bin/env python3
"""Writes the project's sample icons, 766 bytes each, into the folder it is given:
fifteen in the folder itself and five in its subdirectory MORE, so that a drive on
the folder has icons to show and a directory to enter.

    python3 samples/make_samples.py build/release/samples

Files of other names in the folder are left alone; the samples are written anew.
"""

import os
import sys

import pictures
from icon_canvas import Canvas

SAMPLES = {
    "": [("HOUSE", pictures.house), ("TREE", pictures.tree), ("FLOPPY", pictures.floppy),
         ("FOLDER", pictures.folder), ("HEART", pictures.heart), ("KEY", pictures.key),
         ("CUP", pictures.cup), ("FISH", pictures.fish), ("BOAT", pictures.boat),
         ("FLOWER", pictures.flower), ("CLOCK", pictures.clock), ("BELL", pictures.bell),
         ("MOUSE", pictures.mouse), ("SMILEY", pictures.smiley), ("APPLE", pictures.apple)],
    "MORE": [("SUN", pictures.sun), ("MOON", pictures.moon), ("STAR", pictures.star),
             ("ROCKET", pictures.rocket), ("PLANET", pictures.planet)],
}


def main(argv):
    if len(argv) != 2:
        print("usage: make_samples.py FOLDER", file=sys.stderr)
        return 2
    for subdirectory, entries in SAMPLES.items():
        folder = os.path.join(argv[1], subdirectory)
        os.makedirs(folder, exist_ok=True)
        for name, draw in entries:
            canvas = Canvas()
            draw(canvas)
            with open(os.path.join(folder, name + ".ICO"), "wb") as out:
                out.write(canvas.icon_file())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
