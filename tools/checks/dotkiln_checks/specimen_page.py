"""A specimen page of a finished font: one self-contained HTML file that shows
every glyph through the font itself (embedded by @font-face as a data: URL,
so the page opens from disk with no network), in grids at the font's own
pixel size and at 2 and 4 times it, labelled as the specimen picture is, under
a line of text the reader can edit.

Everything is placed at absolute pixel positions, so a check can tell where
the browser must have drawn each glyph; the page carries those places for the
native-size grid as JSON (PAGE_LAYOUT_ID)."""

import base64
import html
import json
import os
import tempfile
import unicodedata

from . import specimen, web_font

SCALES = (1, 2, 4)
PADDING = 4
LABEL_WIDTH = 44  # room for "U+FF21" in the 10 px label font
LABEL_HEIGHT = 14
HEADING_HEIGHT = 28
PAGE_WIDTH = 1280  # the grids take as many columns as fit
PAGE_LAYOUT_ID = "native-grid"
FONT_FAMILY = "dotkiln specimen"
SAMPLE_TEXT = "PC Engine 123ＰＣエンジン、漢字フォント亜唖娃阿哀愛"
FORMATS = {"woff2": ("font/woff2", "woff2"), "ttf": ("font/ttf", "truetype")}


def drawable(code):
    """Whether a glyph's character can stand in an HTML page as itself (a
    glyph without one has code -1)."""
    return code >= 0x20 and unicodedata.category(chr(code)) not in ("Cc", "Cs", "Cn")


