"""Reading a finished TrueType font, for the checks that look at one."""

from dataclasses import dataclass

from fontTools.ttLib import TTFont


@dataclass
class FinishedFont:
    path: str
    font: TTFont
    cmap: dict  # code point to glyph name

    def advance(self, name):
        return self.font["hmtx"][name][0]


def load_font(path):
    font = TTFont(path)
    return FinishedFont(path, font, font.getBestCmap())


def common_problems(finished, expected):
    """What is wrong with the OS/2 average width and, for each (code point,
    advance) of `expected`, with its cmap entry and advance; the code points
    found in the cmap with the right advance are returned as well."""
    problems = []
    width = finished.font["OS/2"].xAvgCharWidth
    if width != 1024:
        problems.append("OS/2 xAvgCharWidth is %d, not 1024" % width)
    present = []
    for code, advance in expected:
        name = finished.cmap.get(code)
        if name is None:
            problems.append("U+%04X is not in the cmap" % code)
        elif finished.advance(name) != advance:
            problems.append("U+%04X advances %d, not %d" % (code, finished.advance(name), advance))
        else:
            present.append(code)
    return problems, present
