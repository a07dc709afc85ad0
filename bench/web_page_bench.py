#!/usr/bin/python3
"""How long the web page takes from a card given to all four types' fonts
ready (files offered and previews drawn), in headless Chromium, and how
large the page is.

    /usr/bin/python3 bench/web_page_bench.py PAGE CARD [RUNS]

Each run loads the page afresh (its engine started first, as when a user
opens it and then drops a card), sets CARD on its file input and presses
the button; it prints each run's time and the median of RUNS (3 unless
given). A benchmark, not a test: the time depends on the machine.
"""

import os
import pathlib
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "checks"))

from dotkiln_checks import browser, devtools  # noqa: E402

TIMEOUT = 300


def one_run(page_path, card, work):
    with devtools.Chromium(os.path.join(work, "profile")) as page:
        page.call("Page.enable")
        page.call("Page.navigate", url=pathlib.Path(page_path).resolve().as_uri())
        page.wait_for('!!document.body && document.body.dataset.state === "waiting"', 60)
        root = page.call("DOM.getDocument")["root"]["nodeId"]
        node = page.call("DOM.querySelector", nodeId=root, selector="#card")["nodeId"]
        started = time.monotonic()
        page.call("DOM.setFileInputFiles", nodeId=node, files=[os.path.abspath(card)])
        page.wait_for('document.body.dataset.state === "surveyed"', 60)
        page.evaluate('document.getElementById("build").click()')
        page.wait_for('["ready", "error"].includes(document.body.dataset.state)', TIMEOUT)
        seconds = time.monotonic() - started
        state = page.evaluate("document.body.dataset.state")
        if state != "ready":
            raise SystemExit("the page made no fonts: %s" % page.evaluate('document.getElementById("error").innerText'))
        return seconds


def main(argv):
    if len(argv) not in (3, 4):
        raise SystemExit(__doc__)
    page_path, card = argv[1], argv[2]
    runs = int(argv[3]) if len(argv) == 4 else 3
    size = os.path.getsize(page_path)
    print("%s: %d bytes (%.2f MB)" % (page_path, size, size / 1e6))
    print("%s, %d processors, load average %.1f" % (browser.version(), os.cpu_count(), os.getloadavg()[0]))
    times = []
    with tempfile.TemporaryDirectory() as work:
        for run in range(runs):
            times.append(one_run(page_path, card, os.path.join(work, str(run))))
            print("run %d: %.2f s from the card given to four types' fonts ready" % (run + 1, times[-1]), flush=True)
    print("median of %d runs: %.2f s" % (runs, statistics.median(times)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
