#!/usr/bin/python3
"""Checks card mode's WOFF2 in vertical text in headless Chromium.

    /usr/bin/python3 tools/checks/check_vertical_browser.py FONTS_FOLDER STEM WORK [PICTURE]

A page embeds STEM.woff2 and sets a column of 、。「」ー（ぁ in
`writing-mode: vertical-rl` at the font's pixel size, one character a cell;
Chromium must draw each as the BDF glyph (STEM.bdf) transformed as Unicode's
Vertical_Orientation asks (dotkiln_checks/vertical_text.py), nothing else.
WORK (emptied first) holds the page and its screenshot; PICTURE, if given,
gets the column drawn four times as large, for the README. Exits with 1 and
says what differs when anything does.
"""

import base64
import os
import shutil
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from dotkiln_checks import browser, vertical_text  # noqa: E402
from check_built_font import expected_from_bdf  # noqa: E402

TEXT = "、。「」ー（ぁ"
MARGIN = 8  # blank pixels around the column


def page(woff2, size, ascent):
    data = base64.b64encode(woff2).decode("ascii")
    return ("<!DOCTYPE html><meta charset='utf-8'><style>"
            "@font-face{font-family:'vertical';src:url(data:font/woff2;base64,%s) format('woff2')}"
            "html,body{margin:0;background:#fff}"
            "div{position:absolute;left:%dpx;top:%dpx;writing-mode:vertical-rl;font:%dpx/%dpx 'vertical';"
            "color:#000;-webkit-font-smoothing:none}"
            "</style><div>%s</div>" % (data, MARGIN, MARGIN, size, size, TEXT))


def main(folder, stem, work, picture=None):
    base = os.path.join(folder, stem)
    settings, glyphs = expected_from_bdf(base + ".bdf", "")
    size, ascent = int(settings["pixel_size"]), int(settings["ascent"])
    forms = vertical_text.expected_forms(settings, glyphs)
    missing = [ch for ch in TEXT if ord(ch) not in forms]
    if missing:
        print("%s: no vertical form expected for %s" % (stem, "".join(missing)))
        return 1
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with open(base + ".woff2", "rb") as f:
        woff2 = f.read()
    page_path, png_path = os.path.join(work, "vertical.html"), os.path.join(work, "vertical.png")
    with open(page_path, "w", encoding="utf-8") as out:
        out.write(page(woff2, size, ascent))
    width, height = size + 2 * MARGIN, size * len(TEXT) + 2 * MARGIN
    try:
        browser.screenshot(page_path, png_path, max(width, 200), max(height, 200), os.path.join(work, "profile"))
    except browser.BrowserError as error:
        print(error)
        return 1
    shot = Image.open(png_path).convert("L")
    want = {(MARGIN + size * index + row, MARGIN + column)
            for index, ch in enumerate(TEXT) for row, column in forms[ord(ch)]}
    got = {(y, x) for y in range(shot.height) for x in range(shot.width) if shot.getpixel((x, y)) < 128}
    grey = sum(1 for y in range(shot.height) for x in range(shot.width) if 0 < shot.getpixel((x, y)) < 255)
    problems = []
    if got != want:
        problems.append("%s: Chromium's vertical column differs from the transformed BDF glyphs: %d pixels "
                        "inked that should not be (first %s), %d missing (first %s)"
                        % (stem, len(got - want), sorted(got - want)[:3], len(want - got), sorted(want - got)[:3]))
    if grey:
        problems.append("%s: %d grey pixels in Chromium's vertical column" % (stem, grey))
    if picture:
        column = shot.crop((0, 0, width, height))
        column.resize((width * 4, height * 4), Image.NEAREST).save(picture)
    for problem in problems:
        print(problem)
    print("%s: %s in vertical-rl, %s" % (stem, TEXT, "as the transformed bitmaps" if not problems else "differs"))
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
