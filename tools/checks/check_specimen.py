#!/usr/bin/python3
"""Checks the specimen pictures against each other and the labels against JIS.

    /usr/bin/python3 tools/checks/check_specimen.py BDF TTF

The BDF font's bitmaps (placed by their BBX) and the finished font's outlines
(placed by FreeType) must give the same picture, title aside, so a glyph
placed wrongly by either reader shows; the labels must name the JIS row-cell
of known kanji-set characters and the code point of the others.
"""

import sys

from dotkiln_checks import specimen

LABELS = [
    (0x41, "U+0041"),  # single-byte in code page 932
    (0x3000, "01-01"),  # the first cell of the kanji set
    (0xFF21, "03-33"),
    (0x4E9C, "16-01"),  # the first level-1 kanji
    (0x7199, "84-06"),  # the last JIS X 0208 cell
    (0x00A9, "U+00A9"),  # no code page 932 character
    (0, "U+0000"),
    (-1, "none"),
]


def main(argv):
    if len(argv) != 3:
        raise SystemExit(__doc__)
    problems = ["label of %d is %r, not %r" % (code, specimen.label(code), want)
                for code, want in LABELS if specimen.label(code) != want]
    pictures = []
    for path in argv[1:]:
        font = specimen.read_font(path)
        font.glyphs.sort(key=specimen.chart_order)
        font.title = ""
        pictures.append(specimen.draw(font, 2, 32))
    if pictures[0].size != pictures[1].size or pictures[0].tobytes() != pictures[1].tobytes():
        problems.append("the specimens of %s and %s differ; compare\n  tools/checks/specimen.py %s bdf.png\n"
                        "  tools/checks/specimen.py %s ttf.png" % (argv[1], argv[2], argv[1], argv[2]))
    print("specimens of %s and %s: %s" % (argv[1], argv[2], "differ" if problems else "the same"))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
