#!/usr/bin/python3
"""Checks the fonts of dotkiln's own font builder with real font clients.

    /usr/bin/python3 tools/checks/check_built_font.py TTF BITMAP_ONLY EXPECTED REPORT
    /usr/bin/python3 tools/checks/check_built_font.py card-run DOTKILN CARD WORK
    /usr/bin/python3 tools/checks/check_built_font.py card FONTS_FOLDER STEM REPORT

card-run gives a copy of CARD in the folder WORK (emptied first) to card
mode, `DOTKILN card.pce`, which writes WORK/card-fonts. card checks one font
type of card mode's output: STEM.bdf is the source the expectations are read
from, and FreeType must draw each of its glyphs so; STEM.ttf and STEM.otb
are checked as below, STEM.pcf draws so in FreeType and pcf2bdf reads
each code point's glyph back from it, and STEM.woff2 passes the Sanitizer (no warning
either) and holds the TrueType font's tables but the strike (EBDT, EBLC).

EXPECTED, written by the test that built the two fonts, holds lines
`pixel_size N`, `ascent N`, `descent N`, `family NAME`, `spacing NAME` and
one `glyph CODE ADVANCE X_OFFSET Y_OFFSET ROWS` per code point (hexadecimal
code; ROWS are `#` for ink and `.` for blank, joined by `|`, or `-` for no
bitmap). Both files must carry right table checksums and checkSumAdjustment,
and fontTools must read every table. The TrueType font: the OpenType
Sanitizer accepts it; every glyph, drawn by FreeType at the pixel size from
the outlines alone (no hinting, no gray), and from its bitmap strike, is its
pattern, with its advance, and FreeType's line box is the bitmap cell;
xAvgCharWidth is the em (the full-width advance). The Sanitizer's warnings
count as failures. Both fonts: the fields clients read, recomputed from the
font's own glyphs (maxp's largest glyph, the head box, hhea's extremes and
hmtx's bearings from glyf; the strike's line metrics from its glyph
metrics; OS/2's Unicode ranges as fontTools computes them, its code pages by
FontForge's rule, its first and last character from the cmap); every glyph's
contours, outer ones clockwise and holes the other way, enclose its ink
pixels once (their signed areas add up to minus the ink).
The bitmap-only font: FreeType draws every glyph
from its strike as its pattern in the same line box, and fontconfig reads the family, a strike of
the pixel size and no outlines. In both, .notdef is drawn as a hollow box
(from the outlines and from the strike), and top to bottom HarfBuzz gives
each character with a vertical form (Tr and 、。，． and small kana of
Unicode's VerticalOrientation.txt) a glyph of its own that FreeType draws as
that form (dotkiln_checks/vertical_text.py). Writes what is wrong to REPORT (nothing when
all is well) and exits with 1 when anything is.
"""

import os
import shutil
import struct
import subprocess
import sys

import freetype
from fontTools.agl import toUnicode
from fontTools.ttLib import TTFont

from dotkiln_checks import font_clients, vertical_text, web_font
from dotkiln_ship.bdf_font import read_bdf
from dotkiln_checks.finished_font import render_mono


def expected_from_bdf(path, family):
    """What read_expected gives, for the BDF font card mode wrote beside the others."""
    bdf = read_bdf(path)
    properties = bdf.properties
    glyphs, seen = [], set()
    for glyph in bdf.glyphs:
        if glyph.encoding in seen:
            continue
        seen.add(glyph.encoding)
        pattern = ["".join("#" if cell else "." for cell in row) for row in glyph.cells()]
        glyphs.append((glyph.encoding, glyph.dwidth, glyph.bbx[2], glyph.bbx[3], pattern))
    settings = {"pixel_size": properties["PIXEL_SIZE"], "ascent": properties["FONT_ASCENT"],
                "descent": properties["FONT_DESCENT"], "family": family,
                "spacing": font_clients.spacing_of([advance for _, advance, *_ in glyphs])}
    return settings, glyphs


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


