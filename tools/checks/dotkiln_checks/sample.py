"""Writes dotkiln's sample into a directory, from free fonts only.

    /usr/bin/python3 tools/checks/make_sample.py DIR

The sample is the input kit (kit.py: table, BDF headers, ANK fonts,
FontForge templates, NOTICE, one configuration per font type, all naming
the inputs by bare names, whose finished fonts the programs build rather
than dotkiln's own builder) and beside it

  system_card.pce     256 KiB image: the Shinonome 16-dot glyphs at 0x10000,
                      the 12-dot ones at 0x30000, a version code for 3.0,
                      noise everywhere else; it stands in for a card
  dotkiln.json        the configuration for font type 12 again, under the
                      name dotkiln reads by default: a bare `dotkiln` inside
                      DIR works

The same packages give the same bytes on every run.
"""

import hashlib
import os

from dotkiln_ship import card_layout
from dotkiln_ship.bdf_font import parse_bdf
from dotkiln_ship.kit import DEFAULT_FONT_TYPE, cell_glyphs, config_text, make_config, make_kit, pcf_font, write

IMAGE_SIZE = 0x40000

# Version code: the reset entry jumps to LDX/LDY of the two version bytes.
VERSION = (3, 0)
JMP_TARGET = 0xE0F0
VERSION_ADDR = 0xE100


def make_image(kanji12, kanji16):
    # Noise shows at once in a glyph read from the wrong place.
    image = bytearray(hashlib.shake_256(b"dotkiln sample image").digest(IMAGE_SIZE))
    target = JMP_TARGET - 0xE000
    image[0x5A:0x5D] = bytes([0x4C, JMP_TARGET & 0xFF, JMP_TARGET >> 8])
    major, minor = VERSION_ADDR, VERSION_ADDR + 1
    image[target:target + 6] = bytes([0xAE, major & 0xFF, major >> 8, 0xAC, minor & 0xFF, minor >> 8])
    image[major - 0xE000] = VERSION[0]
    image[minor - 0xE000] = VERSION[1]
    for i, jis in enumerate(card_layout.image_jis_codes()):
        at16 = card_layout.START_16 + i * card_layout.RECORD_16
        at12 = card_layout.START_12 + i * card_layout.RECORD_12
        image[at16:at16 + card_layout.RECORD_16] = card_layout.pack16(kanji16[jis])
        image[at12:at12 + card_layout.RECORD_12] = card_layout.pack12(kanji12[jis])
    assert card_layout.START_12 + card_layout.IMAGE_GLYPHS * card_layout.RECORD_12 <= IMAGE_SIZE
    return bytes(image)


def main(argv):
    if len(argv) != 2:
        raise SystemExit("usage: make_sample.py DIR")
    directory = argv[1]
    make_kit(directory, own_builder=False)
    k12 = cell_glyphs(parse_bdf(pcf_font("shnmk12")), 12, 12)
    k16 = cell_glyphs(parse_bdf(pcf_font("shnmk16")), 16, 16)
    write(os.path.join(directory, "system_card.pce"), make_image(k12, k16))
    # The programs build the sample's finished fonts, dotkiln's own builder the
    # kit's: both stay in use.
    write(os.path.join(directory, "dotkiln.json"), config_text(make_config(DEFAULT_FONT_TYPE, own_builder=False)))
