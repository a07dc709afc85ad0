#!/usr/bin/python3
"""Round-trip check: every glyph dotkiln writes from the sample is its source glyph.

    /usr/bin/python3 tools/checks/check_roundtrip.py DOTKILN SAMPLE_DIR WORK_DIR FONT_TYPE
    /usr/bin/python3 tools/checks/check_roundtrip.py --in-sample DOTKILN SAMPLE_DIR

Runs dotkiln (no batch) on the sample made by make_sample.py, then compares
each glyph record of the BDF output, in order, with the glyph of the source
font for its code point: the ANK BDF font the configuration names, the
Shinonome kanji font for the image records (JIS code -> Shift_JIS -> the
sample's code page 932 table), and the built-in bitmap for the extra glyph.
The same patterns, enlarged four times, must be in the PBM tiles. Exits 1 with
the code point and both bitmaps on the first mismatches.

--in-sample runs dotkiln with no arguments inside SAMPLE_DIR instead, and
checks its output as font type 12: the defaults must work there.
"""

import os
import sys

import dotkiln_checks  # noqa: F401 (puts the package the shipped files are made with on the path)
from dotkiln_ship import card_layout, kit
from dotkiln_ship.bdf_font import parse_bdf, read_bdf
from dotkiln_ship.font_types import FONT_TYPES
from dotkiln_checks.sample_run import run_in_sample, run_on_sample

EXTRA12 = [0x000, 0x7C2, 0x042, 0x042, 0x042, 0x042, 0x7FE, 0x440, 0x440, 0x440, 0x440, 0x47E]
EXTRA16 = [0x3F80] + [0x0081] * 6 + [0x7FFF] + [0x4080] * 7 + [0x00FE]
MAX_REPORTED = 5


def rows_from_values(values, width):
    return [[(v >> (width - 1 - x)) & 1 for x in range(width)] for v in values]


def place_in_16(cells, width, left, keep):
    """A 12-row pattern set into rows 2-13 of a 16-row one: its first `keep` cells from column `left`."""
    out = [[0] * width for _ in range(16)]
    for y, row in enumerate(cells):
        out[y + 2][left:left + keep] = row[:keep]
    return out


def place_ank(glyph, height, width):
    """The ANK glyph in its cell, by its BBX and the start-row rule of the reader."""
    bw, bh, bx, by = glyph.bbx
    cells = [[0] * width for _ in range(height)]
    y = height - bh - by - 1
    if y < 0:
        y = 0
    elif y + bh >= height:
        y = height - bh
    for row in glyph.cells():
        for x, bit in enumerate(row):
            if not 0 <= bx + x < width or not 0 <= y < height:
                if bit:
                    raise SystemExit("sample ANK glyph %d has ink outside its cell" % glyph.encoding)
                continue
            cells[y][bx + x] = bit
        y += 1
    return cells


def read_table(path):
    table = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 2 and fields[0].startswith("0x") and fields[1].startswith("0x"):
                table[int(fields[0], 16)] = int(fields[1], 16)
    return table


def expected_records(font_type, sample, config):
    """(code point, pattern, SWIDTH, where it comes from) for every record, in output order."""
    row = FONT_TYPES[font_type]
    ank_height, ank_width, ank_key, kanji_font, kanji_size = (row.ank_height, row.ank_width, row.ank_key,
                                                              row.kanji_font, row.kanji_size)
    wide = ank_key == "bdfFont8x12"
    mapping = card_layout.full_width_ank_map() if wide else {a: a for a in range(0x20, 0x7F)}
    k12 = kanji_size != row.pixel_size
    out = []
    ank = read_bdf(os.path.join(sample, config["data"][ank_key]))
    for g in ank.glyphs:
        if g.encoding in mapping:
            cells = place_ank(g, ank_height, ank_width)
            if k12:
                cells = place_in_16(cells, 8, 0, 7)
            out.append((mapping[g.encoding], cells, row.ank_swidth, "ANK ENCODING %d" % g.encoding))
    table = read_table(os.path.join(sample, config["data"]["cp932Table"]))
    kanji = kit.cell_glyphs(parse_bdf(kit.pcf_font(kanji_font)), kanji_size, kanji_size)
    for jis in card_layout.image_jis_codes():
        cells = kanji[jis]
        if k12:
            cells = place_in_16(cells, 16, 2, 11)
        out.append((table.get(card_layout.jis_to_sjis(jis), 0), cells, 1024, "JIS 0x%04X" % jis))
    extra = rows_from_values(EXTRA16, 16) if kanji_size == 16 else rows_from_values(EXTRA12, 12)
    if k12:
        extra = place_in_16(extra, 16, 2, 11)
    out.append((table.get(card_layout.jis_to_sjis(card_layout.EXTRA_JIS), 0), extra, 1024, "extra glyph"))
    return out


