#!/usr/bin/python3
"""Checks the man page against groff and against the program.

    /usr/bin/python3 tools/checks/check_man_page.py MAN_PAGE DOTKILN CONFIGURATION_KEYS

groff must format the page without a warning; the OPTIONS section must
describe every option of `dotkiln -h`, and the CONFIGURATION section every
key of the table of the run's files (CONFIGURATION_KEYS, a program built
beside dotkiln, prints them) and of the kit's configurations, so that
neither falls behind the program.
"""

import re
import subprocess
import sys

import dotkiln_checks  # noqa: F401 (puts the package the shipped files are made with on the path)
from dotkiln_ship.kit import make_config


def sections(page):
    """Section name -> its lines, for the .SH sections of the page."""
    out = {}
    name = None
    for line in page.split("\n"):
        if line.startswith(".SH "):
            name = line[4:].strip().strip('"')
            out[name] = []
        elif name is not None:
            out[name].append(line)
    return out


def tagged(lines):
    """The words of the .TP tag lines (the line after each .TP), without font escapes."""
    words = set()
    for previous, line in zip(lines, lines[1:]):
        if previous.startswith(".TP"):
            text = re.sub(r"^\.[A-Z]+ ?", "", line)
            text = text.replace("\\-", "-").replace('"', "")
            words.update(w for w in re.split(r"[ ,]+", text) if w)
    return words


def config_keys(record, prefix=""):
    for key, value in record.items():
        if isinstance(value, dict):
            yield from config_keys(value, prefix + key + ".")
        else:
            yield prefix + key


def main(argv):
    if len(argv) != 4:
        raise SystemExit(__doc__)
    page_path, dotkiln, keys_program = argv[1], argv[2], argv[3]
    problems = []
    try:
        groff = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", page_path],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    except FileNotFoundError:
        raise SystemExit("cannot start groff: install groff-base (tools/install-test-deps.sh)")
    if groff.returncode != 0 or groff.stderr:
        problems.append("groff warns about %s:\n%s" % (page_path, groff.stderr))

    with open(page_path, encoding="utf-8") as f:
        page = sections(f.read())
    usage = subprocess.run([dotkiln, "-h"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
    options = set(re.findall(r"^  (-\w+)", usage, re.M))
    if not options:
        problems.append("dotkiln -h lists no options:\n" + usage)
    for option in sorted(options - tagged(page.get("OPTIONS", []))):
        problems.append("OPTIONS does not describe %s" % option)
    table_keys = set(subprocess.run([keys_program], stdout=subprocess.PIPE, check=True, text=True).stdout.split())
    if not table_keys:
        problems.append("%s prints no configuration keys" % keys_program)
    keys = table_keys | set(config_keys(make_config("12")))
    for key in sorted(keys - tagged(page.get("CONFIGURATION", []))):
        problems.append("CONFIGURATION does not describe %s" % key)
    print("%s: %d options and %d configuration keys described" % (page_path, len(options), len(keys)))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
