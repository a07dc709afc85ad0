"""Runs dotkiln on the sample in a work directory of its own.

The checks keep their outputs apart from the sample: the configuration's
input paths are pointed into the sample, its outputs stay relative to the
work directory, where dotkiln runs.
"""

import json
import os
import shutil
import subprocess


def run_on_sample(dotkiln, sample, work, font_type, batch=False):
    """Returns (work directory, configuration, completed process)."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with open(os.path.join(sample, "dotkiln%s.json" % font_type), encoding="utf-8") as f:
        config = json.load(f)
    for key, value in config["data"].items():
        config["data"][key] = os.path.join(sample, value)
    config_path = os.path.join(work, "dotkiln.json")
    with open(config_path, "w", encoding="utf-8") as f:
        json.dump(config, f)
    args = [dotkiln] + (["-batch"] if batch else []) + [
        "-font_type", font_type, "-config", config_path, "-image", os.path.join(sample, "system_card.pce")]
    result = subprocess.run(args, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    return work, config, result
