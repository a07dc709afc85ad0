"""What vertical text must draw from dotkiln's fonts: Unicode's
Vertical_Orientation data (Debian's unicode-data) read here on its own, the
BDF glyphs transformed by it, and HarfBuzz's and FreeType's view of the font."""

import json
import re
import subprocess

import freetype
from fontTools.ttLib import TTFont

VERTICAL_ORIENTATION = "/usr/share/unicode/VerticalOrientation.txt"
CORNER_PUNCTUATION = {0x3001, 0x3002, 0xFF0C, 0xFF0E}  # 、。，．


def orientations(path=VERTICAL_ORIENTATION):
    """Code point to "Tr", "Tu" or "small" (a Tu small letter), for the Tr and Tu ranges."""
    marked = {}
    pattern = re.compile(r"^([0-9A-F]+)(?:\.\.([0-9A-F]+))?\s*;\s*(Tr|Tu)\s*#(.*)$")
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            found = pattern.match(line.strip())
            if not found:
                continue
            first, last, kind, name = found.groups()
            if kind == "Tu" and " LETTER SMALL " in name:
                kind = "small"
            for code in range(int(first, 16), int(last or first, 16) + 1):
                marked[code] = kind
    return marked


def vertical_cells(kind, code, glyph, ascent, descent, pixel_size):
    """The ink (row from the cell's top, column) of the glyph's vertical form,
    or None when it has none: Tr turned 90 degrees clockwise in a square cell;
    、。，． as far from the top and right as they were from the bottom and
    left; small kana up and right by an eighth of the cell, kept inside."""
    _, advance, x_offset, y_offset, pattern = glyph
    width, height = advance, ascent + descent
    top = ascent - (y_offset + len(pattern))
    ink = {(top + row, x_offset + column)
           for row, cells in enumerate(pattern) for column, cell in enumerate(cells) if cell == "#"}
    if not ink or any(not (0 <= r < height and 0 <= c < width) for r, c in ink):
        return None
    rows, columns = [r for r, _ in ink], [c for _, c in ink]
    if kind == "Tr":
        return {(c, height - 1 - r) for r, c in ink} if width == height else None
    if code in CORNER_PUNCTUATION:
        down, right = (height - 1 - max(rows)) - min(rows), (width - 1 - min(columns)) - max(columns)
    elif kind == "small":
        shift = pixel_size // 8
        down, right = -min(shift, min(rows)), min(shift, width - 1 - max(columns))
    else:
        return None
    return {(r + down, c + right) for r, c in ink}


def expected_forms(settings, glyphs):
    """Code point to the ink its vertical form must draw, for every glyph that has one."""
    marked = orientations()
    ascent, descent, size = int(settings["ascent"]), int(settings["descent"]), int(settings["pixel_size"])
    forms = {}
    for glyph in glyphs:
        code = glyph[0]
        if code in marked:
            cells = vertical_cells(marked[code], code, glyph, ascent, descent, size)
            if cells is not None:
                forms[code] = cells
    return forms


def shaped_glyphs(path, text, direction):
    result = subprocess.run(["hb-shape", "--output-format=json", "--no-glyph-names", "--direction=" + direction,
                             path, text], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        return None
    return [glyph["g"] for glyph in sorted(json.loads(result.stdout), key=lambda glyph: glyph["cl"])]


def drawn(face, glyph_id, ascent, embedded):
    flags = freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_MONO
    if not embedded:
        flags |= freetype.FT_LOAD_NO_BITMAP | freetype.FT_LOAD_NO_HINTING
    face.load_glyph(glyph_id, flags)
    slot, bitmap = face.glyph, face.glyph.bitmap
    return {(ascent - slot.bitmap_top + row, slot.bitmap_left + column)
            for row in range(bitmap.rows) for column in range(bitmap.width)
            if bitmap.buffer[row * bitmap.pitch + column // 8] & (0x80 >> (column % 8))}


def metrics_problems(path, settings):
    """vmtx gives every glyph the cell's height as its advance and the cell's
    top as its origin (top bearing plus the ink's top); vhea agrees."""
    font = TTFont(path)
    if "vmtx" not in font or "vhea" not in font:
        return ["%s: no vhea or vmtx" % path]
    unit = font["head"].unitsPerEm // int(settings["pixel_size"])
    height, top = (int(settings["ascent"]) + int(settings["descent"])) * unit, int(settings["ascent"]) * unit
    glyf = font["glyf"] if "glyf" in font else None
    wrong = []
    for name in font.getGlyphOrder():
        advance, bearing = font["vmtx"][name]
        ink_top = 0
        if glyf is not None and glyf[name].numberOfContours:
            ink_top = glyf[name].yMax
        if advance != height or (glyf is not None and bearing + ink_top != top):
            wrong.append("%s advances %d from %d" % (name, advance, bearing + ink_top))
    problems = ["%s: %d glyphs' vertical metrics are not the cell (%d down from %d): %s"
                % (path, len(wrong), height, top, "; ".join(wrong[:3]))] if wrong else []
    if font["vhea"].advanceHeightMax != height:
        problems.append("%s: vhea advanceHeightMax %d, the cell is %d" % (path, font["vhea"].advanceHeightMax, height))
    return problems


def vertical_problems(path, settings, glyphs, embedded_only=False):
    """vhea and vmtx give the cell (metrics_problems); HarfBuzz, top to
    bottom, gives each character with a vertical form a glyph of its own,
    and FreeType draws it as the form (from the outlines, unless
    `embedded_only`, and from the strike)."""
    forms = expected_forms(settings, glyphs)
    problems = metrics_problems(path, settings)
    if not forms:
        return problems
    codes = sorted(forms)
    text = "".join(chr(code) for code in codes)
    across, down = shaped_glyphs(path, text, "ltr"), shaped_glyphs(path, text, "ttb")
    if across is None or down is None or len(across) != len(codes) or len(down) != len(codes):
        return problems + ["%s: hb-shape cannot shape %r across and down" % (path, text)]
    problems += ["%s: top to bottom, HarfBuzz keeps glyph %d for U+%04X" % (path, gid, code)
                 for code, gid, gid_across in zip(codes, down, across) if gid == gid_across]
    face = freetype.Face(path)
    face.set_pixel_sizes(0, int(settings["pixel_size"]))
    ascent = int(settings["ascent"])
    for embedded in ((True,) if embedded_only else (False, True)):
        for code, gid in zip(codes, down):
            got = drawn(face, gid, ascent, embedded)
            if got != forms[code]:
                problems.append("%s: the vertical form of U+%04X (glyph %d) drawn from the %s: %s, expected %s"
                                % (path, code, gid, "strike" if embedded else "outlines", sorted(got),
                                   sorted(forms[code])))
    return problems