# The code pages a font serves, by FontForge's rule (which fontTools took
# over after the version Debian has): a code page is served when the font
# maps a character typical of it, some only with ASCII (U+0020 to U+007D)
# and some with the box-drawing character U+2524 too. Written out here
# because Debian's fontTools has no calcCodePageRanges.
CODE_PAGE_SIGNS = (
    # bit, the characters that must be there, whether ASCII must be
    (0, "Þ", True), (1, "Ľ", True), (58, "Ľ┤", True),
    (2, "Б", False), (57, "БЅ┤", False), (49, "Б╜┤", False),
    (3, "Ά", False), (48, "Ά┤½", False), (60, "Ά┤√", False),
    (4, "İ", True), (56, "İ┤", True),
    (5, "א", False), (53, "א┤√", False),
    (6, "ر", False), (51, "ر√", False), (61, "ر┤", False),
    (7, "ŗ", True), (59, "ŗ┤", True), (8, "₫", True), (16, "ๅ", False),
    (17, "エ", False), (18, "ㄅ", False), (19, "ㄱ", False), (20, "央", False), (21, "곴", False),
    (29, "‰∑", True), (30, "♥", True), (54, "þ┤", True), (62, "╚", True), (63, "╚", True),
    (50, "Å┤√", True), (52, "é┤√", True), (55, "õ┤√", True),
)


def code_page_bits(codes):
    has_ascii = all(code in codes for code in range(0x20, 0x7E))
    return {bit for bit, characters, needs_ascii in CODE_PAGE_SIGNS
            if (has_ascii or not needs_ascii) and all(ord(c) in codes for c in characters)}


def outline_problems(path, font, settings, glyphs):
    """maxp, head, hhea and hmtx against glyf; each glyph's contours against its pattern."""
    problems = []
    glyf, order = font["glyf"], font.getGlyphOrder()
    points = contours = 0
    boxes = {}
    for name in order:
        glyph = glyf[name]
        if glyph.isComposite():
            problems.append("%s: glyph %s is composite; dotkiln's fonts have none" % (path, name))
            continue
        if glyph.numberOfContours <= 0:
            continue
        points = max(points, len(glyph.coordinates))
        contours = max(contours, glyph.numberOfContours)
        glyph.recalcBounds(glyf)
        boxes[name] = (glyph.xMin, glyph.yMin, glyph.xMax, glyph.yMax)
    maxp = font["maxp"]
    got = (maxp.numGlyphs, maxp.maxPoints, maxp.maxContours, maxp.maxCompositePoints, maxp.maxComponentElements)
    want = (len(order), points, contours, 0, 0)
    if got != want:
        problems.append("%s: maxp numGlyphs, maxPoints, maxContours, maxCompositePoints, maxComponentElements "
                        "are %s, the glyphs give %s" % (path, got, want))
    head = font["head"]
    if boxes:
        box = (min(b[0] for b in boxes.values()), min(b[1] for b in boxes.values()),
               max(b[2] for b in boxes.values()), max(b[3] for b in boxes.values()))
        if (head.xMin, head.yMin, head.xMax, head.yMax) != box:
            problems.append("%s: head box %s, the glyphs give %s"
                            % (path, (head.xMin, head.yMin, head.xMax, head.yMax), box))
    hmtx, hhea = font["hmtx"], font["hhea"]
    advances = [hmtx[name][0] for name in order]
    right_bearings = [hmtx[name][0] - box[2] for name, box in boxes.items()]
    extents = [hmtx[name][1] + box[2] - box[0] for name, box in boxes.items()]
    got = (hhea.advanceWidthMax, hhea.minLeftSideBearing, hhea.minRightSideBearing, hhea.xMaxExtent)
    want = (max(advances), min((box[0] for box in boxes.values()), default=0), min(right_bearings, default=0),
            max(extents, default=0))
    if got != want:
        problems.append("%s: hhea advanceWidthMax, minLeftSideBearing, minRightSideBearing, xMaxExtent are %s, "
                        "the glyphs give %s" % (path, got, want))
    for name, box in boxes.items():
        if hmtx[name][1] != box[0]:
            problems.append("%s: glyph %s has left side bearing %d in hmtx, its outline starts at %d"
                            % (path, name, hmtx[name][1], box[0]))
            break
    # Each code point's glyph encloses its ink pixels, each once, turning
    # clockwise around ink (y up): the signed areas add up to minus the ink.
    unit_area = (head.unitsPerEm // int(settings["pixel_size"])) ** 2
    cmap = font.getBestCmap()
    wrong = []
    for code, _, _, _, pattern in glyphs:
        glyph = glyf[cmap[code]] if code in cmap else None
        if glyph is None or glyph.numberOfContours <= 0:
            area, each = 0, []
        else:
            coordinates, ends, _ = glyph.getCoordinates(glyf)
            each, start = [], 0
            for end in ends:
                ring = list(coordinates[start:end + 1])
                start = end + 1
                each.append(sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1])) / 2)
            area = sum(each)
        ink = sum(row.count("#") for row in pattern)
        if area != -ink * unit_area or 0 in each:
            wrong.append("U+%04X (contour areas %s, ink %d pixels of %d units²)" % (code, each, ink, unit_area))
    if wrong:
        problems.append("%s: %d glyphs' contours do not enclose their ink once clockwise: %s"
                        % (path, len(wrong), "; ".join(wrong[:3])))
    return problems