def grid(glyphs, scale, pixels, height, ascent, top):
    """Cells of one grid, (glyph, left, baseline) each, and the grid's height."""
    width = max([glyph.width for glyph in glyphs] + [1])
    pitch_x = max(width * scale, LABEL_WIDTH) + 2 * PADDING
    pitch_y = height * scale + LABEL_HEIGHT + 3 * PADDING
    columns = max(1, (PAGE_WIDTH - PADDING) // pitch_x)
    cells = [(glyph, PADDING + (index % columns) * pitch_x + PADDING,
              top + (index // columns) * pitch_y + PADDING + ascent * scale)
             for index, glyph in enumerate(glyphs)]
    rows = (len(glyphs) + columns - 1) // columns
    return cells, rows * pitch_y + PADDING


def embedded_font(ttf_path, woff2_path=None):
    """The font file the page embeds: the WOFF2 given, else one made now
    when fontTools can write WOFF2, else the TrueType font itself."""
    if woff2_path:
        try:
            with open(woff2_path, "rb") as f:
                data = f.read()
        except OSError as error:
            raise SystemExit("open %s: %s" % (woff2_path, error.strerror))
        if data[:4] != b"wOF2":
            raise SystemExit("%s is not a WOFF2 font (it does not begin with wOF2)" % woff2_path)
        return data
    if web_font.can_write_woff2():
        with tempfile.TemporaryDirectory() as folder:
            made = os.path.join(folder, "font.woff2")
            web_font.write_woff2(ttf_path, made)
            with open(made, "rb") as f:
                return f.read()
    with open(ttf_path, "rb") as f:
        return f.read()


def write_page(font, name, data, page_path):
    """Writes the page for `font` (a specimen.Specimen of the TrueType font
    called `name`, in the order to show) embedding the font file `data`
    (that font, or its WOFF2). Returns the format embedded."""
    kind = "woff2" if data[:4] == b"wOF2" else "ttf"
    mime, css_format = FORMATS[kind]
    glyphs = [glyph for glyph in font.glyphs if drawable(glyph.code)]
    pixels, height, ascent = font.pixels, font.height, font.ascent

    parts, layout = [], []
    top = HEADING_HEIGHT * 2 + 2 * height + 4 * PADDING  # title, the editable line and its note
    for scale in SCALES:
        parts.append('<h2 style="top:%dpx">At %d px (%s)</h2>'
                     % (top, pixels * scale, "the font's own size" if scale == 1 else "%d times" % scale))
        top += HEADING_HEIGHT
        cells, grid_height = grid(glyphs, scale, pixels, height, ascent, top)
        size = pixels * scale
        for glyph, left, baseline in cells:
            text = html.escape(chr(glyph.code))
            parts.append('<div class="g" style="left:%dpx;top:%dpx;width:%dpx;height:%dpx;font-size:%dpx;'
                         'line-height:%dpx">%s</div><div class="l" style="left:%dpx;top:%dpx">%s</div>'
                         % (left, baseline - ascent * scale, glyph.width * scale, height * scale, size,
                            height * scale, text, left, baseline + (height - ascent) * scale + PADDING,
                            specimen.label(glyph.code)))
            if scale == 1:
                layout.append([glyph.code, left, baseline, glyph.width])
        top += grid_height

    left_out = len(font.glyphs) - len(glyphs)
    title = "%s: %d glyphs at %d px, drawn by the browser from %s" % (
        html.escape(name), len(glyphs), pixels, "its WOFF2" if kind == "woff2" else "the TrueType font")
    if left_out:
        title += " (%d without a character a page can hold left out)" % left_out
    page = PAGE_TEMPLATE % {
        "title": html.escape(name),
        "heading": title,
        "family": FONT_FAMILY, "mime": mime, "format": css_format,
        "data": base64.b64encode(data).decode("ascii"),
        "text_top": HEADING_HEIGHT, "text_size": 2 * pixels, "text_height": 2 * height,
        "note_top": HEADING_HEIGHT + 2 * height + 2 * PADDING, "height": top,
        "sample": html.escape(SAMPLE_TEXT),
        "layout_id": PAGE_LAYOUT_ID,
        "layout": json.dumps({"pixels": pixels, "height": height, "ascent": ascent, "glyphs": layout},
                             separators=(",", ":")),
        "cells": "\n".join(parts),
    }
    try:
        with open(page_path, "w", encoding="utf-8") as f:
            f.write(page)
    except OSError as error:
        raise SystemExit("write %s: %s" % (page_path, error.strerror or error))
    return "WOFF2" if kind == "woff2" else "TrueType"


def read_layout(page_path):
    """The native-size grid a page declares: {"pixels", "height", "ascent",
    "glyphs": [[code point, left, baseline, advance], ...]}."""
    try:
        with open(page_path, encoding="utf-8") as f:
            page = f.read()
    except (OSError, UnicodeDecodeError) as error:
        raise SystemExit("read %s: %s" % (page_path, getattr(error, "strerror", None) or error))
    start_tag = '<script type="application/json" id="%s">' % PAGE_LAYOUT_ID
    start = page.find(start_tag)
    end = page.find("</script>", start)
    if start < 0 or end < 0:
        raise SystemExit("%s is not a specimen page: it declares no %s" % (page_path, PAGE_LAYOUT_ID))
    return json.loads(page[start + len(start_tag):end])


# Pixel sizes are fixed and nothing flows: the grids stay where the layout
# says. The glyphs are black on a grey cell of their advance, as in the picture.
# Font smoothing off shows the dots where a browser lets a page ask for that
# (macOS); elsewhere the outlines, whose edges fall on pixel edges at whole
# multiples of the size, come out crisp anyway.
PAGE_TEMPLATE = """<!DOCTYPE html>
<html lang="ja">
<head>
<meta charset="utf-8">
<title>%(title)s</title>
<style>
@font-face {
  font-family: "%(family)s";
  src: url(data:%(mime)s;base64,%(data)s) format("%(format)s");
  font-display: block;
}
html, body { margin: 0; padding: 0; background: #fff; color: #000; }
body { position: relative; height: %(height)dpx; font: 13px/20px sans-serif; }
h1, h2 { position: absolute; left: 4px; margin: 0; font-size: 14px; line-height: 28px; font-weight: bold;
         white-space: nowrap; }
h1 { top: 0; }
.t { position: absolute; left: 8px; right: 8px; top: %(text_top)dpx; height: %(text_height)dpx; overflow: hidden;
     white-space: pre; font-family: "%(family)s"; font-size: %(text_size)dpx; line-height: %(text_height)dpx;
     outline: 1px dotted #999; }
.n { position: absolute; left: 8px; top: %(note_top)dpx; color: #606060; }
.g, .l { position: absolute; }
.g { background: #e0e0e0; color: #000; white-space: pre; font-family: "%(family)s";
     font-kerning: none; font-variant-ligatures: none; font-synthesis: none;
     -webkit-font-smoothing: none; }
.l { font: 10px/14px monospace; color: #606060; white-space: nowrap; }
</style>
</head>
<body>
<h1>%(heading)s</h1>
<div class="t" contenteditable="true" spellcheck="false">%(sample)s</div>
<div class="n">Click the line above and type to try the font; every glyph follows, labelled with its JIS
row-cell or code point.</div>
<script type="application/json" id="%(layout_id)s">%(layout)s</script>
%(cells)s
</body>
</html>
"""
