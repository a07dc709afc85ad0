#!/usr/bin/python3
"""The sizes of card mode's fonts, each table's share, beside what plain
fonttosfnt writes from the same BDF font.

    /usr/bin/python3 bench/font_sizes.py DOTKILN CARD

Runs `DOTKILN card.pce` on a copy of CARD in a temporary folder and prints,
for each type, the bytes of the TrueType font, the bitmap-only font and the
WOFF2, the largest tables of the first two, and fonttosfnt's OTB of the type's
BDF font. A benchmark, not a test: it checks nothing.
"""

import os
import shutil
import subprocess
import sys
import tempfile

from fontTools.ttLib import TTFont


def tables(path):
    font = TTFont(path)
    sizes = sorted(((font.reader.tables[tag].length, tag) for tag in font.reader.keys()), reverse=True)
    return ", ".join("%s %d" % (tag, size) for size, tag in sizes[:4])


def main(dotkiln, card):
    with tempfile.TemporaryDirectory() as work:
        shutil.copyfile(card, os.path.join(work, "card.pce"))
        subprocess.run([os.path.abspath(dotkiln), "card.pce"], cwd=work, check=True, stdout=subprocess.DEVNULL)
        folder = os.path.join(work, "card-fonts")
        for bdf in sorted(name for name in os.listdir(folder) if name.endswith(".bdf")):
            stem = os.path.join(folder, bdf[:-4])
            plain = os.path.join(work, bdf[:-4] + ".fonttosfnt.otb")
            subprocess.run(["fonttosfnt", "-o", plain, stem + ".bdf"], check=True,
                           stderr=subprocess.DEVNULL)
            print(bdf[:-4])
            for suffix in (".ttf", ".otb", ".woff2"):
                size = os.path.getsize(stem + suffix)
                detail = "" if suffix == ".woff2" else "  (" + tables(stem + suffix) + ")"
                print("  %-6s %9d%s" % (suffix, size, detail))
            print("  fonttosfnt .otb %d  (%s)" % (os.path.getsize(plain), tables(plain)))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
