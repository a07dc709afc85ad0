#!/usr/bin/python3
"""Checks the fonts of dotkiln's own font builder with real font clients.

    /usr/bin/python3 tools/check_built_font.py TTF BITMAP_ONLY EXPECTED REPORT

EXPECTED, written by the test that built the two fonts, holds lines
`pixel_size N`, `ascent N`, `descent N`, `family NAME`, `spacing NAME` and
one `glyph CODE ADVANCE X_OFFSET Y_OFFSET ROWS` per code point (hexadecimal
code; ROWS are `#` for ink and `.` for blank, joined by `|`, or `-` for no
bitmap). Both files must carry right table checksums and checkSumAdjustment,
and fontTools must read every table. The TrueType font: the OpenType
Sanitizer accepts it; every glyph, drawn by FreeType at the pixel size from
the outlines alone (no hinting, no gray), and from its bitmap strike, is its
pattern, with its advance, and FreeType's line box is the bitmap cell;
xAvgCharWidth is the em (the full-width advance). The bitmap-only font: FreeType draws every glyph
from its strike as its pattern in the same line box, and fontconfig reads the family, a strike of
the pixel size and no outlines. Writes what is wrong to REPORT (nothing when
all is well) and exits with 1 when anything is.
"""

import os
import struct
import subprocess
import sys

import freetype
from fontTools.agl import toUnicode
from fontTools.ttLib import TTFont

from dotkiln_tools import font_clients
from dotkiln_tools.finished_font import render_mono


def read_expected(path):
    settings, glyphs = {}, []
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            key, _, value = line.rstrip("\n").partition(" ")
            if key == "glyph":
                code, advance, x_offset, y_offset, rows = value.split(" ")
                pattern = [] if rows == "-" else rows.split("|")
                glyphs.append((int(code, 16), int(advance), int(x_offset), int(y_offset), pattern))
            else:
                settings[key] = value
    return settings, glyphs


def checksum_problems(path):
    """Every table's checksum and the whole file's sum, which
    head.checkSumAdjustment makes 0xB1B0AFBA."""
    def total(data):
        data += b"\0" * (-len(data) % 4)
        return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF

    with open(path, "rb") as font:
        data = font.read()
    problems = []
    count = struct.unpack(">H", data[4:6])[0]
    for index in range(count):
        tag, checksum, offset, length = struct.unpack(">4sIII", data[12 + 16 * index:28 + 16 * index])
        table = data[offset:offset + length]
        if tag == b"head":
            table = table[:8] + b"\0\0\0\0" + table[12:]
        if total(table) != checksum:
            problems.append("%s: table %s has checksum %08X, its bytes sum to %08X"
                            % (path, tag.decode(), checksum, total(table)))
    if total(data) != 0xB1B0AFBA:
        problems.append("%s: the file sums to %08X, not B1B0AFBA" % (path, total(data)))
    return problems


