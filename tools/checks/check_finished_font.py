#!/usr/bin/python3
"""Checks a finished TrueType font.

    /usr/bin/python3 tools/checks/check_finished_font.py check TTF BDF SCRIPT
    /usr/bin/python3 tools/checks/check_finished_font.py run DOTKILN SAMPLE_DIR WORK_DIR FONT_TYPE
    /usr/bin/python3 tools/checks/check_finished_font.py run-woff2 DOTKILN SAMPLE_DIR WORK_DIR FONT_TYPE
    /usr/bin/python3 tools/checks/check_finished_font.py expect TTF REPORT PIXELS CODE:ADVANCE...

`check` looks at a font already built against the BDF font it was built
from; `run` first builds one from the sample with `dotkiln -batch` in
WORK_DIR/finished<FONT_TYPE>. The font must have every code point of the BDF
font in its cmap, OS/2 xAvgCharWidth 1024, the names of the FontForge
script's SetFontNames line, each glyph's SWIDTH as its advance, and each
glyph, drawn by FreeType at the font's pixel size from the outlines alone (no
embedded bitmap, no hinting), the same pixels as its BDF bitmap. Then the
clients: the OpenType Sanitizer (ots-sanitize) must accept the font; HarfBuzz
(hb-shape) must shape a Latin and Japanese text to the cmap's glyphs with the
BDF advances, none of them .notdef; fontconfig (fc-query) must read the
script's family name, and the spacing the BDF advances give (dual for
half-width ANK beside full-width kanji, proportional when the ANK glyphs are
narrower or wider than half).

`run-woff2` does what `run` does with "batch"."woff2" set, and then checks
the WOFF2 font: the OpenType Sanitizer must accept it, and fontTools must
decode it to the tables of the TrueType font.

`expect` checks a font for the given code points (hexadecimal) and advances:
in the cmap, with an outline inside the line metrics, the advance, a bitmap in
the strike of PIXELS, and xAvgCharWidth 1024. It writes what is wrong to
REPORT (nothing when all is well) and exits with 1 when anything is.
"""

import os
import re
import sys
import time

import freetype

from dotkiln_checks import font_clients, web_font
from dotkiln_ship.bdf_font import read_bdf
from dotkiln_checks.finished_font import common_problems, load_font, render_mono
from dotkiln_checks.sample_run import run_on_sample

MAX_REPORTED = 5
# Half- and full-width characters every card and ANK font has.
SHAPED_TEXT = "Aa1 あア漢字"


def script_names(script_path):
    with open(script_path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r'SetFontNames\("(.*)", "(.*)", "(.*)", "Regular"', line)
            if m:
                return {6: m.group(1), 1: m.group(2), 4: m.group(3)}
    raise SystemExit("%s has no SetFontNames line" % script_path)


def picture(width, height, ink):
    """The cell, grown to take in any ink outside it, as # and . rows."""
    lines = []
    for y in range(min([0] + [p[0] for p in ink]), max([height - 1] + [p[0] for p in ink]) + 1):
        lines.append("".join("#" if (y, x) in ink else "." for x in range(width)))
    return lines


def check(ttf_path, bdf_path, script_path):
    bdf = read_bdf(bdf_path)
    pixels = int(bdf.properties["PIXEL_SIZE"])
    finished = load_font(ttf_path)
    font = finished.font
    problems, present = common_problems(finished, [(glyph.encoding, glyph.swidth) for glyph in bdf.glyphs])
    for name_id, want in script_names(script_path).items():
        got = font["name"].getDebugName(name_id)
        if got != want:
            problems.append("name %d is %r, the script sets %r" % (name_id, got, want))

    face = freetype.Face(ttf_path)
    face.set_pixel_sizes(0, pixels)
    present = set(present)
    exact = 0
    mismatches = []
    for glyph in bdf.glyphs:
        code = glyph.encoding
        if code not in present:
            continue
        cells = glyph.cells()
        want = {(y, x) for y, row in enumerate(cells) for x, bit in enumerate(row) if bit}
        got = render_mono(face, code, pixels - 2)  # the BDF cell's baseline is 2 rows up
        if got == want:
            exact += 1
            continue
        width = max([len(cells[0])] + [p[1] + 1 for p in got])
        rows = zip(picture(width, len(cells), want), picture(width, len(cells), got))
        mismatches.append("U+%04X differs (BDF left, outline right):\n%s"
                          % (code, "\n".join("  %s   %s" % pair for pair in rows)))
    print("%s: %d of %d glyphs pixel-exact at %d px, xAvgCharWidth %d"
          % (os.path.basename(ttf_path), exact, len(bdf.glyphs), pixels, font["OS/2"].xAvgCharWidth))
    problems = problems[:MAX_REPORTED] + mismatches[:MAX_REPORTED]
    failing = len(bdf.glyphs) - exact
    if failing > MAX_REPORTED:
        problems.append("... %d glyphs failing in all" % failing)
    problems += client_problems(ttf_path, finished, bdf, script_names(script_path)[1])
    for p in problems:
        print(p)
    return 1 if problems else 0


