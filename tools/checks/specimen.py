#!/usr/bin/python3
"""Draws a specimen picture of a BDF or TrueType font, and a specimen page of
a TrueType font.

    /usr/bin/python3 tools/checks/specimen.py [options] FONT OUT.png
    /usr/bin/python3 tools/checks/specimen.py [options] --page PAGE.html FONT [OUT.png]

Every glyph at the font's pixel size (a BDF font: its bitmaps; a TrueType
font: its outlines drawn by FreeType in monochrome at the size of its
embedded bitmap strike, or that strike itself with --embedded), enlarged
without smoothing, on a grid in code order: the single-byte characters
labelled with their code points, then the kanji set in JIS order labelled
with their row-cell (16-01 is U+4E9C), then the rest.

--page writes an HTML page that any browser opens from disk: the glyphs as
the browser draws them from the font itself (embedded: the --woff2 file, else
a WOFF2 made with fontTools, else the TrueType font) at the font's pixel size
and at 2 and 4 times it, labelled the same way, under a line of text to edit.
"""

import argparse
import os
import sys

from dotkiln_checks import specimen, specimen_page


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("font", help="a BDF or TrueType font")
    parser.add_argument("out", nargs="?", help="the PNG picture to write")
    parser.add_argument("--scale", type=int, default=3, help="how many times to enlarge (default 3)")
    parser.add_argument("--columns", type=int, default=32, help="glyphs per row (default 32)")
    parser.add_argument("--pixels", type=int, help="TrueType: the pixel size (default: its bitmap strike's)")
    parser.add_argument("--embedded", action="store_true", help="TrueType: draw the embedded bitmaps")
    parser.add_argument("--text", help="only the glyphs of these characters, in this order")
    parser.add_argument("--page", metavar="PAGE.html", help="TrueType: also write the specimen page")
    parser.add_argument("--woff2", metavar="FONT.woff2", help="the WOFF2 of FONT for the page to embed")
    args = parser.parse_args(argv[1:])
    if args.scale < 1 or args.columns < 1:
        parser.error("--scale and --columns must be at least 1")
    if args.out is None and args.page is None:
        parser.error("give the picture to write (OUT.png), the page (--page), or both")
    if args.woff2 and not args.page:
        parser.error("--woff2 is for the page: give --page too")
    if args.page and specimen.is_bdf(args.font):
        raise SystemExit("%s is a BDF font: the page needs the TrueType font, which a browser can load" % args.font)

    font = specimen.read_font(args.font, args.pixels, args.embedded)
    if args.text is not None:
        specimen.select(font, args.text, args.font)
    else:
        font.glyphs.sort(key=specimen.chart_order)
    if not font.glyphs:
        raise SystemExit("%s has no glyphs to draw" % args.font)
    if args.page:
        data = specimen_page.embedded_font(args.font, args.woff2)
        embedded = specimen_page.write_page(font, os.path.basename(args.font), data, args.page)
        print("%s: %d glyphs of %s, drawn by the browser from the %s font embedded (%d KiB)"
              % (args.page, len(font.glyphs), args.font, embedded, (len(data) + 1023) // 1024))
    if args.out:
        picture = specimen.draw(font, args.scale, args.columns)
        try:
            picture.save(args.out, "PNG", optimize=True)
        except OSError as error:
            raise SystemExit("write %s: %s" % (args.out, error.strerror or error))
        print("%s: %d glyphs of %s, %d by %d pixels" % (args.out, len(font.glyphs), args.font, *picture.size))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