def picture(cells):
    return ["".join("#" if c else "." for c in row) for row in cells]


def side_by_side(expected, got):
    left, right = picture(expected), picture(got)
    width = max((len(r) for r in left), default=0)
    lines = ["  %-*s   %s" % (width, "expected", "dotkiln")]
    for i in range(max(len(left), len(right))):
        lines.append("  %-*s   %s" % (width, left[i] if i < len(left) else "", right[i] if i < len(right) else ""))
    return "\n".join(lines)


def read_tile(path):
    with open(path, encoding="ascii") as f:
        lines = f.read().split("\n")
    if lines[0] != "P1" or lines[-1] != "":
        return None
    w, h = (int(v) for v in lines[1].split())
    pixels = lines[2:-1]
    if len(pixels) != h or any(len(p) != w for p in pixels):
        return None
    return pixels


def tile_of(cells):
    return [line for row in cells for line in ["".join(str(c) * 4 for c in row)] * 4]


def main(argv):
    if len(argv) == 4 and argv[1] == "--in-sample":
        dotkiln, sample, font_type = os.path.abspath(argv[2]), os.path.abspath(argv[3]), kit.DEFAULT_FONT_TYPE
        work, config, run = run_in_sample(dotkiln, sample)
    elif len(argv) == 5 and argv[4] in FONT_TYPES:
        dotkiln, sample, work, font_type = os.path.abspath(argv[1]), os.path.abspath(argv[2]), argv[3], argv[4]
        # Inputs from the sample, outputs in a directory of this check's own.
        work, config, run = run_on_sample(dotkiln, sample,
                                          os.path.abspath(os.path.join(work, "roundtrip" + font_type)), font_type)
    else:
        raise SystemExit(__doc__)
    if run.returncode != 0:
        print("dotkiln ended with exit status %d\n%s%s" % (run.returncode, run.stdout, run.stderr))
        return 1
    # A real card's first kanji record is blank: no warning, nothing on standard error.
    if run.stderr:
        print("dotkiln wrote to standard error:\n%s" % run.stderr)
        return 1

    expected = expected_records(font_type, sample, config)
    with open(config["data"]["bdfHeader%d" % FONT_TYPES[font_type].pixel_size], "rb") as f:
        header = f.read()
    output = read_bdf(os.path.join(work, config["outputBdf"]))
    problems = []
    if output.header != header:
        problems.append("the BDF output does not begin with the header file's bytes")
    if output.tail != b"ENDFONT\n":
        problems.append("the BDF output ends with %r, not ENDFONT and a line feed" % output.tail[-40:])
    chars = int(output.properties.get("CHARS", "-1"))
    if chars != len(output.glyphs):
        problems.append("the header says CHARS %d, the output holds %d records" % (chars, len(output.glyphs)))
    if len(output.glyphs) != len(expected):
        problems.append("%d records written, %d expected" % (len(output.glyphs), len(expected)))

    mismatches = 0
    checked = {"ANK": 0, "JIS": 0, "extra": 0}
    for index, (want, got) in enumerate(zip(expected, output.glyphs)):
        code, cells, swidth, origin = want
        height, width = len(cells), len(cells[0])
        got_cells = got.cells()
        faults = []
        if got.encoding != code or got.name != "%04x" % code:
            faults.append("STARTCHAR %s ENCODING %d" % (got.name, got.encoding))
        if got.bbx != (width, height, 0, -2) or got.dwidth != width or got.swidth != swidth:
            faults.append("SWIDTH %d DWIDTH %d BBX %r, expected SWIDTH %d DWIDTH %d BBX %r"
                          % (got.swidth, got.dwidth, got.bbx, swidth, width, (width, height, 0, -2)))
        if got_cells != cells:
            faults.append("bitmap differs")
        tile_path = os.path.join(work, config["pbmDir"], "u%04x.pbm" % code)
        tile = read_tile(tile_path) if os.path.exists(tile_path) else None
        if tile != tile_of(cells):
            faults.append("tile %s missing or wrong" % os.path.basename(tile_path))
        checked[origin.split()[0]] += 1
        if faults:
            mismatches += 1
            if mismatches <= MAX_REPORTED:
                problems.append("record %d, U+%04X (%s): %s\n%s" % (index + 1, code, origin, "; ".join(faults),
                                                                   side_by_side(cells, got_cells)))
    if mismatches > MAX_REPORTED:
        problems.append("... %d mismatching records in all" % mismatches)

    total = sum(checked.values())
    print("font type %s: %d glyph records checked (%d ANK, %d image, %d extra) with their tiles, %d mismatching"
          % (font_type, total, checked["ANK"], checked["JIS"], checked["extra"], mismatches))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
