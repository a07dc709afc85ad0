"""Packs dotkiln.exe, the input kit and the Windows README into the zip a
Windows user downloads.

    /usr/bin/python3 tools/make_windows_zip.py [--page PAGE] ZIP DOTKILN_EXE README KIT_FILE...

Everything lies at the top of the zip, so that the folder it is unzipped to
is the one to run dotkiln.exe in: the kit's configurations name the inputs by
bare names. The README and the NOTICE (with the notices of the libraries
dotkiln.exe carries) become README.txt and NOTICE.txt with
Windows line ends, for Notepad; every other file keeps its bytes. Fixed dates
and order: the same inputs give the same zip.
"""

import os
import zipfile

# The earliest date a zip can hold.
FIXED_DATE = (1980, 1, 1, 0, 0, 0)
WINDOWS_TEXT = {"NOTICE": "NOTICE.txt"}

# dotkiln.exe carries these libraries, linked statically
# (tools/install-windows-deps.sh builds them from their Debian source
# packages); their MIT licences ask for these lines in every copy.
LIBRARY_NOTICE = """\

dotkiln.exe: the libraries built into it

brotli (compression for WOFF2): Copyright (c) 2009, 2010, 2013-2016 by the
    Brotli Authors.
woff2 (WOFF2 web fonts): Copyright (c) 2013-2017 by the WOFF2 Authors.
utf8proc (case folding of configuration keys): Copyright (c) 2014-2021 by
    Steven G. Johnson, Jiahao Chen, Tony Kelman, Jonas Fonseca, and other
    contributors; Copyright (c) 2009 Public Software Group e. V., Berlin.

Each under the MIT licence:

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in
all copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.
"""


def windows_text(data):
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def zip_entries(exe, readme, kit_files, page=None):
    """(name in the zip, bytes), in the order they are stored; the web page,
    when given, as dotkiln.html beside dotkiln.exe."""
    def read(path):
        with open(path, "rb") as f:
            return f.read()

    entries = [("dotkiln.exe", read(exe)), ("README.txt", windows_text(read(readme)))]
    for path in kit_files:
        name = os.path.basename(path)
        if name == "NOTICE":
            entries.append((WINDOWS_TEXT[name], windows_text(read(path) + LIBRARY_NOTICE.encode("utf-8"))))
        elif name in WINDOWS_TEXT:
            entries.append((WINDOWS_TEXT[name], windows_text(read(path))))
        else:
            entries.append((name, read(path)))
    if page:
        entries.append(("dotkiln.html", read(page)))
    return entries


def write_zip(zip_path, entries):
    # Written beside its place and put there when complete: a stopped build
    # leaves no cut zip behind.
    partial = zip_path + ".partial"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name, data in entries:
            info = zipfile.ZipInfo(name, FIXED_DATE)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = (0o755 if name.endswith(".exe") else 0o644) << 16
            archive.writestr(info, data)
    os.replace(partial, zip_path)


def main(argv):
    page = None
    if len(argv) > 2 and argv[1] == "--page":
        page, argv = argv[2], argv[:1] + argv[3:]
    if len(argv) < 5:
        raise SystemExit("usage: make_windows_zip.py [--page PAGE] ZIP DOTKILN_EXE README KIT_FILE...")
    zip_path, exe, readme, kit_files = argv[1], argv[2], argv[3], argv[4:]
    write_zip(zip_path, zip_entries(exe, readme, kit_files, page))
