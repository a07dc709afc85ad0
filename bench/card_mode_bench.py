#!/usr/bin/python3
"""How long card mode takes to write all four types' files, on 1 and on 4
processors (taskset), median of RUNS (3 unless given).

    /usr/bin/python3 bench/card_mode_bench.py DOTKILN CARD [RUNS]

A benchmark, not a test: the time depends on the machine and its load.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def one_run(dotkiln, card, processors):
    with tempfile.TemporaryDirectory() as work:
        shutil.copyfile(card, os.path.join(work, "card.pce"))
        started = time.monotonic()
        subprocess.run(["taskset", "-c", "0-%d" % (processors - 1), os.path.abspath(dotkiln), "card.pce"],
                       cwd=work, check=True, stdout=subprocess.DEVNULL)
        return time.monotonic() - started


def main(dotkiln, card, runs="3"):
    for processors in (1, 4):
        times = [one_run(dotkiln, card, processors) for _ in range(int(runs))]
        print("%d processor%s: %s, median %.2f s" % (processors, "" if processors == 1 else "s",
                                                     " ".join("%.2f" % t for t in times), statistics.median(times)))


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(*sys.argv[1:])
