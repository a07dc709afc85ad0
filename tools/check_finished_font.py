#!/usr/bin/python3
"""Checks a finished TrueType font against the BDF font it was built from.

    /usr/bin/python3 tools/check_finished_font.py check TTF BDF SCRIPT
    /usr/bin/python3 tools/check_finished_font.py run DOTKILN SAMPLE_DIR WORK_DIR FONT_TYPE

`check` looks at a font already built; `run` first builds one from the sample
with `dotkiln -batch` in WORK_DIR/finished<FONT_TYPE>. The font must have
every code point of the BDF font in its cmap, OS/2 xAvgCharWidth 1024, the
names of the FontForge script's SetFontNames line, each glyph's SWIDTH as its
advance, and each glyph, drawn by FreeType at the font's pixel size from the
outlines alone (no embedded bitmap, no hinting), the same pixels as its BDF
bitmap.
"""

import os
import re
import sys
import time

import freetype
from fontTools.ttLib import TTFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bdf_font import read_bdf  # noqa: E402
from sample_run import run_on_sample  # noqa: E402

MAX_REPORTED = 5


def script_names(script_path):
    with open(script_path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r'SetFontNames\("(.*)", "(.*)", "(.*)", "Regular"', line)
            if m:
                return {6: m.group(1), 1: m.group(2), 4: m.group(3)}
    raise SystemExit("%s has no SetFontNames line" % script_path)


def render(face, code, pixels):
    """The outline of `code` drawn in monochrome, as rows of the pixel cell (baseline 2 rows up)."""
    flags = (freetype.FT_LOAD_RENDER | freetype.FT_LOAD_NO_BITMAP | freetype.FT_LOAD_NO_HINTING
             | freetype.FT_LOAD_TARGET_MONO)
    face.load_char(code, flags)
    slot = face.glyph
    bitmap = slot.bitmap
    ink = set()
    for row in range(bitmap.rows):
        for col in range(bitmap.width):
            byte = bitmap.buffer[row * bitmap.pitch + col // 8]
            if byte & (0x80 >> (col % 8)):
                # Rows counted from the top of the cell, whose top is pixels - 2 above the baseline.
                ink.add((pixels - 2 - slot.bitmap_top + row, slot.bitmap_left + col))
    return ink


def picture(width, height, ink):
    """The cell, grown to take in any ink outside it, as # and . rows."""
    lines = []
    for y in range(min([0] + [p[0] for p in ink]), max([height - 1] + [p[0] for p in ink]) + 1):
        lines.append("".join("#" if (y, x) in ink else "." for x in range(width)))
    return lines


def check(ttf_path, bdf_path, script_path):
    bdf = read_bdf(bdf_path)
    pixels = int(bdf.properties["PIXEL_SIZE"])
    font = TTFont(ttf_path)
    problems = []

    avg = font["OS/2"].xAvgCharWidth
    if avg != 1024:
        problems.append("OS/2 xAvgCharWidth is %d, not 1024" % avg)
    for name_id, want in script_names(script_path).items():
        got = font["name"].getDebugName(name_id)
        if got != want:
            problems.append("name %d is %r, the script sets %r" % (name_id, got, want))

    cmap = font.getBestCmap()
    hmtx = font["hmtx"]
    face = freetype.Face(ttf_path)
    face.set_pixel_sizes(0, pixels)
    exact = 0
    mismatches = []
    for glyph in bdf.glyphs:
        code = glyph.encoding
        if code not in cmap:
            mismatches.append("U+%04X is not in the cmap" % code)
            continue
        advance = hmtx[cmap[code]][0]
        if advance != glyph.swidth:
            mismatches.append("U+%04X advance %d, SWIDTH %d" % (code, advance, glyph.swidth))
            continue
        cells = glyph.cells()
        want = {(y, x) for y, row in enumerate(cells) for x, bit in enumerate(row) if bit}
        got = render(face, code, pixels)
        if got == want:
            exact += 1
            continue
        width = max([len(cells[0])] + [p[1] + 1 for p in got])
        rows = zip(picture(width, len(cells), want), picture(width, len(cells), got))
        mismatches.append("U+%04X differs (BDF left, outline right):\n%s"
                          % (code, "\n".join("  %s   %s" % pair for pair in rows)))
    print("%s: %d of %d glyphs pixel-exact at %d px, xAvgCharWidth %d"
          % (os.path.basename(ttf_path), exact, len(bdf.glyphs), pixels, avg))
    problems += mismatches[:MAX_REPORTED]
    if len(mismatches) > MAX_REPORTED:
        problems.append("... %d glyphs failing in all" % len(mismatches))
    for p in problems:
        print(p)
    return 1 if problems else 0


def run(dotkiln, sample, work, font_type):
    started = time.monotonic()
    work, config, result = run_on_sample(dotkiln, sample, os.path.abspath(os.path.join(work, "finished" + font_type)),
                                         font_type, batch=True)
    print("dotkiln -batch -font_type %s: exit status %d after %.1f s"
          % (font_type, result.returncode, time.monotonic() - started))
    generated = re.findall(r"^generated (.*)$", result.stdout, re.M)
    if result.returncode != 0 or not generated:
        print(result.stdout + result.stderr)
        return 1
    return check(os.path.join(work, generated[-1]), os.path.join(work, config["outputBdf"]),
                 os.path.join(work, config["fontForgeScript"]))


def main(argv):
    if len(argv) == 5 and argv[1] == "check":
        return check(*argv[2:])
    if len(argv) == 6 and argv[1] == "run":
        return run(os.path.abspath(argv[2]), os.path.abspath(argv[3]), argv[4], argv[5])
    raise SystemExit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
