"""dotkiln's four font types, as the Python tools need them: one table."""

from collections import namedtuple

FontType = namedtuple("FontType", [
    "pixel_size",   # the font's size in dots: its kanji cell, and its template
    "header",       # the sample's BDF header file
    "ank_height",   # the ANK glyph cell
    "ank_width",
    "ank_key",      # the configuration key of its ANK font
    "kanji_font",   # the Shinonome font the sample draws its kanji from
    "kanji_size",   # the dots of an image glyph record
    "ank_swidth",   # SWIDTH of an ANK glyph
])

FONT_TYPES = {
    "12": FontType(12, "header12.bdf", 12, 6, "bdfFont6x12", "shnmk12", 12, 512),
    "16": FontType(16, "header16.bdf", 16, 8, "bdfFont8x16", "shnmk16", 16, 512),
    "12a8": FontType(12, "header12.bdf", 12, 8, "bdfFont8x12", "shnmk12", 12, 682),
    "16k12": FontType(16, "header16.bdf", 12, 8, "bdfFont8x12", "shnmk12", 12, 512),
}
