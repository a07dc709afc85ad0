"""Where the glyphs of a System Card image lie and which characters they are.

Shared by the sample generator (which writes the records) and the round-trip
check (which knows which source glyph each output record must show).
"""

# Offsets of the first glyph record.
START_16 = 0x10000
START_12 = 0x30000
RECORD_16 = 32
RECORD_12 = 18

# The twelve runs of JIS X 0208 codes, in image order: (first code, count).
KANJI_RUNS = [
    (0x2121, 94),
    (0x2221, 14),
    (0x2330, 10),
    (0x2341, 26),
    (0x2361, 26),
    (0x2421, 83),
    (0x2521, 86),
    (0x2621, 24),
    (0x2641, 24),
    (0x2721, 33),
    (0x2751, 33),
    (0x3021, 2965),
]
IMAGE_GLYPHS = sum(count for _, count in KANJI_RUNS)  # 3418

# The glyph the program adds from its own bitmap (not stored in the image).
EXTRA_JIS = 0x5244


def image_jis_codes():
    """Every JIS code of the image records, in record order."""
    for code, count in KANJI_RUNS:
        for _ in range(count):
            yield code
            code += 1
            if code & 0xFF == 0x7F:
                code += 0xA2  # cell 0x21 of the next row


def jis_to_sjis(jis):
    row, cell = jis >> 8, jis & 0xFF
    lead = (row + 1) // 2 + (0x70 if row <= 0x5E else 0xB0)
    if row & 1:
        trail = cell + (0x1F if cell <= 0x5F else 0x20)
    else:
        trail = cell + 0x7E
    return lead << 8 | trail


def sjis_to_jis(sjis):
    lead, trail = sjis >> 8, sjis & 0xFF
    row = (lead - (0x70 if lead <= 0x9F else 0xB0)) * 2 - 1
    if trail >= 0x9F:
        return (row + 1) << 8 | (trail - 0x7E)
    return row << 8 | (trail - (0x1F if trail <= 0x7E else 0x20))


# Unicode code points of the 8-dot ANK font that stand for printable ASCII.
def full_width_ank_map():
    pairs = {0x3000: 0x20, 0x201D: 0x22, 0x2019: 0x27}
    for a in range(0x21, 0x7F):
        if a not in (0x22, 0x27):
            pairs[0xFF01 + a - 0x21] = a
    return pairs


def pack12(cells):
    """An 18-byte record: pairs of 12-cell rows in three bytes, leftmost cell in the top bit."""
    values = [sum(bit << (11 - x) for x, bit in enumerate(row)) for row in cells]
    out = bytearray()
    for k in range(6):
        a, b = values[2 * k], values[2 * k + 1]
        out += bytes([a >> 4, (a & 0xF) << 4 | b >> 8, b & 0xFF])
    return bytes(out)


def pack16(cells):
    """A 32-byte record: one big-endian 16-bit word per row, leftmost cell in the top bit."""
    out = bytearray()
    for row in cells:
        value = sum(bit << (15 - x) for x, bit in enumerate(row))
        out += bytes([value >> 8, value & 0xFF])
    return bytes(out)
