"""Writes dotkiln's input kit: everything a run needs but the card image.

    /usr/bin/python3 tools/ship/make_kit.py DIR [--inputs-in FOLDER] [--windows]
    /usr/bin/python3 tools/ship/make_kit.py --list

Everything comes from Debian packages (xfonts-shinonome, pcf2bdf,
fontforge-nox and Python's own cp932 codec), and the same packages give the
same bytes on every run:

  cp932.txt           code page 932 to Unicode table
  header12.bdf        BDF headers whose CHARS count is the number of glyph
  header16.bdf        records a run writes
  ank6x12.bdf         Shinonome 6x12 and 8x16 Latin-1 fonts, as pcf2bdf
  ank8x16.bdf         gives them
  ank8x12.bdf         8x12 font in Unicode: the 6x12 glyphs moved one column
                      right, under the full-width code points
  template12.sfd      FontForge templates: em 1024, descent two pixels,
  template16.sfd      fixed line metrics
  NOTICE              where each file comes from, and its licence
  dotkiln12.json ...  one configuration per font type, each naming its type
                      ("fontType", so no -font_type is needed) and writing
                      into a folder of its own (out12/, out16/, out12a8/,
                      out16k12/); with -batch, dotkiln's own builder
                      ("batch"."builder" "dotkiln", no other program
                      needed) makes the TTF, and an OTB and a WOFF2 beside it

The configurations name the inputs by their bare names, which suits a run
from DIR itself, or under FOLDER (--inputs-in) where the kit is installed.
Outputs stay relative, so they land in the folder dotkiln runs in.
--windows names the batch programs where the Windows README has the user
put them, for a run with "batch"."builder" "tools". --list prints the names of the kit's files, one a line, for the
build to install.
"""

import argparse
import gzip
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
EM = 1024
ANK_CODES = range(0x20, 0x7F)

# dotkiln's default -font_type.
DEFAULT_FONT_TYPE = "12"

# The kit's inputs, by the key under "data" that names each in the
# configurations: the one list of their names. The build installs what
# --list prints; card mode and the web page take the names from the
# configurations, the notices from here.
INPUTS = {
    "cp932Table": "cp932.txt",
    "bdfHeader12": "header12.bdf",
    "bdfHeader16": "header16.bdf",
    "bdfFont6x12": "ank6x12.bdf",
    "bdfFont8x16": "ank8x16.bdf",
    "bdfFont8x12": "ank8x12.bdf",
}
# "fontForgeTemplate", by the font type's size in dots.
TEMPLATES = {12: "template12.sfd", 16: "template16.sfd"}
INPUT_FILES = list(INPUTS.values()) + list(TEMPLATES.values())


def config_name(font_type):
    return "dotkiln%s.json" % font_type


def kit_files():
    return INPUT_FILES + ["NOTICE"] + [config_name(font_type) for font_type in FONT_TYPES]


# The batch programs as the configurations name them: on Linux from PATH; on
# Windows, potrace beside dotkiln.exe (its download is a bare zip), FontForge
# where its installer puts it, ttx from PATH (Python's Scripts folder).
LINUX_PROGRAMS = {"potraceExe": "potrace", "fontForgeExe": "fontforge", "ttxExe": "ttx"}
WINDOWS_PROGRAMS = {
    "potraceExe": ".\\potrace.exe",
    "fontForgeExe": "C:\\Program Files\\FontForgeBuilds\\bin\\fontforge.exe",
    "ttxExe": "ttx",
}

NOTICE = """\
dotkiln's input kit: where each file comes from, and its licence

dotkiln itself is under the MIT licence: its text is in LICENSE (LICENSE.txt
in the Windows zip; in the Debian package, /usr/share/doc/dotkiln/copyright,
which also names the licences of everything the package holds).

%(cp932Table)s
    The code page 932 (Shift_JIS) to Unicode table of Python's cp932 codec
    (CJKCodecs, by Hye-Shik Chang), written out by dotkiln's kit maker.
    Python Software Foundation License Version 2.

%(bdfFont6x12)s, %(bdfFont8x16)s
    The Shinonome fonts shnm6x12a and shnm8x16a (Yasuyuki Furukawa and the
    /efont/ project, Debian package xfonts-shinonome), turned from PCF into
    BDF by pcf2bdf. Public domain.

%(bdfFont8x12)s
    The glyphs of Shinonome shnm6x12a, each moved one column right into an
    8-dot cell and put under the full-width code points by dotkiln's kit
    maker. Public domain, as its source.

%(bdfHeader12)s, %(bdfHeader16)s, %(templates)s,
%(configurations)s
    Written by dotkiln's kit maker (the templates saved by FontForge); they
    hold no glyph and nothing from elsewhere. Same terms as dotkiln: the MIT
    licence.

None of these files holds anything from a System Card: the kanji of a font
dotkiln makes come from the card image you give it.
"""


