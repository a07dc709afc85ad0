"""The licences of what dotkiln's builds carry from elsewhere, read at build
time from the Debian packages' copyright files on this machine (never
pasted by hand, so a Debian update of a licence reaches the next build):

  windows_notice()     the libraries dotkiln.exe links statically, for the
                       Windows zip's NOTICE.txt
  debian_copyright()   /usr/share/doc/dotkiln/copyright of the Debian
                       package, in Debian's machine-readable format

Machine-readable copyright files are read with python3-debian; GCC's is
prose, so the parts that cover its runtime are cut out between their
headings.
"""

import os
import sys
import textwrap
from dataclasses import dataclass

from debian.copyright import Copyright

from .kit import INPUTS

DOC = "/usr/share/doc"
FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"


@dataclass(frozen=True)
class Library:
    name: str
    role: str
    package: str      # the Debian package whose copyright file covers it
    sources: tuple    # the upstream folders or files the build compiles
    left_out: tuple = ()


# What dotkiln.exe links statically (cmake/mingw-w64-x86_64.cmake links
# -static; tools/install-windows-deps.sh builds utf8proc, brotli and woff2
# from their Debian source packages, whose binary packages hold the same
# copyright file).
WINDOWS_LIBRARIES = (
    Library("utf8proc", "case folding of configuration keys", "libutf8proc-dev", ("utf8proc",)),
    Library("nlohmann-json", "reading configurations; header-only, compiled in", "nlohmann-json3-dev",
            ("include/",)),
    Library("brotli", "compression inside WOFF2", "libbrotli-dev", ("c/",)),
    Library("woff2", "WOFF2 web fonts", "libwoff-dev", ("src/", "include/")),
    Library("MinGW-w64 runtime and winpthreads", "program start-up, C library, threads",
            "mingw-w64-common", ("mingw-w64-crt/", "mingw-w64-libraries/winpthreads/"),
            ("mingw-w64-libraries/winpthreads/tests_pthread/",)),
)
GCC_PACKAGE = "gcc-mingw-w64-base"
# The parts of GCC's copyright file that cover libgcc and libstdc++: each
# from its first line up to (not including) the line after it.
GCC_PARTS = (
    ("GCC is Copyright (C)", "The libbacktrace library"),
    ("GCC RUNTIME LIBRARY EXCEPTION", "libquadmath/"),
)


def copyright_path(package):
    return os.path.join(DOC, package, "copyright")


