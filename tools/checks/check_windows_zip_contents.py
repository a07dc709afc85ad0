#!/usr/bin/python3
"""Checks what the Windows zip holds against what its README.txt says.

    /usr/bin/python3 tools/checks/check_windows_zip_contents.py ZIP

The README's table of files ("What is in this folder") must name every file
of the zip, and the zip must hold every file the table names (the page,
dotkiln.html, only when the build made it); each configuration's line must
name the font type its "fontType" holds. LICENSE.txt must be dotkiln's
licence, and NOTICE.txt must carry the licence of every library dotkiln.exe
links statically. README.txt, LICENSE.txt, NOTICE.txt and the configurations
end their lines as Windows does (CR LF), and dotkiln.exe carries no symbols.
"""

import json
import os
import re
import struct
import sys
import zipfile

TABLE_HEADING = "What is in this folder"
# A file of the table, at the start of its line.
TABLE_LINE = re.compile(r"^  (\S+\.\w+)(?:\s+(.*))?$")
CONFIG_TYPE = re.compile(r"^configuration for type (\S+):")
# Made only by a build that has emscripten.
OPTIONAL = {"dotkiln.html"}
# Each library dotkiln.exe carries, and words of its notice.
LIBRARY_NOTICES = [
    ("utf8proc", "Steven G. Johnson"),
    ("nlohmann-json", "Niels Lohmann"),
    ("brotli", "the Brotli Authors"),
    ("woff2", "the WOFF2 Authors"),
    ("winpthreads", "Files: mingw-w64-libraries/winpthreads/*"),
    ("GCC runtime", "GCC RUNTIME LIBRARY EXCEPTION"),
    ("MIT licence text", "Permission is hereby granted, free of charge"),
]
REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def readme_table(readme):
    """File name -> its description, from the README's table of files."""
    lines = readme.split("\n")
    start = lines.index(TABLE_HEADING) + 2
    table = {}
    name = None
    for line in lines[start:]:
        if not line.strip():
            if table:
                break
            continue
        match = TABLE_LINE.match(line)
        if match:
            name = match.group(1)
            table[name] = match.group(2) or ""
        elif name is not None:
            table[name] += " " + line.strip()
    return table


def problems_of(files):
    """files: name in the zip -> bytes."""
    problems = []
    readme = files["README.txt"].decode("utf-8").replace("\r\n", "\n")
    table = readme_table(readme)
    for name in sorted(set(files) - set(table)):
        problems.append("README.txt's table does not name %s, which the zip holds" % name)
    for name in sorted(set(table) - set(files) - OPTIONAL):
        problems.append("README.txt's table names %s, which the zip does not hold" % name)
    for name in sorted(n for n in files if n.endswith(".json")):
        font_type = json.loads(files[name])["fontType"]
        match = CONFIG_TYPE.match(table.get(name, ""))
        if not match:
            problems.append("README.txt's table gives no type for %s" % name)
        elif match.group(1) != font_type:
            problems.append("README.txt's table gives %s type %s, but its fontType is %s"
                            % (name, match.group(1), font_type))
    with open(os.path.join(REPOSITORY, "LICENSE"), "rb") as f:
        licence = f.read().replace(b"\n", b"\r\n")
    if files.get("LICENSE.txt") != licence:
        problems.append("LICENSE.txt is not dotkiln's LICENSE")
    notice = files.get("NOTICE.txt", b"").decode("utf-8")
    for library, words in LIBRARY_NOTICES:
        if words not in notice:
            problems.append("NOTICE.txt lacks the notice of %s (%r)" % (library, words))
    for name in sorted(n for n in files if n in ("README.txt", "LICENSE.txt", "NOTICE.txt") or n.endswith(".json")):
        if files[name].count(b"\n") != files[name].count(b"\r\n"):
            problems.append("%s has lines that do not end as Windows ends them (CR LF)" % name)
    problems += symbol_problems(files.get("dotkiln.exe", b""))
    return problems


def symbol_problems(exe):
    """What of a symbol table or debug sections dotkiln.exe still carries."""
    if exe[:2] != b"MZ":
        return ["dotkiln.exe is not a Windows program"]
    pe = struct.unpack_from("<I", exe, 0x3C)[0]
    sections, = struct.unpack_from("<H", exe, pe + 6)
    symbol_table, symbols = struct.unpack_from("<II", exe, pe + 12)
    optional_size, = struct.unpack_from("<H", exe, pe + 20)
    names = [exe[at:at + 8].rstrip(b"\0").decode("latin-1")
             for at in range(pe + 24 + optional_size, pe + 24 + optional_size + 40 * sections, 40)]
    problems = []
    if symbol_table or symbols:
        problems.append("dotkiln.exe is not stripped: it holds %d symbols" % symbols)
    debug = [name for name in names if name.startswith((".debug", "/"))]
    if debug:
        problems.append("dotkiln.exe is not stripped: it holds the sections %s" % " ".join(debug))
    return problems


def main(argv):
    if len(argv) != 2:
        raise SystemExit(__doc__)
    with zipfile.ZipFile(argv[1]) as archive:
        files = {name: archive.read(name) for name in archive.namelist()}
    problems = problems_of(files)
    for problem in problems:
        print("check_windows_zip_contents: " + problem, file=sys.stderr)
    if problems:
        sys.exit(1)
    print("%s: README.txt's table matches the zip; LICENSE.txt and the library notices are there"
          % os.path.basename(argv[1]))


if __name__ == "__main__":
    main(sys.argv)
