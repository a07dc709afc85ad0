"""Just enough BDF reading and writing for the sample generator and its checks.

Hand-written: Debian's Python packages have no BDF reader.
A glyph is kept as its ENCODING, its BBX, its SWIDTH/DWIDTH and its bitmap
rows as integers (the hex digits of each BITMAP line).
"""

from dataclasses import dataclass, field


@dataclass
class BdfGlyph:
    name: str = ""
    encoding: int = -1
    swidth: int = 0
    dwidth: int = 0
    bbx: tuple = (0, 0, 0, 0)
    rows: list = field(default_factory=list)  # one int per BITMAP line
    row_digits: list = field(default_factory=list)  # the BITMAP lines as written

    def cells(self):
        """The bitmap as a list of rows of 0/1 cells, bbx width wide."""
        width = self.bbx[0]
        out = []
        for text, value in zip(self.row_digits, self.rows):
            bits = len(text) * 4
            out.append([(value >> (bits - 1 - x)) & 1 if x < bits else 0 for x in range(width)])
        return out


@dataclass
class BdfFont:
    header: bytes = b""  # everything before the first STARTCHAR line
    properties: dict = field(default_factory=dict)
    glyphs: list = field(default_factory=list)  # in file order
    tail: bytes = b""  # everything after the last ENDCHAR line


def parse_bdf(data: bytes) -> BdfFont:
    font = BdfFont()
    lines = data.split(b"\n")
    offset = 0
    index = 0
    # Header: up to the first STARTCHAR.
    while index < len(lines) and not lines[index].startswith(b"STARTCHAR"):
        offset += len(lines[index]) + 1
        index += 1
    font.header = data[:offset]
    for line in font.header.decode("latin-1").split("\n"):
        parts = line.split(None, 1)
        if len(parts) == 2:
            font.properties.setdefault(parts[0], parts[1])
    glyph = None
    in_bitmap = False
    last_end = offset
    while index < len(lines):
        text = lines[index].decode("latin-1")
        line_end = offset + len(lines[index]) + 1
        offset = line_end
        index += 1
        if glyph is None:
            if text.startswith("STARTCHAR"):
                glyph = BdfGlyph(name=text[len("STARTCHAR "):])
                in_bitmap = False
            continue
        if text == "ENDCHAR":
            font.glyphs.append(glyph)
            glyph = None
            last_end = min(line_end, len(data))
            continue
        if in_bitmap:
            glyph.row_digits.append(text)
            glyph.rows.append(int(text, 16))
            continue
        words = text.split()
        if not words:
            continue
        if words[0] == "ENCODING":
            glyph.encoding = int(words[1])
        elif words[0] == "SWIDTH":
            glyph.swidth = int(words[1])
        elif words[0] == "DWIDTH":
            glyph.dwidth = int(words[1])
        elif words[0] == "BBX":
            glyph.bbx = tuple(int(w) for w in words[1:5])
        elif words[0] == "BITMAP":
            in_bitmap = True
    font.tail = data[last_end:]
    return font


def read_bdf(path) -> BdfFont:
    with open(path, "rb") as f:
        return parse_bdf(f.read())


def row_text(cells) -> str:
    """One BITMAP line for a row of 0/1 cells, padded to whole bytes."""
    n = len(cells)
    value = 0
    for cell in cells:
        value = (value << 1) | (1 if cell else 0)
    pad = (-n) % 8
    return "%0*x" % ((n + pad) // 4, value << pad)


def glyph_text(name, encoding, swidth, dwidth, bbx, cell_rows) -> str:
    out = [
        "STARTCHAR %s" % name,
        "ENCODING %d" % encoding,
        "SWIDTH %d 0" % swidth,
        "DWIDTH %d 0" % dwidth,
        "BBX %d %d %d %d" % bbx,
        "BITMAP",
    ]
    out += [row_text(r) for r in cell_rows]
    out.append("ENDCHAR")
    return "\n".join(out) + "\n"
