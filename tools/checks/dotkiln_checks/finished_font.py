"""Reading a finished TrueType font, for the checks that look at one."""

from dataclasses import dataclass

import freetype
from fontTools.ttLib import TTFont


@dataclass
class FinishedFont:
    path: str
    font: TTFont
    cmap: dict  # code point to glyph name

    def advance(self, name):
        return self.font["hmtx"][name][0]

    def glyph_id(self, code):
        """The glyph index a client should draw for `code`, 0 (.notdef) when the cmap has none."""
        name = self.cmap.get(code)
        return 0 if name is None else self.font.getGlyphID(name)

    def strike_sizes(self):
        """The pixel sizes of the embedded bitmap strikes."""
        if "EBLC" not in self.font:
            return []
        return [strike.bitmapSizeTable.ppemY for strike in self.font["EBLC"].strikes]


def load_font(path):
    font = TTFont(path)
    return FinishedFont(path, font, font.getBestCmap())


def common_problems(finished, expected):
    """What is wrong with the OS/2 average width and, for each (code point,
    advance) of `expected`, with its cmap entry and advance; the code points
    found in the cmap with the right advance are returned as well."""
    problems = []
    width = finished.font["OS/2"].xAvgCharWidth
    if width != 1024:
        problems.append("OS/2 xAvgCharWidth is %d, not 1024" % width)
    present = []
    for code, advance in expected:
        name = finished.cmap.get(code)
        if name is None:
            problems.append("U+%04X is not in the cmap" % code)
        elif finished.advance(name) != advance:
            problems.append("U+%04X advances %d, not %d" % (code, finished.advance(name), advance))
        else:
            present.append(code)
    return problems, present


def render_mono(face, code, baseline, embedded=False):
    """FreeType's monochrome drawing of `code` at the face's pixel size, as the
    set of inked (row, column) cells; row 0 is `baseline` rows above the
    baseline, column 0 the glyph origin. Drawn from the outlines alone (no
    hinting) unless `embedded`, which lets FreeType take the embedded bitmap."""
    flags = freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_MONO
    if not embedded:
        flags |= freetype.FT_LOAD_NO_BITMAP | freetype.FT_LOAD_NO_HINTING
    face.load_char(code, flags)
    slot = face.glyph
    bitmap = slot.bitmap
    ink = set()
    for row in range(bitmap.rows):
        for col in range(bitmap.width):
            byte = bitmap.buffer[row * bitmap.pitch + col // 8]
            if byte & (0x80 >> (col % 8)):
                ink.add((baseline - slot.bitmap_top + row, slot.bitmap_left + col))
    return ink
