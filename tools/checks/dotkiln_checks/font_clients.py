"""What real font clients make of a finished font: the OpenType Sanitizer
(the gate browsers put fonts through), HarfBuzz's shaping, and fontconfig's
reading of the family name and spacing, which desktop programs and terminals
choose fonts by.

Each check returns (summary line, problems); a client that is not installed
is a problem naming the Debian package that brings it.
"""

import json
import subprocess

# fontconfig's FC_SPACING values; a font it calls proportional has none.
SPACING_NAMES = {"": "proportional", "0": "proportional", "90": "dual", "100": "mono", "110": "charcell"}


def run_client(args, package):
    """The finished process, or a problem text when the program cannot be started."""
    try:
        return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True), None
    except FileNotFoundError:
        return None, "cannot start %s: install %s (tools/install-test-deps.sh)" % (args[0], package)


def first_lines(text, count=5):
    return "\n".join("  " + line for line in text.strip().split("\n")[:count])


def sanitizer(path, warnings_fail=False):
    """With `warnings_fail`, a font the Sanitizer accepts with a warning (a
    table directory out of order, say) is a problem too."""
    result, missing = run_client(["ots-sanitize", path], "opentype-sanitizer")
    if missing:
        return "ots-sanitize: not run", [missing]
    if result.returncode != 0:
        return ("ots-sanitize: rejected", ["ots-sanitize rejects %s (exit status %d):\n%s"
                                           % (path, result.returncode, first_lines(result.stderr + result.stdout))])
    if warnings_fail and result.stderr.strip():
        return ("ots-sanitize: warned", ["ots-sanitize accepts %s with a warning:\n%s"
                                         % (path, first_lines(result.stderr))])
    return "ots-sanitize: accepted", []


def shaping(path, text, expected):
    """HarfBuzz must give each character of `text` the glyph and advance of
    `expected` (a (glyph index, advance in font units) per character)."""
    result, missing = run_client(["hb-shape", "--output-format=json", "--no-glyph-names", path, text],
                                 "libharfbuzz-bin")
    if missing:
        return "hb-shape: not run", [missing]
    if result.returncode != 0:
        return "hb-shape: failed", ["hb-shape %s failed (exit status %d):\n%s"
                                    % (path, result.returncode, first_lines(result.stderr))]
    glyphs = json.loads(result.stdout)
    got = [(glyph["cl"], glyph["g"], glyph["ax"]) for glyph in glyphs]
    want = [(index, gid, advance) for index, (gid, advance) in enumerate(expected)]
    summary = "hb-shape %r: glyphs %s" % (text, " ".join("%d+%d" % (g, ax) for _, g, ax in got))
    if got == want and all(g != 0 for _, g, _ in got):
        return summary, []
    problems = []
    for index, character in enumerate(text):
        shaped = [(g, ax) for cl, g, ax in got if cl == index]
        if shaped == [expected[index]] and expected[index][0] != 0:
            continue
        if any(g == 0 for g, _ in shaped):
            what = ".notdef"
        else:
            what = " and ".join("glyph %d advancing %d" % pair for pair in shaped) or "nothing"
        problems.append("HarfBuzz shapes %r (U+%04X) to %s, expected glyph %d advancing %d"
                        % (character, ord(character), what, *expected[index]))
    return summary, problems or ["HarfBuzz shapes %r out of order: %r" % (text, got)]


def spacing_of(advances):
    """fontconfig's name for a font with these advances: one width is mono,
    two where the wider is twice the narrower dual, anything else proportional."""
    widths = sorted(set(advances))
    if len(widths) == 1:
        return "mono"
    if len(widths) == 2 and widths[1] == 2 * widths[0]:
        return "dual"
    return "proportional"


def fontconfig(path, family, spacing):
    result, missing = run_client(["fc-query", "--format=%{family}\n%{spacing}\n", path], "fontconfig")
    if missing:
        return "fc-query: not run", [missing]
    lines = result.stdout.split("\n")
    if result.returncode != 0 or len(lines) < 2:
        return "fc-query: failed", ["fc-query cannot read %s (exit status %d):\n%s"
                                    % (path, result.returncode, first_lines(result.stderr))]
    families = lines[0].split(",")
    got_spacing = SPACING_NAMES.get(lines[1], "value %s" % lines[1])
    summary = "fc-query: family %s, spacing %s" % (" / ".join(repr(f) for f in families), got_spacing)
    problems = []
    if family not in families:
        problems.append("fontconfig reads the family as %r, not %r" % (lines[0], family))
    if got_spacing != spacing:
        problems.append("fontconfig calls the spacing %s, not %s" % (got_spacing, spacing))
    return summary, problems
