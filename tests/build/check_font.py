"""Checks a finished TrueType font for the end-to-end batch build test.

Usage: check_font.py FONT REPORT PIXELS CODE:ADVANCE...
Writes what is wrong to REPORT (nothing when all is well) and exits with 1
when anything is.
"""
import sys

from fontTools.ttLib import TTFont


def problems(font_path, pixels, expected):
    font = TTFont(font_path)
    found = []
    width = font["OS/2"].xAvgCharWidth
    if width != 1024:
        found.append(f"OS/2 xAvgCharWidth is {width}, not 1024")
    ascent, descent = font["hhea"].ascent, font["hhea"].descent
    cmap = font.getBestCmap()
    glyf = font["glyf"]
    strike_glyphs = None
    if "EBLC" in font and "EBDT" in font:
        for index, strike in enumerate(font["EBLC"].strikes):
            if strike.bitmapSizeTable.ppemY == pixels:
                strike_glyphs = font["EBDT"].strikeData[index]
    if strike_glyphs is None:
        found.append(f"no embedded bitmap strike of {pixels} pixels")
    for code, advance in expected:
        name = cmap.get(code)
        if name is None:
            found.append(f"U+{code:04X} is not in the cmap")
            continue
        glyph = glyf[name]
        if glyph.numberOfContours <= 0:
            found.append(f"U+{code:04X} ({name}) has no outline")
        else:
            glyph.recalcBounds(glyf)
            if glyph.yMin < descent or glyph.yMax > ascent:
                found.append(f"U+{code:04X} outline spans {glyph.yMin}..{glyph.yMax}, outside {descent}..{ascent}")
        if font["hmtx"][name][0] != advance:
            found.append(f"U+{code:04X} advances {font['hmtx'][name][0]}, not {advance}")
        if strike_glyphs is not None and name not in strike_glyphs:
            found.append(f"U+{code:04X} ({name}) has no bitmap in the strike")
    return found


def main():
    font_path, report_path, pixels = sys.argv[1:4]
    expected = [tuple(int(part, 16 if i == 0 else 10) for i, part in enumerate(arg.split(":"))) for arg in sys.argv[4:]]
    try:
        found = problems(font_path, int(pixels), expected)
    except Exception as error:  # a font fontTools cannot read is a finding too
        found = [f"cannot read {font_path}: {error!r}"]
    with open(report_path, "w", encoding="utf-8") as report:
        report.write("".join(line + "\n" for line in found))
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