class BitmapMetrics:
    """A glyph's horizontal bitmap metrics, from small or big metrics alike."""

    def __init__(self, metrics):
        self.width, self.height = metrics.width, metrics.height
        big = hasattr(metrics, "horiAdvance")
        self.bearing_x = metrics.horiBearingX if big else metrics.BearingX
        self.bearing_y = metrics.horiBearingY if big else metrics.BearingY
        self.advance = metrics.horiAdvance if big else metrics.Advance


def strike_metrics(font, index, strike):
    """Every glyph's metrics in strike `index`: its own, or its index
    subtable's where the subtable holds them for all its glyphs (formats 2, 5)."""
    metrics = []
    data = font["EBDT"].strikeData[index]
    for subtable in strike.indexSubTables:
        for name in subtable.names:
            shared = getattr(subtable, "metrics", None)
            metrics.append(BitmapMetrics(shared if shared is not None else data[name].metrics))
    return metrics


def strike_problems(path, font, settings):
    """Each strike's line metrics and glyph range from its glyphs' own metrics."""
    problems = []
    for index, strike in enumerate(font["EBLC"].strikes):
        size = strike.bitmapSizeTable
        glyph_ids = [font.getGlyphID(name) for subtable in strike.indexSubTables for name in subtable.names]
        metrics = strike_metrics(font, index, strike)
        if not metrics or not glyph_ids:
            problems.append("%s: strike %d holds no glyph" % (path, index))
            continue
        want = {
            "ascender": int(settings["ascent"]),
            "descender": -int(settings["descent"]),
            "widthMax": max(m.width for m in metrics),
            "minOriginSB": min(m.bearing_x for m in metrics),
            "minAdvanceSB": min(m.advance - m.bearing_x - m.width for m in metrics),
            "maxBeforeBL": max(m.bearing_y for m in metrics),
            "minAfterBL": min(m.bearing_y - m.height for m in metrics),
        }
        for field, value in want.items():
            if getattr(size.hori, field) != value:
                problems.append("%s: strike %d hori.%s is %d, its glyphs give %d"
                                % (path, index, field, getattr(size.hori, field), value))
        got = (size.startGlyphIndex, size.endGlyphIndex, size.ppemX, size.ppemY)
        want_range = (min(glyph_ids), max(glyph_ids), int(settings["pixel_size"]), int(settings["pixel_size"]))
        if got != want_range:
            problems.append("%s: strike %d startGlyphIndex, endGlyphIndex, ppemX, ppemY are %s, expected %s"
                            % (path, index, got, want_range))
    return problems


