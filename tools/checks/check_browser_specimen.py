#!/usr/bin/python3
"""Checks a specimen page in a real browser against the BDF font.

    /usr/bin/python3 tools/checks/check_browser_specimen.py check PAGE BDF WORK_DIR
    /usr/bin/python3 tools/checks/check_browser_specimen.py run TTF BDF WORK_DIR
    /usr/bin/python3 tools/checks/check_browser_specimen.py planted TTF BDF WORK_DIR

`check` loads PAGE (written by tools/checks/specimen.py --page) in Debian's Chromium
in headless mode, takes a screenshot of its grid at the font's own pixel
size, and compares every glyph there with the BDF bitmap: a pixel is ink
where the browser drew it at least half dark. It names each glyph that
differs with the count of differing pixels, and passes only when none do.

`run` first makes a WOFF2 of TTF with fontTools, which the OpenType Sanitizer
(the gate browsers put web fonts through) must accept and which must decode
back to TTF's tables, then writes the page with it in WORK_DIR (emptied
first) and checks it.

`planted` does the same for a copy of TTF whose every glyph (outline and
bitmap) lies one pixel lower: the check must find every glyph with ink.

Chromium gets browser.TIMEOUT seconds; a browser that cannot start or does
not finish is an error naming it.
"""

import os
import shutil
import sys
import time

import numpy
from fontTools.ttLib import TTFont
from PIL import Image

from dotkiln_checks import browser, specimen, specimen_page, web_font

MAX_REPORTED = 10
MAX_DRAWN = 3
MARGIN = 2  # pixels around each cell in which ink counts too
INK_BELOW = 128  # a pixel drawn at least half dark


def name(code):
    """The code point, and the JIS row-cell the specimens label it with where it has one."""
    label = specimen.label(code)
    return "U+%04X" % code if label.startswith("U+") else "U+%04X (%s)" % (code, label)


def ink_rows(ink, want, top, bottom, left, right):
    """The cell as # and . rows, expected (want) beside what the browser drew."""
    lines = []
    for row in range(top, bottom):
        lines.append("  %s   %s" % ("".join("#" if (row, col) in want else "." for col in range(left, right)),
                                    "".join("#" if (row, col) in ink else "." for col in range(left, right))))
    return "\n".join(lines)


def drawn_ink(dark, baseline, left, ascent, descent, advance, want):
    """The ink the browser drew around one cell, as (row from the baseline,
    column from the origin), from the same box the expected ink is looked for in."""
    rows = [r for r, _ in want] + [-ascent, descent - 1]
    cols = [c for _, c in want] + [0, advance - 1]
    top, bottom = min(rows) - MARGIN, max(rows) + 1 + MARGIN
    first, last = min(cols) - MARGIN, max(cols) + 1 + MARGIN
    box = dark[baseline + top:baseline + bottom, left + first:left + last]
    return {(int(r) + top, int(c) + first) for r, c in zip(*numpy.nonzero(box))}, (top, bottom, first, last)


def best_shift(cells):
    """The one-or-two-pixel move of the BDF bitmaps that makes most differing
    glyphs match, with that count: (dx, dy, count) or None."""
    best = None
    for dy in range(-MARGIN, MARGIN + 1):
        for dx in range(-MARGIN, MARGIN + 1):
            if dx == dy == 0:
                continue
            count = sum(1 for want, got in cells if {(r + dy, c + dx) for r, c in want} == got)
            if count and (best is None or count > best[2]):
                best = (dx, dy, count)
    return best


def compare(layout, picture, bdf_path, where):
    """Compares the grid a page declares (layout, as read_layout gives it)
    with the BDF font, in `picture` (a greyscale PIL image whose pixel (0, 0)
    is the layout's origin). Prints the report, naming `where` the grid was
    drawn; returns the glyphs that differ as (code point, differing pixels)
    and the other problems."""
    bdf = specimen.from_bdf(bdf_path)
    ascent, descent = layout["ascent"], layout["height"] - layout["ascent"]
    want_by_code = {glyph.code: {(r - bdf.ascent, c) for r, c in glyph.ink} for glyph in bdf.glyphs}
    cells = layout["glyphs"]
    problems = []
    for codes, text in ((sorted(set(want_by_code) - {cell[0] for cell in cells}), "of %s are not on the page"),
                        (sorted({cell[0] for cell in cells} - set(want_by_code)), "are on the page but not in %s")):
        if codes:
            problems.append("%d glyphs %s, U+%04X first" % (len(codes), text % bdf_path, codes[0]))
    dark = numpy.asarray(picture) < INK_BELOW

    differing, drawn, failed_cells = [], [], []
    for code, left, baseline, advance in cells:
        want = want_by_code.get(code)
        if want is None:
            continue
        got, box = drawn_ink(dark, baseline, left, ascent, descent, advance, want)
        if got == want:
            continue
        count = len(got ^ want)
        differing.append((code, count))
        failed_cells.append((want, got))
        if len(drawn) < MAX_DRAWN:
            drawn.append("%s, BDF left, browser right:\n%s" % (name(code), ink_rows(got, want, *box)))
    print("%s: %d of %d glyphs as the BDF font at %d px"
          % (where, len(cells) - len(differing), len(cells), layout["pixels"]))
    for code, count in differing[:MAX_REPORTED]:
        print("%s: %d pixels differ" % (name(code), count))
    if len(differing) > MAX_REPORTED:
        print("... %d glyphs differ in all" % len(differing))
    for picture_text in drawn:
        print(picture_text)
    if differing:
        shift = best_shift(failed_cells)
        if shift:
            print("%d of the %d differing glyphs match when the BDF bitmaps move %d right and %d down"
                  % (shift[2], len(differing), shift[0], shift[1]))
    for p in problems:
        print(p)
    return differing, problems


