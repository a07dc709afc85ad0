"""The finished font for the web: a WOFF2 made from it with fontTools, and the
check that the WOFF2 decodes back to the TrueType font's tables."""

import importlib.util

from fontTools.ttLib import TTFont

from . import font_clients

# head.flags bit 11: "font data is lossless after a transform", which the
# WOFF2 encoder sets when it transforms glyf and loca.
HEAD_FLAG_TRANSFORMED = 1 << 11


def can_write_woff2():
    """Whether Python's brotli module, which fontTools writes WOFF2 with, is there."""
    return importlib.util.find_spec("brotli") is not None


def write_woff2(ttf_path, woff2_path):
    """Compresses the TrueType font to a WOFF2 file."""
    if not can_write_woff2():
        raise SystemExit("fontTools needs Python's brotli module to write WOFF2: "
                         "install python3-brotli (tools/install-deps.sh)")
    font = TTFont(ttf_path, recalcTimestamp=False)  # the same head.modified as the TrueType font
    font.flavor = "woff2"
    font.save(woff2_path)


def glyph_outline(glyf, name):
    """What a glyph draws: points, contour ends, on-curve flags, components
    and instructions; not how the bytes encode them, which WOFF2 may change."""
    glyph = glyf[name]
    coordinates, ends, flags = glyph.getCoordinates(glyf)
    components = [(c.glyphName, c.x, c.y, c.flags, getattr(c, "transform", None))
                  for c in getattr(glyph, "components", [])]
    program = glyph.program.getBytecode() if hasattr(glyph, "program") else b""
    return list(coordinates), list(ends), [f & 1 for f in flags], components, program


def table_differences(ttf_path, woff2_path, left_out=()):
    """The tables of the WOFF2 font that are not those of the TrueType font.
    Tables must be byte for byte the same, except glyf and loca, which WOFF2
    transforms (each glyph must draw the same; loca follows from glyf), and
    head, whose checksum adjustment and transform flag may change. The tags
    `left_out` must be in the TrueType font and not in the WOFF2 font."""
    ttf, woff2 = TTFont(ttf_path), TTFont(woff2_path)
    if woff2.flavor != "woff2":
        return ["%s is not a WOFF2 font (flavor %r)" % (woff2_path, woff2.flavor)]
    tags, woff2_tags = set(ttf.reader.keys()), set(woff2.reader.keys())
    problems = ["table %r should be in %s and left out of %s" % (tag, ttf_path, woff2_path)
                for tag in sorted(left_out) if tag not in tags or tag in woff2_tags]
    tags -= set(left_out)
    problems += ["table %r is missing from %s" % (tag, woff2_path) for tag in sorted(tags - woff2_tags)]
    problems += ["table %r is in %s but not in %s" % (tag, woff2_path, ttf_path) for tag in sorted(woff2_tags - tags)]
    for tag in sorted(tags & woff2_tags - {"glyf", "loca", "head"}):
        if ttf.reader[tag] != woff2.reader[tag]:
            problems.append("table %r of %s differs from the TrueType font's" % (tag, woff2_path))
    if "head" in tags & woff2_tags:
        head, woff2_head = ttf["head"], woff2["head"]
        for field in sorted(set(vars(head)) | set(vars(woff2_head))):
            want, got = getattr(head, field, None), getattr(woff2_head, field, None)
            if field == "checkSumAdjustment":
                continue
            if field == "flags":
                want, got = want & ~HEAD_FLAG_TRANSFORMED, got & ~HEAD_FLAG_TRANSFORMED
            if want != got:
                problems.append("head.%s is %r in %s, %r in the TrueType font" % (field, got, woff2_path, want))
    if "glyf" in tags & woff2_tags:
        if ttf.getGlyphOrder() != woff2.getGlyphOrder():
            problems.append("the glyph order of %s differs from the TrueType font's" % woff2_path)
        else:
            glyf, woff2_glyf = ttf["glyf"], woff2["glyf"]
            changed = [name for name in ttf.getGlyphOrder()
                       if glyph_outline(glyf, name) != glyph_outline(woff2_glyf, name)]
            if changed:
                problems.append("%d glyphs of %s draw differently from the TrueType font's, %s first"
                                % (len(changed), woff2_path, changed[0]))
    return problems


def woff2_problems(ttf_path, woff2_path):
    """What is wrong with a WOFF2 made from the TrueType font: the OpenType
    Sanitizer's rejection, and tables that are not the TrueType font's. Says
    on standard output what each check found."""
    summary, problems = font_clients.sanitizer(woff2_path)
    print(summary.replace("ots-sanitize:", "ots-sanitize (WOFF2):"))
    tables = table_differences(ttf_path, woff2_path)
    print("WOFF2 decoded by fontTools: %s" % ("the TrueType font's tables" if not tables else "differs"))
    return problems + tables
