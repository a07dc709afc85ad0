#!/usr/bin/python3
"""Checks card mode's fontconfig file, or the package's fixed one, with
fontconfig and Debian's 70-no-bitmaps.conf, which rejects every bitmap font.

    /usr/bin/python3 tools/checks/check_fontconfig_file.py FONTS_FOLDER WORK [CONF]

CONF, when given, is checked on FONTS_FOLDER's fonts in place of the
folder's own *.conf file.

A configuration of its own in WORK (emptied first; the cache there too)
reads FONTS_FOLDER's fonts, includes 70-no-bitmaps.conf and then the
folder's *.conf file. With it, fc-match finds each bitmap-only font (*.otb)
by its family at its pixel size and `fc-list :lang=ja` lists every TrueType
and bitmap-only font; without it, neither (so the rejection is in force).
Exits with 1 and says what is wrong when anything is.
"""

import glob
import os
import shutil
import subprocess
import sys

NO_BITMAPS = "/usr/share/fontconfig/conf.avail/70-no-bitmaps.conf"


def write_config(work, folder, extra):
    path = os.path.join(work, "fonts.conf")
    include = "  <include>%s</include>\n" % extra if extra else ""
    with open(path, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n<fontconfig>\n'
                  "  <dir>%s</dir>\n  <cachedir>%s</cachedir>\n  <include>%s</include>\n%s</fontconfig>\n"
                  % (os.path.abspath(folder), os.path.join(os.path.abspath(work), "cache"), NO_BITMAPS, include))
    return path


def fc(config, *args):
    env = dict(os.environ, FONTCONFIG_FILE=config)
    return subprocess.run(list(args), env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True).stdout


def findings(config, bitmap_fonts):
    """Which bitmap-only fonts fc-match finds by family and size, and the fonts fc-list lists for ja."""
    found = set()
    for path in bitmap_fonts:
        family, size = fc(config, "fc-query", "--format=%{family}\n%{pixelsize}\n", path).split("\n")[:2]
        if os.path.abspath(fc(config, "fc-match", "--format=%{file}", "%s:pixelsize=%s" % (family, size))) == path:
            found.add(path)
    japanese = {os.path.abspath(line) for line in fc(config, "fc-list", ":lang=ja", "file").replace(":", "").split()}
    return found, japanese


def main(folder, work, conf=None):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    confs = [os.path.abspath(conf)] if conf else glob.glob(os.path.join(folder, "*.conf"))
    if len(confs) != 1:
        print("%s holds %d fontconfig files, not one" % (folder, len(confs)))
        return 1
    bitmap_fonts = sorted(os.path.abspath(p) for p in glob.glob(os.path.join(folder, "*.otb")))
    listed = set(bitmap_fonts) | {os.path.abspath(p) for p in glob.glob(os.path.join(folder, "*.ttf"))}
    problems = []
    found, japanese = findings(write_config(work, folder, confs[0]), bitmap_fonts)
    problems += ["with %s, fc-match does not find %s by its family and size" % (confs[0], p)
                 for p in bitmap_fonts if p not in found]
    problems += ["with %s, fc-list :lang=ja does not list %s" % (confs[0], p) for p in sorted(listed - japanese)]
    shutil.rmtree(os.path.join(work, "cache"), ignore_errors=True)
    found, japanese = findings(write_config(work, folder, None), bitmap_fonts)
    problems += ["without the file, fc-match still finds %s: is 70-no-bitmaps.conf in force?" % p for p in found]
    problems += ["without the file, fc-list :lang=ja lists %s" % p for p in sorted(japanese & listed)]
    for problem in problems:
        print(problem)
    print("%s: %d bitmap-only fonts found by family, %d fonts listed for ja, %s"
          % (os.path.basename(confs[0]), len(bitmap_fonts), len(listed), "as it should" if not problems else "wrong"))
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
