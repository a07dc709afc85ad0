#!/usr/bin/python3
"""Writes dotkiln's sample inputs into a directory, from free fonts only.

    /usr/bin/python3 tools/make_sample.py DIR

Everything comes from Debian packages (xfonts-shinonome, pcf2bdf,
fontforge-nox and Python's own cp932 codec), and the same packages give the
same bytes on every run:

  system_card.pce     256 KiB image: the Shinonome 16-dot glyphs at 0x10000,
                      the 12-dot ones at 0x30000, a version code for 3.0,
                      noise everywhere else
  cp932.txt           code page 932 to Unicode table
  header12.bdf        BDF headers whose CHARS count is the number of glyph
  header16.bdf        records a run writes
  ank6x12.bdf         Shinonome 6x12 and 8x16 Latin-1 fonts, as pcf2bdf
  ank8x16.bdf         gives them
  ank8x12.bdf         8x12 font in Unicode: the 6x12 glyphs moved one column
                      right, under the full-width code points
  template12.sfd      FontForge templates: em 1024, descent two pixels,
  template16.sfd      fixed line metrics
  dotkiln12.json ...  one configuration per font type, outputs in out12/ ...
  dotkiln.json        the one for font type 12 again, under the name dotkiln
                      reads by default: a bare `dotkiln` inside DIR works
"""

import gzip
import hashlib
import json
import os
import subprocess
import sys
import tempfile
import unicodedata

from . import card_layout
from .bdf_font import glyph_text, parse_bdf
from .font_types import FONT_TYPES

FONT_DIR = "/usr/share/fonts/X11/misc"
IMAGE_SIZE = 0x40000
EM = 1024
ANK_CODES = range(0x20, 0x7F)

# Version code: the reset entry jumps to LDX/LDY of the two version bytes.
VERSION = (3, 0)
JMP_TARGET = 0xE0F0
VERSION_ADDR = 0xE100

# dotkiln's default -font_type.
DEFAULT_FONT_TYPE = "12"



def pcf_font(name):
    """A Shinonome PCF font converted to BDF by pcf2bdf."""
    with tempfile.TemporaryDirectory() as tmp:
        pcf = os.path.join(tmp, name + ".pcf")
        with gzip.open(os.path.join(FONT_DIR, name + ".pcf.gz")) as src, open(pcf, "wb") as dst:
            dst.write(src.read())
        return subprocess.run(["pcf2bdf", pcf], check=True, stdout=subprocess.PIPE).stdout


def cell_glyphs(font, width, height):
    """ENCODING -> rows of cells, for a font whose glyphs all fill the whole cell."""
    out = {}
    for g in font.glyphs:
        if g.bbx != (width, height, 0, -2) or len(g.rows) != height:
            raise SystemExit("unexpected glyph box %r (ENCODING %d) in a %dx%d font" % (g.bbx, g.encoding, width, height))
        out[g.encoding] = g.cells()
    return out


def write(path, data):
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def make_image(kanji12, kanji16):
    # Noise shows at once in a glyph read from the wrong place.
    image = bytearray(hashlib.shake_256(b"dotkiln sample image").digest(IMAGE_SIZE))
    target = JMP_TARGET - 0xE000
    image[0x5A:0x5D] = bytes([0x4C, JMP_TARGET & 0xFF, JMP_TARGET >> 8])
    major, minor = VERSION_ADDR, VERSION_ADDR + 1
    image[target:target + 6] = bytes([0xAE, major & 0xFF, major >> 8, 0xAC, minor & 0xFF, minor >> 8])
    image[major - 0xE000] = VERSION[0]
    image[minor - 0xE000] = VERSION[1]
    for i, jis in enumerate(card_layout.image_jis_codes()):
        at16 = card_layout.START_16 + i * card_layout.RECORD_16
        at12 = card_layout.START_12 + i * card_layout.RECORD_12
        image[at16:at16 + card_layout.RECORD_16] = card_layout.pack16(kanji16[jis])
        image[at12:at12 + card_layout.RECORD_12] = card_layout.pack12(kanji12[jis])
    assert card_layout.START_12 + card_layout.IMAGE_GLYPHS * card_layout.RECORD_12 <= IMAGE_SIZE
    return bytes(image)


def make_cp932_table():
    lines = ["# Code page 932 to Unicode, from Python's cp932 codec (%s)" % sys.version.split()[0]]

    def line(code, digits, raw):
        try:
            text = raw.decode("cp932")
        except UnicodeDecodeError:
            return
        if len(text) != 1:
            return
        u = ord(text)
        lines.append("0x%0*X\t0x%04X\t# %s" % (digits, code, u, unicodedata.name(text, "<control>")))

    for b in range(0x100):
        line(b, 2, bytes([b]))
    for lead in list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD)):
        for trail in list(range(0x40, 0x7F)) + list(range(0x80, 0xFD)):
            line(lead << 8 | trail, 4, bytes([lead, trail]))
    return "\n".join(lines) + "\n"


