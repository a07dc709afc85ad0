"""Runs dotkiln on the sample in a work directory of its own.

The checks keep their outputs apart from the sample: the configuration's
input paths are pointed into the sample, its outputs stay relative to the
work directory, where dotkiln runs.
"""

import json
import os
import shutil
import subprocess


def run_on_sample(dotkiln, sample, work, font_type, batch=False, batch_settings=None):
    """Returns (work directory, configuration, completed process).
    `batch_settings` are added to the configuration's "batch" record."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with open(os.path.join(sample, "dotkiln%s.json" % font_type), encoding="utf-8") as f:
        config = json.load(f)
    for key, value in config["data"].items():
        config["data"][key] = os.path.join(sample, value)
    config["batch"].update(batch_settings or {})
    config_path = os.path.join(work, "dotkiln.json")
    with open(config_path, "w", encoding="utf-8") as f:
        json.dump(config, f)
    args = [dotkiln] + (["-batch"] if batch else []) + [
        "-font_type", font_type, "-config", config_path, "-image", os.path.join(sample, "system_card.pce")]
    result = subprocess.run(args, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    return work, config, result


def run_in_sample(dotkiln, sample):
    """Runs dotkiln with no arguments inside the sample, as a newcomer would:
    the defaults (font type 12, dotkiln.json, system_card.pce) must do.
    Returns (the sample, its dotkiln.json with the input paths made
    absolute or None when there is none, completed process)."""
    config = None
    config_path = os.path.join(sample, "dotkiln.json")
    if os.path.exists(config_path):  # when it is not, dotkiln says so
        with open(config_path, encoding="utf-8") as f:
            config = json.load(f)
        # Outputs of an earlier run would hide one that writes nothing.
        output_folder = os.path.dirname(config["outputBdf"])
        if output_folder:
            shutil.rmtree(os.path.join(sample, output_folder), ignore_errors=True)
        for key, value in config["data"].items():
            config["data"][key] = os.path.join(sample, value)
    result = subprocess.run([dotkiln], cwd=sample, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    return sample, config, result
