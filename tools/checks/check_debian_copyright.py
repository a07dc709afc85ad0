#!/usr/bin/python3
"""Checks the copyright file of a dotkiln Debian package.

    /usr/bin/python3 tools/checks/check_debian_copyright.py DEB

The package must hold usr/share/doc/dotkiln/copyright in Debian's
machine-readable format (parsed strictly with python3-debian), with the
format's Format line; every Files pattern must name files the package
holds (a stale pattern names none), and every licence a Files paragraph
names must have its text, in the paragraph or in a License paragraph.
"""

import fnmatch
import subprocess
import sys

from debian.copyright import Copyright

import dotkiln_checks  # noqa: F401 (puts the package the shipped files are made with on the path)
from dotkiln_ship.notices import FORMAT, license_names

COPYRIGHT = "usr/share/doc/dotkiln/copyright"


def package_files(deb):
    listing = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], check=True, stdout=subprocess.PIPE).stdout
    names = subprocess.run(["tar", "-t"], input=listing, check=True, stdout=subprocess.PIPE).stdout
    files = [name[2:] if name.startswith("./") else name for name in names.decode("utf-8").splitlines()]
    return listing, [name for name in files if not name.endswith("/")]


def problems_of(text, files):
    problems = []
    try:
        document = Copyright(text.splitlines(keepends=True), strict=True)
    except Exception as error:  # python3-debian raises several kinds for a malformed file
        return ["%s does not parse: %s" % (COPYRIGHT, error)]
    if document.header.format != FORMAT:
        problems.append("Format is %r, not %r" % (document.header.format, FORMAT))
    texts = {p.license.synopsis.lower() for p in document.all_license_paragraphs() if p.license.text}
    for paragraph in document.all_files_paragraphs():
        for pattern in paragraph.files:
            if not any(fnmatch.fnmatchcase(name, pattern) for name in files):
                problems.append("Files pattern %r names no file of the package" % pattern)
        if not paragraph.license.text:
            for name in license_names(paragraph.license.synopsis) - texts:
                problems.append("licence %r of Files %s has no text" % (name, " ".join(paragraph.files)))
    return problems


def main(argv):
    if len(argv) != 2:
        raise SystemExit(__doc__)
    listing, files = package_files(argv[1])
    if COPYRIGHT not in files:
        raise SystemExit("%s holds no %s" % (argv[1], COPYRIGHT))
    text = subprocess.run(["tar", "-xO", "./" + COPYRIGHT], input=listing, check=True,
                          stdout=subprocess.PIPE).stdout.decode("utf-8")
    problems = problems_of(text, files)
    for problem in problems:
        print("check_debian_copyright: " + problem, file=sys.stderr)
    if problems:
        sys.exit(1)
    print("%s: machine-readable, every pattern names files of the package" % COPYRIGHT)


if __name__ == "__main__":
    main(sys.argv)