def make_ank8x12(ank6x12):
    """8x12 ANK font in Unicode: each 6x12 glyph one column right in an 8-dot cell.

    The full-width forms are written with their boxes cut to the ink (left,
    right and top; the bottom stays on the cell's bottom row), so a reader that
    ignores BBX offsets shows. The font also holds the ASCII codes and U+FF02,
    U+FF07 and an unencoded glyph, none of which a run may take.
    """

    def shifted(cells, by):
        return [[0] * by + row + [0] * (8 - 6 - by) for row in cells]

    glyphs = []  # (encoding, rows of 8 cells, cut to the ink?)
    for a in ANK_CODES:
        glyphs.append((a, shifted(ank6x12[a], 0), False))
    sources = card_layout.full_width_ank_map()
    sources[0xFF02] = 0x22
    sources[0xFF07] = 0x27
    for key in sorted(sources):
        glyphs.append((key, shifted(ank6x12[sources[key]], 1), True))
    glyphs.append((-1, shifted(ank6x12[0x3F], 1), False))

    out = []
    for encoding, cells, cut in glyphs:
        name = "uni%04X" % encoding if encoding >= 0 else "unencoded"
        bbx = (8, 12, 0, -2)
        rows = cells
        ink_cols = [x for x in range(8) if any(r[x] for r in cells)]
        ink_rows = [y for y in range(12) if any(cells[y])]
        if cut and ink_cols:
            left, right, top = ink_cols[0], ink_cols[-1], ink_rows[0]
            rows = [r[left:right + 1] for r in cells[top:]]
            bbx = (right - left + 1, 12 - top, left, -2)
        out.append(glyph_text(name, encoding, round(1000 * 8 / 12), 8, bbx, rows))
    header = "\n".join([
        "STARTFONT 2.1",
        "FONT -dotkiln-Sample-Medium-R-Normal--12-120-72-72-C-80-ISO10646-1",
        "SIZE 12 72 72",
        "FONTBOUNDINGBOX 8 12 0 -2",
        "COMMENT Shinonome 6x12 glyphs (public domain) set into an 8-dot cell",
        "STARTPROPERTIES 4",
        "PIXEL_SIZE 12",
        "FONT_ASCENT 10",
        "FONT_DESCENT 2",
        'COPYRIGHT "Public Domain"',
        "ENDPROPERTIES",
        "CHARS %d" % len(out),
    ]) + "\n"
    return header + "".join(out) + "ENDFONT\n"


def taken_ank(font_text, mapping):
    return sum(1 for g in parse_bdf(font_text.encode()).glyphs if g.encoding in mapping)


def make_header(pixels, chars):
    ascent = pixels - 2
    return "\n".join([
        "STARTFONT 2.1",
        "FONT -dotkiln-PC Engine-Medium-R-Normal--%d-%d-72-72-P-%d-ISO10646-1" % (pixels, pixels * 10, pixels * 10),
        "SIZE %d 72 72" % pixels,
        "FONTBOUNDINGBOX %d %d 0 -2" % (pixels, pixels),
        "STARTPROPERTIES 8",
        'FAMILY_NAME "PC Engine"',
        'WEIGHT_NAME "Medium"',
        "PIXEL_SIZE %d" % pixels,
        "POINT_SIZE %d" % (pixels * 10),
        "FONT_ASCENT %d" % ascent,
        "FONT_DESCENT 2",
        'CHARSET_REGISTRY "ISO10646"',
        'CHARSET_ENCODING "1"',
        "ENDPROPERTIES",
        "CHARS %d" % chars,
    ]) + "\n"


