"""Packs dotkiln.exe, the input kit, the Windows README and dotkiln's
licence into the zip a Windows user downloads.

    /usr/bin/python3 tools/ship/make_windows_zip.py [--page PAGE] ZIP DOTKILN_EXE README LICENSE KIT_FILE...

Everything lies at the top of the zip, so that the folder it is unzipped to
is the one to run dotkiln.exe in: the kit's configurations name the inputs by
bare names. The README, LICENSE and the NOTICE (with the licences of the
libraries dotkiln.exe carries, from this machine's Debian copyright files)
become README.txt, LICENSE.txt and NOTICE.txt with Windows line ends, for
Notepad, and the configurations get them too; every other file keeps its
bytes. Fixed dates and order: the same
inputs give the same zip.
"""

import os
import zipfile

from .notices import windows_notice

# The earliest date a zip can hold.
FIXED_DATE = (1980, 1, 1, 0, 0, 0)
WINDOWS_TEXT = {"NOTICE": "NOTICE.txt", "LICENSE": "LICENSE.txt"}

def windows_text(data):
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def zip_entries(exe, readme, license_path, kit_files, page=None):
    """(name in the zip, bytes), in the order they are stored; the web page,
    when given, as dotkiln.html beside dotkiln.exe."""
    def read(path):
        with open(path, "rb") as f:
            return f.read()

    entries = [("dotkiln.exe", read(exe)), ("README.txt", windows_text(read(readme))),
               ("LICENSE.txt", windows_text(read(license_path)))]
    for path in kit_files:
        name = os.path.basename(path)
        if name == "NOTICE":
            entries.append((WINDOWS_TEXT[name], windows_text(read(path) + windows_notice().encode("utf-8"))))
        elif name in WINDOWS_TEXT:
            entries.append((WINDOWS_TEXT[name], windows_text(read(path))))
        elif name.endswith(".json"):
            # Notepad users edit the configurations: Windows line ends there too.
            entries.append((name, windows_text(read(path))))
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
    if len(argv) < 6:
        raise SystemExit("usage: make_windows_zip.py [--page PAGE] ZIP DOTKILN_EXE README LICENSE KIT_FILE...")
    zip_path, exe, readme, license_path, kit_files = argv[1], argv[2], argv[3], argv[4], argv[5:]
    write_zip(zip_path, zip_entries(exe, readme, license_path, kit_files, page))