def notice_text():
    return NOTICE % dict(INPUTS, templates=", ".join(TEMPLATES.values()),
                         configurations=", ".join(config_name(font_type) for font_type in FONT_TYPES))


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


def make_config(font_type, inputs_in="", programs=LINUX_PROGRAMS, own_builder=True):
    """The configuration of one font type, which it names: inputs under
    inputs_in (bare names when empty), outputs relative, in a folder of the
    type's own. With own_builder, -batch builds with dotkiln's own builder
    and also makes an OTB and a WOFF2; else with the programs, the TTF alone."""
    out = "out" + font_type
    finished = {"builder": "dotkiln", "otb": "pcengine%s.otb" % font_type,
                "woff2": "pcengine%s.woff2" % font_type} if own_builder else {}

    def data(name):
        return inputs_in + "/" + name if inputs_in else name

    return {
        "fontType": font_type,
        "outputBdf": out + "/pcengine" + font_type + ".bdf",
        "fontForgeScript": out + "/createttf.pe",
        "fontForgeProject": out + "/pcengine" + font_type + ".sfd",
        "workTtf": out + "/work.ttf",
        "pbmDir": out + "/pbm",
        "data": dict({key: data(name) for key, name in INPUTS.items()},
                     fontForgeTemplate=data(TEMPLATES[FONT_TYPES[font_type].pixel_size])),
        "batch": dict(programs, **{
            "ttxXml": out + "/os2.ttx",
            "editedTtxXml": out + "/os2_edited.ttx",
            "fontVersion": "1.0",
        }, **finished),
    }


def config_text(config):
    return json.dumps(config, indent=2) + "\n"


def make_kit(directory, inputs_in="", programs=LINUX_PROGRAMS, own_builder=True):
    os.makedirs(directory, exist_ok=True)

    def input_path(key):
        return os.path.join(directory, INPUTS[key])

    write(input_path("cp932Table"), make_cp932_table())

    ank6x12_bdf = pcf_font("shnm6x12a")
    ank8x16_bdf = pcf_font("shnm8x16a")
    ank8x12_bdf = make_ank8x12(cell_glyphs(parse_bdf(ank6x12_bdf), 6, 12))
    write(input_path("bdfFont6x12"), ank6x12_bdf)
    write(input_path("bdfFont8x16"), ank8x16_bdf)
    write(input_path("bdfFont8x12"), ank8x12_bdf)

    ascii_map = set(ANK_CODES)
    wide_map = card_layout.full_width_ank_map()
    kanji = card_layout.IMAGE_GLYPHS + 1
    chars12 = {taken_ank(ank6x12_bdf.decode("latin-1"), ascii_map), taken_ank(ank8x12_bdf, wide_map)}
    chars16 = {taken_ank(ank8x16_bdf.decode("latin-1"), ascii_map), taken_ank(ank8x12_bdf, wide_map)}
    if len(chars12) != 1 or len(chars16) != 1:
        raise SystemExit("the ANK fonts sharing a header give different glyph counts: %r %r" % (chars12, chars16))
    write(input_path("bdfHeader12"), make_header(12, chars12.pop() + kanji))
    write(input_path("bdfHeader16"), make_header(16, chars16.pop() + kanji))

    for pixels, name in TEMPLATES.items():
        make_template(directory, name, pixels)
    write(os.path.join(directory, "NOTICE"), notice_text())
    for font_type in FONT_TYPES:
        write(os.path.join(directory, config_name(font_type)),
              config_text(make_config(font_type, inputs_in, programs, own_builder)))


def main(argv):
    parser = argparse.ArgumentParser(prog="make_kit.py", description="Writes dotkiln's input kit into DIR.")
    parser.add_argument("directory", metavar="DIR", nargs="?")
    parser.add_argument("--inputs-in", metavar="FOLDER", default="",
                        help="the folder the configurations name the inputs in (default: bare names)")
    parser.add_argument("--windows", action="store_true",
                        help="name the batch programs as the Windows README installs them")
    parser.add_argument("--list", action="store_true", help="print the names of the kit's files and stop")
    args = parser.parse_args(argv[1:])
    if args.list:
        print("\n".join(kit_files()))
        return
    if args.directory is None:
        parser.error("DIR is needed")
    make_kit(args.directory, args.inputs_in, WINDOWS_PROGRAMS if args.windows else LINUX_PROGRAMS)
