#!/usr/bin/env python3
"""Writes the project's sample icons, 766 bytes each, into the folder it is given:
fifteen in the folder itself and five in its subdirectory MORE, so that a drive on
the folder has icons to show and a directory to enter. Given a second folder, it
writes forty more there, more than the 32 of one page of the icon grid: the twenty
pictures turned over from left to right under their own names, and the twenty in
night colours as NAME_N.ICO.

    python3 samples/make_samples.py build/release/samples [build/release/samples-2]

Files of other names in the folders are left alone; the samples are written anew.
"""

import os
import sys

import pictures
import icon_canvas as ic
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

# The night colours: the light ones darker, the warm ones cold. The light grey of the
# background and the black outline stay.
NIGHT = {ic.RED: ic.PURPLE, ic.GOLD: ic.TEAL, ic.YELLOW: ic.TEAL, ic.GREEN: ic.NAVY, ic.LIME: ic.SKY,
         ic.SKY: ic.BLUE, ic.PINK: ic.DARK_RED, ic.DARK_RED: ic.DARK_GREY, ic.BLUE: ic.NAVY}


def write(path, draw, *changes):
    canvas = Canvas()
    draw(canvas)
    for change in changes:
        change(canvas)
    with open(path, "wb") as out:
        out.write(canvas.icon_file())


def main(argv):
    if len(argv) not in (2, 3):
        print("usage: make_samples.py FOLDER [SECOND_FOLDER]", file=sys.stderr)
        return 2
    for subdirectory, entries in SAMPLES.items():
        folder = os.path.join(argv[1], subdirectory)
        os.makedirs(folder, exist_ok=True)
        for name, draw in entries:
            write(os.path.join(folder, name + ".ICO"), draw)
    if len(argv) == 3:
        os.makedirs(argv[2], exist_ok=True)
        for name, draw in (entry for entries in SAMPLES.values() for entry in entries):
            write(os.path.join(argv[2], name + ".ICO"), draw, Canvas.mirror)
            write(os.path.join(argv[2], name + "_N.ICO"), draw, lambda c: c.recolour(NIGHT))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