def font_tools_problems(path, settings, glyphs):
    """fontTools reads and writes back every table; the cmap's glyph names
    give each code point back (as a PDF reader finds the text); the family
    stands in the Mac and Windows names."""
    problems = []
    font = TTFont(path)
    for tag in font.reader.keys():
        try:
            font[tag].compile(font)
        except Exception as error:  # any table fontTools cannot read or write back is a fault
            problems.append("%s: fontTools cannot read table %s: %s" % (path, tag, error))
    # Every client's line box is the bitmap cell, whichever metrics it reads.
    em = font["head"].unitsPerEm
    unit = em // int(settings["pixel_size"])
    ascent, descent = int(settings["ascent"]) * unit, int(settings["descent"]) * unit
    hhea, os2 = font["hhea"], font["OS/2"]
    lines = {"hhea": (hhea.ascent, -hhea.descent, hhea.lineGap),
             "OS/2 typo": (os2.sTypoAscender, -os2.sTypoDescender, os2.sTypoLineGap),
             "OS/2 win": (os2.usWinAscent, os2.usWinDescent, 0)}
    for which, line in lines.items():
        if line != (ascent, descent, 0):
            problems.append("%s: %s ascent, descent and gap %s, expected %s" % (path, which, line, (ascent, descent, 0)))
    if os2.xAvgCharWidth != em or not os2.fsSelection & 0x80:
        problems.append("%s: OS/2 xAvgCharWidth %d (the em is %d), USE_TYPO_METRICS %s"
                        % (path, os2.xAvgCharWidth, em, bool(os2.fsSelection & 0x80)))
    # Each subtable (format 4 for the BMP, format 12 for all) on its own.
    for table in font["cmap"].tables:
        for code, *_ in glyphs:
            if code > 0xFFFF and table.format == 4:
                continue
            name = table.cmap.get(code)
            if name is None or toUnicode(name) != chr(code):
                problems.append("%s: cmap format %d (%d, %d) maps U+%04X to glyph %r"
                                % (path, table.format, table.platformID, table.platEncID, code, name))
    for platform in ((1, 0, 0), (3, 1, 0x409)):
        family = font["name"].getName(1, *platform)
        if family is None or family.toUnicode() != settings["family"]:
            problems.append("%s: the family name for platform %d is %r" % (path, platform[0], family))
    return problems


def drawing_problems(path, settings, glyphs, embedded):
    face = freetype.Face(path)
    size = int(settings["pixel_size"])
    face.set_pixel_sizes(0, size)
    ascent = int(settings["ascent"])
    what = "strike" if embedded else "outlines"
    problems = []
    # The line box is the bitmap cell: text stands where the BDF font's does.
    line = (face.size.ascender, face.size.descender, face.size.height)
    want_line = (ascent * 64, -int(settings["descent"]) * 64, size * 64)
    if line != want_line:
        problems.append("%s: FreeType's line at %d pixels (ascender, descender, height in 1/64) is %s, expected %s"
                        % (path, size, line, want_line))
    for code, advance, x_offset, y_offset, pattern in glyphs:
        top = ascent - (y_offset + len(pattern))
        want = {(top + row, x_offset + column)
                for row, cells in enumerate(pattern) for column, cell in enumerate(cells) if cell == "#"}
        got = render_mono(face, code, ascent, embedded)
        if got != want:
            problems.append("%s: U+%04X drawn from the %s: %s, expected %s"
                            % (path, code, what, sorted(got), sorted(want)))
        if face.glyph.advance.x != advance * 64:
            problems.append("%s: U+%04X advances %s/64 pixels from the %s, expected %d"
                            % (path, code, face.glyph.advance.x, what, advance))
    return problems


def fontconfig_problems(path, settings):
    _, problems = font_clients.fontconfig(path, settings["family"], settings["spacing"])
    result = subprocess.run(["fc-query", "--format=%{pixelsize}\n%{scalable}\n%{outline}\n", path],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    want = "%s\nFalse\nFalse\n" % settings["pixel_size"]
    if result.stdout.replace(".0", "") != want:
        problems.append("fc-query reads pixel size, scalable and outline of %s as %r, expected %r"
                        % (path, result.stdout, want))
    return problems


def main(ttf, bitmap_only, expected_path, report):
    settings, glyphs = read_expected(expected_path)
    problems = checksum_problems(ttf) + checksum_problems(bitmap_only)
    _, sanitizer_problems = font_clients.sanitizer(ttf)
    problems += sanitizer_problems
    for path in (ttf, bitmap_only):
        problems += font_tools_problems(path, settings, glyphs)
    problems += drawing_problems(ttf, settings, glyphs, embedded=False)
    problems += drawing_problems(ttf, settings, glyphs, embedded=True)
    problems += drawing_problems(bitmap_only, settings, glyphs, embedded=True)
    # fontconfig reads its configuration; its cache stays in the report's folder.
    os.environ["XDG_CACHE_HOME"] = os.path.dirname(os.path.abspath(report))
    problems += fontconfig_problems(bitmap_only, settings)
    with open(report, "w", encoding="utf-8") as out:
        out.write("".join(problem + "\n" for problem in problems))
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
