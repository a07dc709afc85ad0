#!/usr/bin/python3
"""Runs an installed or unzipped dotkiln as its README says, and checks it
against the repository build.

    /usr/bin/python3 tools/checks/check_kit_run.py reference DOTKILN SAMPLE_DIR REFERENCE_DIR
    /usr/bin/python3 tools/checks/check_kit_run.py run REFERENCE_DIR RUN_DIR FONT_TYPE -- COMMAND...
    /usr/bin/python3 tools/checks/check_kit_run.py finished RUN_DIR -- COMMAND...
    /usr/bin/python3 tools/checks/check_kit_run.py own-builder DOTKILN KIT_DIR CARD WORK_DIR

`reference` runs the repository build DOTKILN for every font type inside a
fresh copy of the sample (tools/checks/make_sample.py), in REFERENCE_DIR.
`run` runs COMMAND in RUN_DIR; it must end with exit status 0 and write the
BDF font and tiles of FONT_TYPE byte for byte as the reference has them, in
the same output folder. A COMMAND with -batch must report a finished font
that is there. Exits 1 with what differs.
`finished` runs COMMAND, a -batch run of a kit configuration, in RUN_DIR:
it must end with exit status 0 and make a TTF, an OTB and a WOFF2 (the
caller leaves no other program where it would be found).
`own-builder` runs DOTKILN -batch on CARD with KIT_DIR's configuration of
every font type (the kit folder named in it as installing names it), with
nothing on the PATH: each must make its TTF, OTB and WOFF2.
"""

import os
import sys

from dotkiln_checks.kit_check import finished_problems, make_reference, own_builder_problems, run_problems


def report(what, problems):
    if problems:
        print("FAIL %s" % what, file=sys.stderr)
        for problem in problems:
            print("  " + problem, file=sys.stderr)
        raise SystemExit(1)


def main(argv):
    if len(argv) == 5 and argv[1] == "reference":
        make_reference(argv[2], argv[3], argv[4])
        return
    if len(argv) > 4 and argv[1] == "finished" and argv[3] == "--":
        report(" ".join(argv[4:]), finished_problems(argv[4:], argv[2]))
        print("%s: a TTF, an OTB and a WOFF2" % " ".join(argv[4:]))
        return
    if len(argv) == 6 and argv[1] == "own-builder":
        dotkiln, kit_dir, card, work = (os.path.abspath(path) for path in argv[2:])
        report("the kit's configurations with no program on the PATH", own_builder_problems(dotkiln, kit_dir, card, work))
        print("every font type's kit configuration makes its TTF, OTB and WOFF2 with no program on the PATH")
        return
    if len(argv) < 7 or argv[1] != "run" or argv[5] != "--":
        raise SystemExit(__doc__)
    reference, run, font_type, command = argv[2], argv[3], argv[4], argv[6:]
    _, problems = run_problems(command, run, font_type, reference)
    if problems:
        print("FAIL font type %s: %s" % (font_type, " ".join(command)), file=sys.stderr)
        for problem in problems:
            print("  " + problem, file=sys.stderr)
        raise SystemExit(1)
    print("font type %-6s %s: BDF font and tiles as the repository build's" % (font_type, " ".join(command)))


if __name__ == "__main__":
    main(sys.argv)
