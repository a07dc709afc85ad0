"""dotkiln's font types, as the Python tools need them: the list is the one of
the program's table (src/mapping/font_type.cpp), read from it; what a check
expects of each type stands here, so that a fault in the table shows.

    /usr/bin/python3 -m dotkiln_ship.font_types    prints the list, one a line
"""

import os
import re
from collections import namedtuple

FontType = namedtuple("FontType", [
    "pixel_size",   # the font's size in dots: its kanji cell, and its template
    "ank_height",   # the ANK glyph cell
    "ank_width",
    "ank_key",      # the configuration key of its ANK font
    "kanji_font",   # the Shinonome font the sample draws its kanji from
    "kanji_size",   # the dots of an image glyph record
    "ank_swidth",   # SWIDTH of an ANK glyph
])

EXPECTED = {
    "12": FontType(12, 12, 6, "bdfFont6x12", "shnmk12", 12, 512),
    "16": FontType(16, 16, 8, "bdfFont8x16", "shnmk16", 16, 512),
    "12a8": FontType(12, 12, 8, "bdfFont8x12", "shnmk12", 12, 682),
    "16k12": FontType(16, 12, 8, "bdfFont8x12", "shnmk12", 12, 512),
}

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "src", "mapping", "font_type.cpp")
# A row of the table begins with its enumerator and its option value.
ROW = re.compile(r'^\s*\{FontType::\w+,\s*"([^"]+)"', re.MULTILINE)


def table_font_types():
    """The option values of the program's font types, in the order of its table."""
    with open(TABLE, encoding="utf-8") as f:
        names = ROW.findall(f.read())
    if not names:
        raise SystemExit("%s: no row of the font types' table found" % TABLE)
    unknown = [name for name in names if name not in EXPECTED]
    if unknown or len(names) != len(EXPECTED):
        raise SystemExit("the font types of %s (%s) are not the ones font_types.py knows (%s)"
                         % (TABLE, ", ".join(names), ", ".join(EXPECTED)))
    return names


FONT_TYPES = {name: EXPECTED[name] for name in table_font_types()}

if __name__ == "__main__":
    print("\n".join(FONT_TYPES))
