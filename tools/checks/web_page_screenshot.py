#!/usr/bin/python3
"""Takes the README's picture of the web page: the page in headless Chromium
after the card CARD has been given and its four types made, from the top,
WIDTH by HEIGHT pixels (1280 by 1400 unless given).

    /usr/bin/python3 tools/checks/web_page_screenshot.py PAGE CARD PNG [WIDTH HEIGHT]

The README's is docs/web-page.png, of the sample's card
(build/tests/sample/system_card.pce).
"""

import base64
import os
import pathlib
import sys
import tempfile

from dotkiln_checks import devtools


def main(argv):
    if len(argv) not in (4, 6):
        raise SystemExit(__doc__)
    page_path, card, png = argv[1:4]
    width, height = (int(argv[4]), int(argv[5])) if len(argv) == 6 else (1280, 1400)
    with tempfile.TemporaryDirectory() as work, devtools.Chromium(os.path.join(work, "profile")) as page:
        page.call("Emulation.setLocaleOverride", locale="en-US")
        page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                  mobile=False)
        page.call("Page.navigate", url=pathlib.Path(page_path).resolve().as_uri())
        page.wait_for('!!document.body && document.body.dataset.state === "waiting"', 60)
        root = page.call("DOM.getDocument")["root"]["nodeId"]
        node = page.call("DOM.querySelector", nodeId=root, selector="#card")["nodeId"]
        page.call("DOM.setFileInputFiles", nodeId=node, files=[os.path.abspath(card)])
        page.wait_for('document.body.dataset.state === "surveyed"', 60)
        page.evaluate('document.getElementById("build").click()')
        page.wait_for('["ready", "error"].includes(document.body.dataset.state)', 300)
        page.evaluate("document.fonts.ready.then(() => true)")
        shot = page.call("Page.captureScreenshot", format="png",
                         clip={"x": 0, "y": 0, "width": width, "height": height, "scale": 1})
    with open(png, "wb") as f:
        f.write(base64.b64decode(shot["data"]))
    print("wrote %s" % png)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
