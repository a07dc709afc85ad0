"""Runs an installed or unzipped dotkiln as its README says, and compares what
it writes with what the repository build writes from the sample.

The reference is the repository build run inside a copy of the sample, once
per font type; a checked run must give the same BDF font and the same tiles,
byte for byte, in the same output folder (out12/, out16/, ...).
"""

import filecmp
import os
import re
import shutil
import subprocess

from dotkiln_ship.font_types import FONT_TYPES
from dotkiln_ship.kit import config_name

MAX_REPORTED = 5


def make_reference(dotkiln, sample, reference):
    """Runs DOTKILN for every font type inside a fresh copy of the sample."""
    shutil.rmtree(reference, ignore_errors=True)
    shutil.copytree(sample, reference)
    for font_type in FONT_TYPES:
        subprocess.run([dotkiln, "-font_type", font_type, "-config", config_name(font_type),
                        "-image", "system_card.pce"], cwd=reference, check=True, stdout=subprocess.DEVNULL)


def output_problems(reference, run, font_type):
    """How the BDF font and the tiles of RUN differ from the reference's."""
    out = "out" + font_type
    bdf = os.path.join(out, "pcengine%s.bdf" % font_type)
    problems = []
    if not os.path.isfile(os.path.join(run, bdf)):
        return ["%s: no BDF font %s" % (run, bdf)]
    if not filecmp.cmp(os.path.join(reference, bdf), os.path.join(run, bdf), shallow=False):
        problems.append("%s differs from the repository build's" % bdf)

    def tiles(folder):
        pbm = os.path.join(folder, out, "pbm")
        return sorted(name for name in os.listdir(pbm) if name.endswith(".pbm")) if os.path.isdir(pbm) else []

    expected, found = tiles(reference), tiles(run)
    if expected != found:
        missing, extra = sorted(set(expected) - set(found)), sorted(set(found) - set(expected))
        problems.append("%s/pbm: %d tiles missing (%s), %d not made by the repository build (%s)"
                        % (out, len(missing), " ".join(missing[:MAX_REPORTED]),
                           len(extra), " ".join(extra[:MAX_REPORTED])))
    _, differ, errors = filecmp.cmpfiles(os.path.join(reference, out, "pbm"), os.path.join(run, out, "pbm"),
                                         sorted(set(expected) & set(found)), shallow=False)
    if differ or errors:
        problems.append("%s/pbm: %d tiles differ (%s)" % (out, len(differ + errors),
                                                          " ".join((differ + errors)[:MAX_REPORTED])))
    if not expected:
        problems.append("the repository build made no tiles in %s/pbm" % out)
    return problems


def run_problems(command, run, font_type, reference):
    """Runs COMMAND in RUN; returns (completed process, problems)."""
    result = subprocess.run(command, cwd=run, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            stdin=subprocess.DEVNULL)
    problems = []
    if result.returncode != 0:
        problems.append("exit status %d; standard error:\n%s" % (result.returncode,
                                                                 result.stderr.decode("utf-8", "replace")))
    problems += output_problems(reference, run, font_type)
    if "-batch" in command:
        generated = re.findall(rb"^generated (.+?)\r?$", result.stdout, re.M)
        if not generated:
            problems.append("the batch run reported no finished font")
        elif not os.path.isfile(os.path.join(run, generated[-1].decode("utf-8"))):
            problems.append("the finished font %s is not in %s" % (generated[-1].decode("utf-8"), run))
    return result, problems


# The first bytes of each finished font: TrueType outlines in the TTF, the
# bitmap-only OpenType font (sfnt version 1.0 too) and WOFF2.
FINISHED_MAGIC = {".ttf": b"\x00\x01\x00\x00", ".otb": b"\x00\x01\x00\x00", ".woff2": b"wOF2"}


def finished_problems(command, run):
    """Runs COMMAND (a -batch run of a kit configuration) in RUN; returns
    the problems: it must end with status 0 and report a TTF, an OTB and a
    WOFF2, each there with its format's first bytes."""
    result = subprocess.run(command, cwd=run, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            stdin=subprocess.DEVNULL)
    if result.returncode != 0:
        return ["exit status %d; standard error:\n%s" % (result.returncode, result.stderr.decode("utf-8", "replace"))]
    generated = [name.decode("utf-8") for name in re.findall(rb"^generated (.+?)\r?$", result.stdout, re.M)]
    problems = []
    for suffix, magic in FINISHED_MAGIC.items():
        names = [name for name in generated if name.endswith(suffix)]
        if not names:
            problems.append("the run reported no %s font (it reported %s)" % (suffix, ", ".join(generated) or "none"))
            continue
        path = os.path.join(run, names[-1].replace("\\", os.sep))
        if not os.path.isfile(path):
            problems.append("the reported %s is not in %s" % (names[-1], run))
            continue
        with open(path, "rb") as f:
            if f.read(len(magic)) != magic:
                problems.append("%s does not begin as a %s font does" % (names[-1], suffix))
    return problems


def own_builder_problems(dotkiln, kit_dir, card, work):
    """Runs DOTKILN -batch with the kit's configuration of every font type,
    named where KIT_DIR is as installing names it, in folders of WORK, with
    no program on the PATH; returns the problems, by font type."""
    shutil.rmtree(work, ignore_errors=True)
    empty = os.path.join(work, "empty-path")
    os.makedirs(empty)
    problems = []
    saved_path = os.environ.get("PATH")
    os.environ["PATH"] = empty
    try:
        for font_type in FONT_TYPES:
            folder = os.path.join(work, font_type)
            os.makedirs(folder)
            with open(os.path.join(kit_dir, config_name(font_type)), encoding="utf-8") as f:
                text = f.read().replace("@DOTKILN_KIT_DIR@", kit_dir)
            config = os.path.join(folder, config_name(font_type))
            with open(config, "w", encoding="utf-8") as f:
                f.write(text)
            problems += ["font type %s: %s" % (font_type, problem) for problem in
                         finished_problems([dotkiln, "-batch", "-config", config, "-image", card], folder)]
    finally:
        os.environ["PATH"] = saved_path or ""
    return problems