def grid_size(layout):
    """The width and height of a picture that holds the whole grid."""
    cells, descent = layout["glyphs"], layout["height"] - layout["ascent"]
    return (max(left + advance for _, left, _, advance in cells) + 4 * specimen_page.PADDING,
            max(baseline for _, _, baseline, _ in cells) + descent + 4 * specimen_page.PADDING)


def check(page_path, bdf_path, work):
    """Prints the report; returns the glyphs that differ as (code point,
    differing pixels) and the other problems, or None when there is no
    screenshot to compare."""
    layout = specimen_page.read_layout(page_path)
    os.makedirs(work, exist_ok=True)
    shot = os.path.join(work, "screenshot.png")
    width, height = grid_size(layout)
    started = time.monotonic()
    profile = os.path.join(work, "profile")
    try:
        browser.screenshot(page_path, shot, width, height, profile)
    except browser.BrowserError as error:
        print(error)
        return None
    finally:
        shutil.rmtree(profile, ignore_errors=True)  # a new one each time
    seconds = time.monotonic() - started
    picture = Image.open(shot).convert("L")
    if picture.size != (width, height):
        print("the screenshot %s is %d by %d pixels, not the %d by %d asked for" % (shot, *picture.size, width, height))
        return None
    where = "%s in %s (screenshot %d by %d, %.1f s)" % (os.path.basename(page_path), browser.version(), width,
                                                         height, seconds)
    differing, problems = compare(layout, picture, bdf_path, where)
    if differing:
        print("the screenshot is %s" % shot)
    return differing, problems


def fresh(work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    return work


def write_page(ttf_path, woff2_path, page_path):
    font = specimen.read_font(ttf_path)
    font.glyphs.sort(key=specimen.chart_order)
    specimen_page.write_page(font, os.path.basename(ttf_path), specimen_page.embedded_font(ttf_path, woff2_path),
                             page_path)


def run(ttf_path, bdf_path, work):
    work = fresh(work)
    woff2_path = os.path.join(work, os.path.splitext(os.path.basename(ttf_path))[0] + ".woff2")
    web_font.write_woff2(ttf_path, woff2_path)
    problems = web_font.woff2_problems(ttf_path, woff2_path)
    page_path = os.path.join(work, "specimen.html")
    write_page(ttf_path, woff2_path, page_path)
    result = check(page_path, bdf_path, work)
    for p in problems:
        print(p)
    return 1 if problems or result is None or any(result) else 0


def lower(metrics):
    """Moves a bitmap one pixel down: its top one pixel nearer the baseline."""
    if metrics is None:
        return
    if hasattr(metrics, "BearingY"):  # small metrics
        metrics.BearingY -= 1
    else:
        metrics.horiBearingY -= 1


def shift_down(ttf_path, shifted_path):
    """A copy of the font whose every glyph lies one pixel (of its strike's
    size) lower: the outlines, and the bitmaps of its strikes."""
    font = TTFont(ttf_path)
    pixels = [strike.bitmapSizeTable.ppemY for strike in font["EBLC"].strikes] if "EBLC" in font else []
    if not pixels:
        raise SystemExit("%s has no bitmap strike to take the pixel size from" % ttf_path)
    units = round(font["head"].unitsPerEm / pixels[0])
    glyf = font["glyf"]
    for name in font.getGlyphOrder():
        glyph = glyf[name]
        if glyph.numberOfContours > 0:  # composites follow the glyphs they use
            glyph.coordinates.translate((0, -units))
    if "EBDT" in font:
        for strike in font["EBDT"].strikeData:
            for bitmap in strike.values():
                lower(getattr(bitmap, "metrics", None))  # none where the index holds them
        for strike in font["EBLC"].strikes:
            for index in strike.indexSubTables:
                lower(getattr(index, "metrics", None))
    font.save(shifted_path)


def planted(ttf_path, bdf_path, work):
    work = fresh(work)
    shifted = os.path.join(work, "shifted.ttf")
    shift_down(ttf_path, shifted)
    woff2_path = os.path.join(work, "shifted.woff2")
    web_font.write_woff2(shifted, woff2_path)
    page_path = os.path.join(work, "specimen.html")
    write_page(shifted, woff2_path, page_path)
    print("--- the page of %s, every glyph one pixel lower:" % shifted)
    result = check(page_path, bdf_path, work)
    if result is None:
        return 1
    differing = result[0]
    inked = {glyph.code for glyph in specimen.from_bdf(bdf_path).glyphs if glyph.ink}
    missed = sorted(inked - {code for code, _ in differing})
    print("---")
    if missed:
        print("the check missed %d of the %d shifted glyphs with ink, U+%04X first"
              % (len(missed), len(inked), missed[0]))
        return 1
    print("the check found all %d shifted glyphs with ink" % len(inked))
    return 0


def main(argv):
    if len(argv) == 5 and argv[1] in ("check", "run", "planted"):
        if argv[1] == "check":
            result = check(argv[2], argv[3], argv[4])
            return 1 if result is None or any(result) else 0
        return {"run": run, "planted": planted}[argv[1]](*argv[2:])
    raise SystemExit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