def client_problems(ttf_path, finished, bdf, family):
    advances = {glyph.encoding: glyph.swidth for glyph in bdf.glyphs}
    problems = ["the BDF font has no glyph for %r (U+%04X) of the shaped text" % (c, ord(c))
                for c in SHAPED_TEXT if ord(c) not in advances]
    expected = [(finished.glyph_id(ord(c)), advances.get(ord(c), 0)) for c in SHAPED_TEXT]
    spacing = font_clients.spacing_of(advances.values())
    for summary, found in (font_clients.sanitizer(ttf_path),
                           font_clients.shaping(ttf_path, SHAPED_TEXT, expected),
                           font_clients.fontconfig(ttf_path, family, spacing)):
        print(summary)
        problems += found
    return problems


def expect_problems(ttf_path, pixels, expected):
    finished = load_font(ttf_path)
    font = finished.font
    problems, present = common_problems(finished, expected)
    ascent, descent = font["hhea"].ascent, font["hhea"].descent
    glyf = font["glyf"]
    strike_glyphs = None
    if "EBLC" in font and "EBDT" in font:
        for index, strike in enumerate(font["EBLC"].strikes):
            if strike.bitmapSizeTable.ppemY == pixels:
                strike_glyphs = font["EBDT"].strikeData[index]
    if strike_glyphs is None:
        problems.append("no embedded bitmap strike of %d pixels" % pixels)
    for code, _ in expected:
        name = finished.cmap.get(code)
        if name is None:
            continue
        glyph = glyf[name]
        if glyph.numberOfContours <= 0:
            problems.append("U+%04X (%s) has no outline" % (code, name))
        else:
            glyph.recalcBounds(glyf)
            if glyph.yMin < descent or glyph.yMax > ascent:
                problems.append("U+%04X outline spans %d..%d, outside %d..%d"
                                % (code, glyph.yMin, glyph.yMax, descent, ascent))
        if strike_glyphs is not None and name not in strike_glyphs:
            problems.append("U+%04X (%s) has no bitmap in the strike" % (code, name))
    return problems


def expect(ttf_path, report_path, pixels, pairs):
    expected = [(int(code, 16), int(advance)) for code, advance in (pair.split(":") for pair in pairs)]
    try:
        problems = expect_problems(ttf_path, int(pixels), expected)
    except Exception as error:  # a font fontTools cannot read is a finding too
        problems = ["cannot read %s: %r" % (ttf_path, error)]
    with open(report_path, "w", encoding="utf-8") as report:
        report.write("".join(line + "\n" for line in problems))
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


def run_woff2(dotkiln, sample, work, font_type):
    woff2_name = "pcengine%s.woff2" % font_type
    work, config, result = run_on_sample(dotkiln, sample, os.path.abspath(os.path.join(work, "woff2" + font_type)),
                                         font_type, batch=True, batch_settings={"woff2": woff2_name})
    generated = re.findall(r"^generated (.*)$", result.stdout, re.M)
    if result.returncode != 0 or len(generated) != 2 or generated[1] != woff2_name:
        print(result.stdout + result.stderr)
        return 1
    status = check(os.path.join(work, generated[0]), os.path.join(work, config["outputBdf"]),
                   os.path.join(work, config["fontForgeScript"]))
    problems = web_font.woff2_problems(os.path.join(work, generated[0]), os.path.join(work, woff2_name))
    for problem in problems:
        print(problem)
    return 1 if problems or status else 0


def main(argv):
    if len(argv) == 5 and argv[1] == "check":
        return check(*argv[2:])
    if len(argv) == 6 and argv[1] == "run":
        return run(os.path.abspath(argv[2]), os.path.abspath(argv[3]), argv[4], argv[5])
    if len(argv) == 6 and argv[1] == "run-woff2":
        return run_woff2(os.path.abspath(argv[2]), os.path.abspath(argv[3]), argv[4], argv[5])
    if len(argv) >= 5 and argv[1] == "expect":
        return expect(argv[2], argv[3], argv[4], argv[5:])
    raise SystemExit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