def read_text(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError as error:
        raise SystemExit("cannot read %s (%s): install the Debian package it belongs to "
                         "(tools/install-deps.sh, tools/install-windows-deps.sh)" % (path, error.strerror))


def machine_readable(package):
    return Copyright(read_text(copyright_path(package)).splitlines(keepends=True))


def covers(pattern, library):
    if any(pattern.startswith(prefix) for prefix in library.left_out):
        return False
    return pattern == "*" or any(pattern.startswith(prefix) for prefix in library.sources)


def license_names(synopsis):
    names = synopsis.replace(",", " ").split()
    return {name.lower() for name in names if name not in ("and", "or", "with")}


def library_paragraphs(library):
    """The Files paragraphs that cover the compiled sources, and the
    standalone License paragraphs they name, as the file has them."""
    document = machine_readable(library.package)
    files = [p for p in document.all_files_paragraphs() if any(covers(f, library) for f in p.files)]
    if not files:
        raise SystemExit("%s names no files of %s" % (copyright_path(library.package), library.name))
    named = set()
    for paragraph in files:
        named |= license_names(paragraph.license.synopsis)
    licences = [p for p in document.all_license_paragraphs() if p.license.synopsis.lower() in named]
    return [p.dump().rstrip("\n") for p in files + licences]


def text_between(text, path, start, end):
    begin = text.find(start)
    stop = text.find(end, begin)
    if begin < 0 or stop < 0:
        raise SystemExit("%s no longer holds %r ... %r: see what it says of the runtime" % (path, start, end))
    return text[begin:stop].rstrip()


def gcc_runtime_text():
    path = copyright_path(GCC_PACKAGE)
    text = read_text(path)
    return "\n\n".join(text_between(text, path, start, end) for start, end in GCC_PARTS)


def heading(title, source):
    return "%s\n%s\n(from %s)" % (title, "-" * len(title), source)


def windows_notice():
    """The NOTICE.txt part on the libraries built into dotkiln.exe."""
    parts = ["dotkiln.exe: the libraries built into it",
             textwrap.fill("dotkiln.exe is linked statically: it carries the following libraries, "
                           "each under its own licence, as their Debian packages' copyright files "
                           "(on the machine that built it) give them.", 76)]
    for library in WINDOWS_LIBRARIES:
        parts.append(heading("%s (%s)" % (library.name, library.role), copyright_path(library.package)))
        parts.extend(library_paragraphs(library))
    parts.append(heading("GCC runtime: libgcc and libstdc++ (exceptions, the C++ library)",
                         copyright_path(GCC_PACKAGE)))
    parts.append(gcc_runtime_text())
    return "\n" + "\n\n".join(parts) + "\n"


# The Debian package: dotkiln itself, the kit's files from elsewhere, and
# nlohmann-json, which is compiled into the program. The libraries it links
# dynamically are not in the package; each comes with its own copyright file.
KIT = "usr/share/dotkiln/"
SHINONOME_FILES = [KIT + INPUTS[key] for key in ("bdfFont6x12", "bdfFont8x16", "bdfFont8x12")]
TABLE_FILE = KIT + INPUTS["cp932Table"]


def field_lines(lines):
    """Continuation lines of a field: a space before each, '.' for an empty one."""
    return "\n".join(" " + line if line.strip() else " ." for line in lines)


def mit_text(license_path):
    """LICENSE's notice and permission text, without its title and copyright lines."""
    text = read_text(license_path)
    paragraphs = text.strip().split("\n\n")
    return "\n\n".join(p for p in paragraphs if not p.startswith(("MIT License", "Copyright")))


def dotkiln_copyright(license_path):
    text = read_text(license_path)
    for line in text.splitlines():
        if line.startswith("Copyright (c) "):
            return line[len("Copyright (c) "):]
    raise SystemExit("%s holds no Copyright line" % license_path)


def psf_text():
    path = os.path.join(DOC, "python3.%d" % sys.version_info.minor, "copyright")
    return text_between(read_text(path), path, "PYTHON SOFTWARE FOUNDATION LICENSE VERSION 2",
                        "BEOPEN.COM LICENSE AGREEMENT")


def copyright_lines(document, library):
    lines = []
    for paragraph in document.all_files_paragraphs():
        if any(covers(f, library) for f in paragraph.files):
            lines.extend(line.strip() for line in paragraph.copyright.splitlines() if line.strip())
    return lines


def debian_copyright(license_path):
    owner = dotkiln_copyright(license_path)
    json = next(library for library in WINDOWS_LIBRARIES if library.name == "nlohmann-json")
    json_lines = copyright_lines(machine_readable(json.package), json)
    shinonome = machine_readable("xfonts-shinonome")
    fonts = next(p for p in shinonome.all_files_paragraphs() if "*" in p.files)

    def stanza(fields):
        return "\n".join("%s: %s" % field for field in fields)

    def multiline(first, rest):
        return first + ("\n" + field_lines(rest) if rest else "")

    stanzas = [
        stanza([("Format", FORMAT), ("Upstream-Name", "dotkiln"),
                ("Comment", multiline("The libraries dotkiln links dynamically (utf8proc, woff2, brotli, the",
                                      ["C and C++ libraries) are not in this package: each comes in its own",
                                       "Debian package, with its own copyright file."]))]),
        stanza([("Files", "*"), ("Copyright", owner), ("License", "Expat")]),
        stanza([("Files", "usr/bin/dotkiln"),
                ("Copyright", multiline(owner, json_lines)),
                ("License", "Expat"),
                ("Comment", multiline("nlohmann-json, a header-only library, is compiled into the program;",
                                      ["its copyright lines as %s gives them." % copyright_path(json.package)]))]),
        stanza([("Files", multiline(SHINONOME_FILES[0], SHINONOME_FILES[1:])),
                ("Copyright", multiline(fonts.copyright.splitlines()[0].strip(),
                                        [line.strip() for line in fonts.copyright.splitlines()[1:]])),
                ("License", multiline(fonts.license.synopsis, fonts.license.text.splitlines())),
                ("Comment", multiline("The Shinonome fonts shnm6x12a and shnm8x16a (Debian package",
                                      ["xfonts-shinonome), turned into BDF by pcf2bdf; %s holds the"
                                       % INPUTS["bdfFont8x12"],
                                       "6x12 glyphs moved into 8-dot cells. Copyright and licence from",
                                       copyright_path("xfonts-shinonome") + "."]))]),
        stanza([("Files", TABLE_FILE),
                ("Copyright", multiline("Python Software Foundation",
                                        ["2003-2004 Hye-Shik Chang (CJKCodecs)"])),
                ("License", "PSF-2"),
                ("Comment", multiline("The code page 932 table of Python's cp932 codec, written out by",
                                      ["dotkiln's kit maker."]))]),
        stanza([("License", multiline("Expat", mit_text(license_path).splitlines()))]),
        stanza([("License", multiline("PSF-2", psf_text().splitlines()))]),
    ]
    return "\n\n".join(stanzas) + "\n"
