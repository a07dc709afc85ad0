"""A specimen picture of a BDF or TrueType font: every glyph at the font's
pixel size, enlarged without smoothing, on a grid, each labelled with its JIS
row-cell (the double-byte characters of code page 932) or its code point.
Glyphs from the wrong place of an image, or a font type that does not match,
show as noise or as ink outside the grey cells."""

from dataclasses import dataclass

import freetype
from PIL import Image, ImageDraw, ImageFont

from dotkiln_ship import card_layout
from dotkiln_ship.bdf_font import read_bdf
from .finished_font import load_font, render_mono

WHITE, CELL, LABEL, INK = 255, 224, 96, 0
PADDING = 4


@dataclass
class SpecimenGlyph:
    code: int  # -1 for a glyph without a code point
    width: int  # advance in pixels
    ink: set  # (row, column) from the cell's top left


@dataclass
class Specimen:
    title: str
    height: int  # cell height in pixels
    glyphs: list
    pixels: int = 0  # the font's size in pixels
    ascent: int = 0  # pixels above the baseline


def jis_code(code):
    """The JIS X 0208 code of a double-byte code page 932 character, else None."""
    try:
        encoded = chr(code).encode("cp932")
    except (UnicodeEncodeError, ValueError):
        return None
    if len(encoded) != 2:
        return None
    return card_layout.sjis_to_jis(encoded[0] << 8 | encoded[1])


def label(code):
    jis = jis_code(code)
    if jis is not None:
        return "%02d-%02d" % ((jis >> 8) - 0x20, (jis & 0xFF) - 0x20)
    return "U+%04X" % code if code >= 0 else "none"


def chart_order(glyph):
    """Single-byte characters by code point, then the kanji set in JIS order, then the rest."""
    jis = jis_code(glyph.code) if glyph.code >= 0 else None
    if jis is not None:
        return (1, jis)
    try:
        single = len(chr(glyph.code).encode("cp932")) == 1
    except (UnicodeEncodeError, ValueError):
        single = False
    return (0 if single else 2, glyph.code)


def from_bdf(path):
    font = read_bdf(path)
    box = [int(v) for v in font.properties.get("FONTBOUNDINGBOX", "0 0 0 0").split()]
    ascent = int(font.properties.get("FONT_ASCENT", box[1] + box[3]))
    descent = int(font.properties.get("FONT_DESCENT", -box[3]))
    glyphs = []
    for glyph in font.glyphs:
        width, height, left, bottom = glyph.bbx
        top = ascent - (bottom + height)
        ink = {(top + y, left + x) for y, row in enumerate(glyph.cells()) for x, bit in enumerate(row) if bit}
        glyphs.append(SpecimenGlyph(glyph.encoding, glyph.dwidth or width, ink))
    pixels = ascent + descent
    return Specimen("%s: BDF bitmaps, %d px" % (path, pixels), pixels, glyphs, pixels, ascent)


def from_truetype(path, pixels=None, embedded=False):
    finished = load_font(path)
    strikes = finished.strike_sizes()
    if pixels is None:
        if not strikes:
            raise SystemExit("%s has no embedded bitmap strike to take the pixel size from; "
                             "give it with --pixels" % path)
        pixels = strikes[0]
    if embedded and pixels not in strikes:
        raise SystemExit("%s has no embedded bitmap strike of %d px (it has %s)"
                         % (path, pixels, ", ".join(map(str, strikes)) or "none"))
    hhea = finished.font["hhea"]
    units = finished.font["head"].unitsPerEm
    baseline = round(hhea.ascent * pixels / units)
    height = baseline + round(-hhea.descent * pixels / units)
    face = freetype.Face(path)
    face.set_pixel_sizes(0, pixels)
    glyphs = []
    for code in sorted(finished.cmap):
        ink = render_mono(face, code, baseline, embedded)
        glyphs.append(SpecimenGlyph(code, round(face.glyph.advance.x / 64), ink))
    how = "embedded bitmaps" if embedded else "outlines drawn by FreeType in monochrome"
    return Specimen("%s: %s, %d px" % (path, how, pixels), height, glyphs, pixels, baseline)


def is_bdf(path):
    """Whether the file is a BDF font (it begins with STARTFONT)."""
    try:
        with open(path, "rb") as f:
            return f.read(9) == b"STARTFONT"
    except OSError as error:
        raise SystemExit("open %s: %s" % (path, error.strerror))


def read_font(path, pixels=None, embedded=False):
    """A BDF font or a TrueType font."""
    if is_bdf(path):
        return from_bdf(path)
    try:
        return from_truetype(path, pixels, embedded)
    except Exception as error:  # whatever fontTools or FreeType make of a broken file
        raise SystemExit("%s is neither a BDF font nor a TrueType font that can be read: %s" % (path, error))


def select(specimen, text, path):
    """Only the glyphs of the characters of `text`, in its order."""
    by_code = {glyph.code: glyph for glyph in specimen.glyphs}
    missing = [c for c in text if ord(c) not in by_code]
    if missing:
        raise SystemExit("%s has no glyph for %s" % (path, ", ".join("%r (U+%04X)" % (c, ord(c)) for c in missing)))
    specimen.glyphs = [by_code[ord(c)] for c in text]


def draw(specimen, scale, columns):
    """The picture: a title line, then the glyphs in rows of `columns`, each
    on its grey cell (advance by height), enlarged `scale` times by
    nearest neighbour, with its label below."""
    font = ImageFont.load_default()
    label_height = font.getbbox("Ag")[3]
    widest = max([glyph.width for glyph in specimen.glyphs] + [1])
    label_width = max([font.getbbox(label(glyph.code))[2] for glyph in specimen.glyphs] + [0])
    cell_width = max(widest * scale, label_width) + 2 * PADDING
    cell_height = specimen.height * scale + label_height + 3 * PADDING
    rows = (len(specimen.glyphs) + columns - 1) // columns
    title = "%s, %d glyphs, enlarged %d times" % (specimen.title, len(specimen.glyphs), scale)
    # The built-in label font has Latin-1 only.
    title = title.encode("latin-1", "replace").decode("latin-1")
    top = label_height + 2 * PADDING
    picture = Image.new("L", (max(cell_width * min(columns, len(specimen.glyphs)), font.getbbox(title)[2])
                              + 2 * PADDING, top + rows * cell_height + PADDING), WHITE)
    pen = ImageDraw.Draw(picture)
    pen.text((PADDING, PADDING), title, fill=INK, font=font)
    for index, glyph in enumerate(specimen.glyphs):
        x = PADDING + (index % columns) * cell_width + PADDING
        y = top + (index // columns) * cell_height + PADDING
        # The glyph at its own size first, ink outside its cell kept, then enlarged.
        rows_span = [r for r, _ in glyph.ink] + [0, specimen.height - 1]
        cols_span = [c for _, c in glyph.ink] + [0, max(glyph.width, 1) - 1]
        first_row, first_col = min(rows_span), min(cols_span)
        small = Image.new("L", (max(cols_span) - first_col + 1, max(rows_span) - first_row + 1), WHITE)
        small.paste(CELL, (-first_col, -first_row, glyph.width - first_col, specimen.height - first_row))
        for row, col in glyph.ink:
            small.putpixel((col - first_col, row - first_row), INK)
        big = small.resize((small.width * scale, small.height * scale), Image.NEAREST)
        picture.paste(big, (x + first_col * scale, y + first_row * scale))
        pen.text((x, y + specimen.height * scale + PADDING), label(glyph.code), fill=LABEL, font=font)
    return picture