def os2_problems(path, font):
    """OS/2's Unicode ranges, code pages and first and last character from the cmap."""
    problems = []
    os2 = font["OS/2"]
    ranges = [os2.ulUnicodeRange1, os2.ulUnicodeRange2, os2.ulUnicodeRange3, os2.ulUnicodeRange4]
    got = {bit for bit in range(128) if ranges[bit // 32] >> (bit % 32) & 1}
    want = os2.recalcUnicodeRanges(font)  # sets the fields too: this font object is not written
    if got != want:
        problems.append("%s: OS/2 ulUnicodeRange bits %s, fontTools computes %s (%s too many, %s missing)"
                        % (path, sorted(got), sorted(want), sorted(got - want), sorted(want - got)))
    codes = set(font.getBestCmap())
    pages = [os2.ulCodePageRange1, os2.ulCodePageRange2]
    got = {bit for bit in range(64) if pages[bit // 32] >> (bit % 32) & 1}
    want = code_page_bits(codes)
    if got != want:
        problems.append("%s: OS/2 ulCodePageRange bits %s, the characters give %s (%s too many, %s missing)"
                        % (path, sorted(got), sorted(want), sorted(got - want), sorted(want - got)))
    got = (os2.usFirstCharIndex, os2.usLastCharIndex)
    want = (min(min(codes), 0xFFFF), min(max(codes), 0xFFFF))
    if got != want:
        problems.append("%s: OS/2 usFirstCharIndex, usLastCharIndex are %s, the cmap gives %s"
                        % (path, tuple("U+%04X" % c for c in got), tuple("U+%04X" % c for c in want)))
    return problems


def recomputed_problems(path, settings, glyphs):
    """The fields clients read, each against what the font's own glyphs give."""
    font = TTFont(path)
    problems = []
    if "glyf" in font:
        problems += outline_problems(path, font, settings, glyphs)
    if "EBLC" in font:
        problems += strike_problems(path, font, settings)
    problems += os2_problems(path, font)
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


def notdef_problems(path, settings, embedded):
    """Glyph 0, what a client shows for a character the font lacks, is a
    visible hollow box: its ink is the border of its bounding box."""
    face = freetype.Face(path)
    face.set_pixel_sizes(0, int(settings["pixel_size"]))
    flags = freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_MONO
    if not embedded:
        flags |= freetype.FT_LOAD_NO_BITMAP | freetype.FT_LOAD_NO_HINTING
    face.load_glyph(0, flags)
    bitmap = face.glyph.bitmap
    ink = {(row, col) for row in range(bitmap.rows) for col in range(bitmap.width)
           if bitmap.buffer[row * bitmap.pitch + col // 8] & (0x80 >> (col % 8))}
    what = "strike" if embedded else "outlines"
    if not ink:
        return ["%s: .notdef draws nothing from the %s" % (path, what)]
    rows, cols = [r for r, _ in ink], [c for _, c in ink]
    top, bottom, left, right = min(rows), max(rows), min(cols), max(cols)
    border = {(r, c) for r in range(top, bottom + 1) for c in range(left, right + 1)
              if r in (top, bottom) or c in (left, right)}
    if ink != border or bottom - top < 2 or right - left < 2:
        return ["%s: .notdef drawn from the %s is no hollow box: %s" % (path, what, sorted(ink))]
    if not embedded and face.glyph.outline.n_contours != 2:
        return ["%s: .notdef has %d contours, expected a box and its hole" % (path, face.glyph.outline.n_contours)]
    return []


def fontconfig_problems(path, settings):
    _, problems = font_clients.fontconfig(path, settings["family"], settings["spacing"])
    result = subprocess.run(["fc-query", "--format=%{pixelsize}\n%{scalable}\n%{outline}\n", path],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    want = "%s\nFalse\nFalse\n" % settings["pixel_size"]
    if result.stdout.replace(".0", "") != want:
        problems.append("fc-query reads pixel size, scalable and outline of %s as %r, expected %r"
                        % (path, result.stdout, want))
    return problems


def check(ttf, bitmap_only, settings, glyphs, report):
    problems = checksum_problems(ttf) + checksum_problems(bitmap_only)
    _, sanitizer_problems = font_clients.sanitizer(ttf, warnings_fail=True)
    problems += sanitizer_problems
    for path in (ttf, bitmap_only):
        problems += font_tools_problems(path, settings, glyphs)
        problems += recomputed_problems(path, settings, glyphs)
    problems += drawing_problems(ttf, settings, glyphs, embedded=False)
    problems += drawing_problems(ttf, settings, glyphs, embedded=True)
    problems += drawing_problems(bitmap_only, settings, glyphs, embedded=True)
    for path, embedded in ((ttf, False), (ttf, True), (bitmap_only, True)):
        problems += notdef_problems(path, settings, embedded)
    problems += vertical_text.vertical_problems(ttf, settings, glyphs)
    problems += vertical_text.vertical_problems(bitmap_only, settings, glyphs, embedded_only=True)
    # fontconfig reads its configuration; its cache stays in the report's folder.
    os.environ["XDG_CACHE_HOME"] = os.path.dirname(os.path.abspath(report))
    problems += fontconfig_problems(bitmap_only, settings)
    return problems


def write_report(report, problems):
    with open(report, "w", encoding="utf-8") as out:
        out.write("".join(problem + "\n" for problem in problems))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


def main(ttf, bitmap_only, expected_path, report):
    settings, glyphs = read_expected(expected_path)
    return write_report(report, check(ttf, bitmap_only, settings, glyphs, report))


def main_card(folder, stem, report):
    """One font type of card mode: its BDF font gives what the other three must hold."""
    base = os.path.join(folder, stem)
    ttf, bitmap_only, woff2 = base + ".ttf", base + ".otb", base + ".woff2"
    family = TTFont(ttf)["name"].getName(1, 3, 1, 0x409)
    settings, glyphs = expected_from_bdf(base + ".bdf", family.toUnicode() if family else "")
    problems = check(ttf, bitmap_only, settings, glyphs, report)
    # The BDF font too, as X and fontconfig read it: through FreeType; and
    # the PCF font, through FreeType and read back by pcf2bdf.
    problems += drawing_problems(base + ".bdf", settings, glyphs, embedded=True)
    problems += drawing_problems(base + ".pcf", settings, glyphs, embedded=True)
    problems += pcf_problems(base + ".pcf", glyphs, report)
    _, sanitizer_problems = font_clients.sanitizer(woff2, warnings_fail=True)
    problems += sanitizer_problems + web_font.table_differences(ttf, woff2, left_out={"EBDT", "EBLC"})
    print("%s: %d glyphs, %d problems" % (stem, len(glyphs), len(problems)))
    return write_report(report, problems)


def pcf_problems(pcf, glyphs, report):
    """pcf2bdf gives back each code point's glyph of the BDF font."""
    back = os.path.join(os.path.dirname(os.path.abspath(report)), os.path.basename(pcf) + ".bdf")
    result = subprocess.run(["pcf2bdf", "-o", back, pcf], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        return ["pcf2bdf cannot read %s (%d): %s" % (pcf, result.returncode, result.stdout.strip())]
    got = {}
    for glyph in read_bdf(back).glyphs:
        pattern = ["".join("#" if cell else "." for cell in row) for row in glyph.cells()]
        got.setdefault(glyph.encoding, (glyph.encoding, glyph.dwidth, glyph.bbx[2], glyph.bbx[3], pattern))
    want = {glyph[0]: glyph for glyph in glyphs if glyph[0] <= 0xFFFF}
    wrong = sorted(code for code in set(want) | set(got) if want.get(code) != got.get(code))
    if wrong:
        return ["%s read back by pcf2bdf: %d code points differ from the BDF font's, U+%04X first"
                % (pcf, len(wrong), wrong[0])]
    return []


def card_run(dotkiln, card, work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    shutil.copyfile(card, os.path.join(work, "card.pce"))
    return subprocess.run([dotkiln, "card.pce"], cwd=work).returncode


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "card-run":
        sys.exit(card_run(*sys.argv[2:]))
    if len(sys.argv) == 5 and sys.argv[1] == "card":
        sys.exit(main_card(*sys.argv[2:]))
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