def make_template(directory, name, pixels):
    """A FontForge font to open first: em 1024, descent 2 pixels, fixed line metrics."""
    descent = round(EM * 2 / pixels)
    ascent = EM - descent
    script = ";".join([
        "New()",
        'Reencode("UnicodeFull")',
        'SetFontNames("PCEngineSample", "PC Engine", "PC Engine", "Regular", "Public Domain")',
        "ScaleToEm(%d, %d)" % (ascent, descent),
        'SetOS2Value("WinAscentIsOffset", 0)',
        'SetOS2Value("WinDescentIsOffset", 0)',
        'SetOS2Value("TypoAscentIsOffset", 0)',
        'SetOS2Value("TypoDescentIsOffset", 0)',
        'SetOS2Value("HHeadAscentIsOffset", 0)',
        'SetOS2Value("HHeadDescentIsOffset", 0)',
        'SetOS2Value("WinAscent", %d)' % ascent,
        'SetOS2Value("WinDescent", %d)' % descent,
        'SetOS2Value("TypoAscent", %d)' % ascent,
        'SetOS2Value("TypoDescent", %d)' % -descent,
        'SetOS2Value("TypoLineGap", 0)',
        'SetOS2Value("HHeadAscent", %d)' % ascent,
        'SetOS2Value("HHeadDescent", %d)' % -descent,
        'SetOS2Value("HHeadLineGap", 0)',
        'Save("%s")' % name,
    ])
    # A fixed date keeps the saved file the same from run to run.
    env = dict(os.environ, SOURCE_DATE_EPOCH="0")
    subprocess.run(["fontforge", "-lang=ff", "-c", script], cwd=directory, env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # FontForge gives every new font a random XUID; the font needs none.
    path = os.path.join(directory, name)
    with open(path, encoding="utf-8") as f:
        lines = [line for line in f if not line.startswith("XUID:")]
    write(path, "".join(lines))


def make_config(font_type):
    out = "out" + font_type
    return {
        "outputBdf": out + "/pcengine" + font_type + ".bdf",
        "fontForgeScript": out + "/createttf.pe",
        "fontForgeProject": out + "/pcengine" + font_type + ".sfd",
        "workTtf": out + "/work.ttf",
        "pbmDir": out + "/pbm",
        "data": {
            "cp932Table": "cp932.txt",
            "bdfHeader12": "header12.bdf",
            "bdfHeader16": "header16.bdf",
            "bdfFont6x12": "ank6x12.bdf",
            "bdfFont8x16": "ank8x16.bdf",
            "bdfFont8x12": "ank8x12.bdf",
            "fontForgeTemplate": "template%d.sfd" % FONT_TYPES[font_type].pixel_size,
        },
        "batch": {
            "potraceExe": "potrace",
            "fontForgeExe": "fontforge",
            "ttxExe": "ttx",
            "ttxXml": out + "/os2.ttx",
            "editedTtxXml": out + "/os2_edited.ttx",
            "fontVersion": "1.0",
        },
    }


def main(argv):
    if len(argv) != 2:
        raise SystemExit("usage: make_sample.py DIR")
    directory = argv[1]
    os.makedirs(directory, exist_ok=True)

    k12 = cell_glyphs(parse_bdf(pcf_font("shnmk12")), 12, 12)
    k16 = cell_glyphs(parse_bdf(pcf_font("shnmk16")), 16, 16)
    write(os.path.join(directory, "system_card.pce"), make_image(k12, k16))
    write(os.path.join(directory, "cp932.txt"), make_cp932_table())

    ank6x12_bdf = pcf_font("shnm6x12a")
    ank8x16_bdf = pcf_font("shnm8x16a")
    ank8x12_bdf = make_ank8x12(cell_glyphs(parse_bdf(ank6x12_bdf), 6, 12))
    write(os.path.join(directory, "ank6x12.bdf"), ank6x12_bdf)
    write(os.path.join(directory, "ank8x16.bdf"), ank8x16_bdf)
    write(os.path.join(directory, "ank8x12.bdf"), ank8x12_bdf)

    ascii_map = set(ANK_CODES)
    wide_map = card_layout.full_width_ank_map()
    kanji = card_layout.IMAGE_GLYPHS + 1
    chars12 = {taken_ank(ank6x12_bdf.decode("latin-1"), ascii_map), taken_ank(ank8x12_bdf, wide_map)}
    chars16 = {taken_ank(ank8x16_bdf.decode("latin-1"), ascii_map), taken_ank(ank8x12_bdf, wide_map)}
    if len(chars12) != 1 or len(chars16) != 1:
        raise SystemExit("the ANK fonts sharing a header give different glyph counts: %r %r" % (chars12, chars16))
    write(os.path.join(directory, "header12.bdf"), make_header(12, chars12.pop() + kanji))
    write(os.path.join(directory, "header16.bdf"), make_header(16, chars16.pop() + kanji))

    make_template(directory, "template12.sfd", 12)
    make_template(directory, "template16.sfd", 16)
    for font_type in FONT_TYPES:
        write(os.path.join(directory, "dotkiln%s.json" % font_type), json.dumps(make_config(font_type), indent=2) + "\n")
    write(os.path.join(directory, "dotkiln.json"), json.dumps(make_config(DEFAULT_FONT_TYPE), indent=2) + "\n")
