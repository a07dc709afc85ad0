#!/usr/bin/python3
"""Checks the web page (dotkiln.html) in headless Chromium against the program.

    /usr/bin/python3 tools/checks/check_web_page.py check PAGE DOTKILN KIT_DIR CARD WORK_DIR
    /usr/bin/python3 tools/checks/check_web_page.py skip REASON

`check` loads PAGE from file:// in Debian's Chromium, driven through the
DevTools protocol, and in steps:

1. makes the command line's fonts: `DOTKILN -batch` with dotkiln's own
   builder, "batch"."otb" and "batch"."woff2", with KIT_DIR's configuration
   of each font type (written into WORK_DIR), on CARD, and card mode's PCF
   fonts and fontconfig file (`DOTKILN card.pce` on a copy of CARD);
2. in a 1366x650 window, sets CARD on the page's file input, checks what
   the page found, makes all four types, checks that the fonts and which
   file to install where come into view with the keyboard's focus, and the
   grids are hidden from screen readers behind a summary, downloads every
   file it offers and its zip, and compares each byte for byte with the
   command line's;
3. compares each type's preview grid at the font's own size, in a
   screenshot, with the command line's BDF font (the specimen page's check);
4. gives a second card (the sample with two glyphs changed) and makes its
   fonts, and while they are made gives the sample card again: the page
   offers the sample's fonts only, byte for byte the command line's, under
   its name; a card dropped on the page is shown as the chosen file;
5. after a build, gives files that are no card (a JPEG, 256 KiB of random
   bytes, an empty file, one of 262145 bytes, one of 5 MiB): each is refused
   when given, its error shown alone, Make disabled;
6. switches the language to Japanese and back to English, and in Japanese
   refuses a file that is no card and makes the fonts of one with no
   English sentence on the page;
7. fails on any request the page made that is not the page itself, data:
   or blob:, and on any error the page's script logged.

`skip` says why the check cannot run and exits with 77, which CTest counts
as skipped: the page is built only where emscripten is installed.
"""

import base64
import datetime
import io
import json
import os
import pathlib
import random
import re
import shutil
import subprocess
import sys
import time
import zipfile

from fontTools.ttLib import TTFont
from PIL import Image

from check_browser_specimen import compare
from dotkiln_checks import browser, devtools
from dotkiln_ship import card_layout
from dotkiln_ship.font_types import FONT_TYPES

SKIPPED = 77
TYPES = tuple(FONT_TYPES)
SUFFIXES = (".bdf", ".ttf", ".otb", ".woff2")
BUILD_TIMEOUT = 300  # seconds for the four types; about 20 here
BUILD_SECONDS_OF_ONE_CARD = 8  # a little more than the four types take on an idle machine
JAPANESE = "カードのデータはこのコンピューターの外に出ません"
ENGLISH = "Your card never leaves this computer"
# Three English words in a row: a sentence left untranslated.
ENGLISH_SENTENCE = re.compile(r"[A-Za-z]{2,}(?:[ ,']+[A-Za-z]{2,}){2,}")


class Problems:
    def __init__(self):
        self.found = []

    def check(self, condition, text):
        if not condition:
            self.found.append(text)
            print("FAILED: " + text)
        return condition


def step(text):
    print("--- " + text, flush=True)


def command_line_fonts(dotkiln, kit_dir, card, work):
    """{file name: bytes} of the command line's four types, by its own names,
    and {font type: the name of its BDF font}."""
    files, bdf_names = {}, {}
    for font_type in TYPES:
        folder = os.path.join(work, "command-line", font_type)
        os.makedirs(folder)
        with open(os.path.join(kit_dir, "dotkiln%s.json" % font_type), encoding="utf-8") as f:
            text = f.read().replace("@DOTKILN_KIT_DIR@", kit_dir)
        config = json.loads(text)
        config["batch"].update({"builder": "dotkiln", "otb": "font.otb", "woff2": "font.woff2"})
        config_path = os.path.join(folder, "dotkiln.json")
        with open(config_path, "w", encoding="utf-8") as f:
            json.dump(config, f)
        result = subprocess.run([os.path.abspath(dotkiln), "-batch", "-font_type", font_type, "-config", config_path, "-image", card],
                                cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if result.returncode != 0:
            raise SystemExit("dotkiln -batch for font type %s failed (%d):\n%s"
                             % (font_type, result.returncode, result.stdout))
        ttf = [line.split(" ", 1)[1] for line in result.stdout.splitlines()
               if line.startswith("generated ") and line.endswith(".ttf")][-1]
        stem = os.path.splitext(ttf)[0]
        bdf_names[font_type] = stem + ".bdf"
        for suffix, path in zip(SUFFIXES, (config["outputBdf"], ttf, "font.otb", "font.woff2")):
            with open(os.path.join(folder, path), "rb") as f:
                files[stem + suffix] = f.read()
    # The PCF fonts and the fontconfig file, which only card mode makes: card
    # mode's, on a copy of CARD.
    folder = os.path.join(work, "command-line", "card")
    os.makedirs(folder)
    shutil.copyfile(card, os.path.join(folder, "card.pce"))
    result = subprocess.run([os.path.abspath(dotkiln), "card.pce"], cwd=folder, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        raise SystemExit("dotkiln card.pce failed (%d):\n%s" % (result.returncode, result.stdout))
    fonts = os.path.join(folder, "card-fonts")
    for name in sorted(os.listdir(fonts)):
        if name.endswith((".pcf", ".conf")):
            with open(os.path.join(fonts, name), "rb") as f:
                files[name] = f.read()
    return files, bdf_names


def set_file(page, path):
    root = page.call("DOM.getDocument")["root"]["nodeId"]
    node = page.call("DOM.querySelector", nodeId=root, selector="#card")["nodeId"]
    page.call("DOM.setFileInputFiles", nodeId=node, files=[os.path.abspath(path)])


def choose_language(page, language):
    page.evaluate('(() => { const choice = document.getElementById("language"); choice.value = "%s";'
                  ' choice.dispatchEvent(new Event("change")); })()' % language)


def state_in(*states):
    return "!!document.body && %s.includes(document.body.dataset.state)" % json.dumps(list(states))


def text_of(page, element_id):
    return page.evaluate("document.getElementById(%s).innerText" % json.dumps(element_id))


def second_card(card, work):
    """The sample card with its second kanji inverted in both sizes: a card
    whose fonts differ from the sample's."""
    with open(card, "rb") as f:
        data = bytearray(f.read())
    start = len(data) % (256 * 1024)  # a copier header first
    for offset, size in ((card_layout.START_16 + card_layout.RECORD_16, card_layout.RECORD_16),
                         (card_layout.START_12 + card_layout.RECORD_12, card_layout.RECORD_12)):
        for at in range(start + offset, start + offset + size):
            data[at] ^= 0xFF
    path = os.path.join(work, "second.pce")
    with open(path, "wb") as f:
        f.write(data)
    return path


def choose_types(page, *numbers):
    page.evaluate('document.querySelectorAll(\'input[name="type"]\').forEach((box) => {'
                  ' box.checked = %s.includes(Number(box.value)); })' % json.dumps(list(numbers)))


def compare_downloads(problems, page, work, expected, what):
    downloaded = download_all(page, work)
    zip_name = page.evaluate('document.getElementById("zip").download')
    for name, data in sorted(expected.items()):
        got = downloaded.get(name)
        if problems.check(got is not None, "%s: the page offers no %s" % (what, name)):
            problems.check(got == data, "%s: %s: the page's %d bytes differ from the command line's %d"
                           % (what, name, len(got), len(data)))
    extra = sorted(set(downloaded) - set(expected) - {zip_name})
    problems.check(not extra, "%s: the page offers files the command line does not make: %s" % (what, extra))
    if problems.check(zip_name in downloaded, "%s: the page's zip %s was not downloaded" % (what, zip_name)):
        zip_path = os.path.join(work, "downloads", zip_name)
        with zipfile.ZipFile(zip_path) as archive:
            problems.check(archive.testzip() is None, "%s: the zip's CRC of a file is wrong" % what)
            held = {info.filename: archive.read(info) for info in archive.infolist()}
            dates = {info.date_time for info in archive.infolist()}
        problems.check(held == expected, "%s: the zip holds %s, not the command line's files" % (what, sorted(held)))
        # Each file is dated as the fonts date themselves (head.created, seconds since 1904).
        ttf = next(data for name, data in sorted(expected.items()) if name.endswith(".ttf"))
        made = datetime.datetime(1904, 1, 1) + datetime.timedelta(seconds=TTFont(io.BytesIO(ttf))["head"].created)
        problems.check(dates == {made.timetuple()[:6]}, "%s: the zip's files are dated %s, not as the fonts (%s)"
                       % (what, sorted(dates), made.isoformat()))
    return zip_name


def download_all(page, work):
    """{name: bytes} of every file link and of the zip, clicked as a user would."""
    folder = os.path.join(work, "downloads")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    page.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=os.path.abspath(folder),
              eventsEnabled=True)
    names = page.evaluate('Array.from(document.querySelectorAll("a[data-file]"), (a) => a.download)')
    names.append(page.evaluate('document.getElementById("zip").download'))
    click_downloads(page, names)
    return downloaded_files(folder, names)


def click_downloads(page, names):
    selectors = ['a[data-file="%s"]' % name for name in names[:-1]] + ["#zip"]
    # One at a time, each a click of the user's: Chromium holds back a burst
    # of downloads that no user asked for, and now and then one click of a
    # quick series; a click that starts no download is made once more.
    for selector in selectors:
        for _ in range(2):
            seen = len(page.events)
            page.evaluate("document.querySelector(%s).click()" % json.dumps(selector), user_gesture=True)
            if wait_for_download(page, seen):
                break


def wait_for_download(page, seen, begin_timeout=5, timeout=60):
    """Whether a download began (within begin_timeout seconds) after event
    number `seen`, and completed."""
    started = time.monotonic()
    guid = None
    while time.monotonic() - started < (timeout if guid else begin_timeout):
        for event in page.events[seen:]:
            params = event.get("params", {})
            if event["method"] == "Browser.downloadWillBegin" and guid is None:
                guid = params["guid"]
            elif event["method"] == "Browser.downloadProgress" and params.get("guid") == guid \
                    and params["state"] in ("completed", "canceled"):
                return params["state"] == "completed"
        page.pump(0.05)
    return False


def downloaded_files(folder, names):
    files = {}
    for name in names:
        path = os.path.join(folder, name)
        if os.path.exists(path):
            with open(path, "rb") as f:
                files[name] = f.read()
    return files


def grid_picture(page, work, font_type, type_number):
    """The preview's native grid of one type as a picture, and its layout."""
    page.evaluate('(() => { const choice = document.getElementById("preview-type"); choice.value = "%d";'
                  ' choice.dispatchEvent(new Event("change")); })()' % type_number)
    page.evaluate("document.fonts.ready.then(() => true)")
    box = page.evaluate('(() => { const grid = document.getElementById("grid-1");'
                        ' const rect = grid.getBoundingClientRect();'
                        ' return {x: rect.left + scrollX, y: rect.top + scrollY, width: rect.width,'
                        ' height: rect.height, layout: JSON.parse(grid.dataset.layout)}; })()')
    shot = page.call("Page.captureScreenshot", format="png", captureBeyondViewport=True,
                     clip={"x": box["x"], "y": box["y"], "width": box["width"], "height": box["height"], "scale": 1})
    path = os.path.join(work, "grid%s.png" % font_type)
    with open(path, "wb") as f:
        f.write(base64.b64decode(shot["data"]))
    return Image.open(path).convert("L"), box["layout"], path


def check(page_path, dotkiln, kit_dir, card, work):
    problems = Problems()
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    kit_dir, card = os.path.abspath(kit_dir), os.path.abspath(card)

    step("1. the command line's fonts of %s" % card)
    expected, bdf_names = command_line_fonts(dotkiln, kit_dir, card, work)

    with open(page_path, encoding="utf-8") as f:
        page_text = f.read()
    problems.check("connect-src 'none'" in page_text and "default-src 'none'" in page_text,
                   "the page's Content-Security-Policy does not forbid requests (connect-src and default-src 'none')")
    print("the page: %d bytes" % len(page_text.encode("utf-8")))

    page_url = pathlib.Path(page_path).resolve().as_uri()
    with devtools.Chromium(os.path.join(work, "profile")) as page:
        for domain in ("Runtime", "Network", "Page", "Log", "DOM"):
            page.call(domain + ".enable")
        # The page's own language at first: English, so that switching shows both.
        page.call("Emulation.setLocaleOverride", locale="en-US")
        # A small laptop's window: the fonts must still come into view.
        page.call("Emulation.setDeviceMetricsOverride", width=1366, height=650, deviceScaleFactor=1, mobile=False)
        page.call("Page.navigate", url=page_url)
        page.wait_for(state_in("waiting", "error"), 60)
        problems.check(page.evaluate("document.body.dataset.state") == "waiting",
                       "the page did not start: %s" % text_of(page, "error"))
        offered = page.evaluate('Array.from(document.querySelectorAll(\'input[name="type"]\'), '
                                '(box) => box.parentElement.querySelector("b").textContent).join(" ")')
        problems.check(offered == " ".join(TYPES),
                       "the page offers the font types %r, not the program's %r" % (offered, " ".join(TYPES)))

        step("2. the sample card on the page's file input, all four types")
        set_file(page, card)
        page.wait_for(state_in("surveyed", "error"), 60)
        found = text_of(page, "found")
        problems.check("262144" in found and "3.0" in found,
                       "the page does not show the card's size and version; it shows:\n" + found)
        page.evaluate('document.getElementById("build").click()')
        seconds = page.wait_for(state_in("ready", "error"), BUILD_TIMEOUT)
        print("the page made the fonts in %.1f s: %s" % (seconds, text_of(page, "progress-text")))
        problems.check(page.evaluate("document.body.dataset.state") == "ready",
                       "the page made no fonts: %s" % text_of(page, "error"))
        problems.check(not text_of(page, "warnings").strip(),
                       "the page warns of the sample card: " + text_of(page, "warnings"))
        view = page.evaluate('(() => { const heading = document.getElementById("results-heading");'
                             ' const uses = document.getElementById("uses").getBoundingClientRect();'
                             ' return {focused: document.activeElement === heading,'
                             ' top: heading.getBoundingClientRect().top, bottom: uses.bottom, height: innerHeight,'
                             ' uses: document.getElementById("uses").innerText,'
                             ' hidden: document.getElementById("grids").getAttribute("aria-hidden"),'
                             ' summary: document.getElementById("grids-summary").innerText}; })()')
        problems.check(view["focused"] and -1 <= view["top"] and view["bottom"] <= view["height"],
                       "the fonts made, the page does not bring them and what to do with them into view "
                       "in a 1366x650 window: %s" % view)
        problems.check(all(word in view["uses"] for word in (".ttf", "Windows", ".otb", "Linux", ".woff2", ".bdf", "ANK")),
                       "the page does not say which file to install where: " + view["uses"])
        problems.check(view["hidden"] == "true" and "glyphs" in view["summary"],
                       "the preview grids are not hidden from screen readers behind a summary: %s" % view)
        compare_downloads(problems, page, work, expected, "the sample card")
        print("%d files compared with the command line's, and the zip" % len(expected))

        step("3. the preview's grid at the font's own size against the BDF font")
        for number, font_type in enumerate(TYPES):
            picture, layout, shot = grid_picture(page, work, font_type, number)
            bdf_path = os.path.join(work, bdf_names[font_type])
            with open(bdf_path, "wb") as f:
                f.write(expected[bdf_names[font_type]])
            differing, grid_problems = compare(layout, picture, bdf_path, "type %s, %s" % (font_type, shot))
            problems.check(not differing and not grid_problems,
                           "the preview of type %s differs from its BDF font" % font_type)

        step("4. a second card given while the first card's fonts are made")
        second = second_card(card, work)
        second_expected, _ = command_line_fonts(dotkiln, kit_dir, second, os.path.join(work, "second"))
        problems.check(second_expected != expected, "the second card's fonts are the sample's")
        set_file(page, second)
        page.wait_for(state_in("surveyed", "error"), 60)
        page.evaluate('document.getElementById("build").click()')
        page.wait_for(state_in("building"), 60)
        set_file(page, card)
        page.wait_for(state_in("surveyed", "error"), 60)
        problems.check(not page.evaluate('document.getElementById("build").disabled'),
                       "the page does not offer to make the second card's fonts")
        # Long enough for the first card's build to have ended, had it gone on.
        page.pump(BUILD_SECONDS_OF_ONE_CARD)
        problems.check(page.evaluate('document.getElementById("results").hidden')
                       and page.evaluate("document.body.dataset.state") == "surveyed",
                       "the page shows fonts before the second card's are made: " + text_of(page, "progress-text"))
        page.evaluate('document.getElementById("build").click()')
        page.wait_for(state_in("building"), 60)
        problems.check(page.evaluate('document.getElementById("build").disabled'),
                       "the page offers Make again while it makes the fonts")
        page.wait_for(state_in("ready", "error"), BUILD_TIMEOUT)
        zip_name = compare_downloads(problems, page, work, expected, "the card given while another's fonts were made")
        problems.check(zip_name == "system_card-fonts.zip", "the zip of system_card.pce is named " + zip_name)
        page.evaluate('(() => { const files = new DataTransfer();'
                      ' files.items.add(new File([new Uint8Array(%d)], "dropped.pce"));'
                      ' document.getElementById("drop").dispatchEvent(new DragEvent("drop",'
                      ' {dataTransfer: files, bubbles: true, cancelable: true})); })()' % (256 * 1024))
        page.wait_for(state_in("surveyed", "error"), 60)
        chosen = page.evaluate('Array.from(document.getElementById("card").files, (file) => file.name)')
        problems.check(chosen == ["dropped.pce"], "after a drop of dropped.pce the page's file input holds %s" % chosen)
        problems.check("dropped.pce" in text_of(page, "found"), "the page does not show the dropped card")

        step("5. files that are no card, given after a build")
        # The dropped card (blank) makes its fonts, of one type: the errors
        # that follow must stand alone.
        choose_types(page, 0)
        page.evaluate('document.getElementById("build").click()')
        page.wait_for(state_in("ready", "error"), BUILD_TIMEOUT)
        problems.check(page.evaluate("document.body.dataset.state") == "ready",
                       "the page made no fonts of a blank card: %s" % text_of(page, "error"))
        no_cards = [
            ("photo.jpg", b"\xff\xd8\xff\xe0" + bytes(730620), "photo.jpg is not a System Card image: it is a JPEG picture"),
            ("noise.pce", random.Random(24).randbytes(256 * 1024),
             "noise.pce is not a System Card image: its first kanji"),
            ("empty.pce", b"", "empty.pce is not a System Card image: it is empty"),
            ("long.pce", bytes(256 * 1024 + 1), "long.pce is not a System Card image: it holds 262145 bytes"),
            ("large.pce", bytes(5 * 1024 * 1024), "large.pce: the file holds 5242880 bytes"),
        ]
        for name, data, words in no_cards:
            path = os.path.join(work, name)
            with open(path, "wb") as f:
                f.write(data)
            set_file(page, path)
            page.wait_for(state_in("error", "surveyed"), 60)
            error = text_of(page, "error")
            print(error.replace("\n", " "))
            problems.check(words in error, "the page does not refuse %s as it should; it shows:\n%s" % (name, error))
            problems.check(page.evaluate('document.getElementById("build").disabled'),
                           "the page offers to make fonts of %s" % name)
            problems.check(not text_of(page, "progress-text").strip() and not text_of(page, "warnings").strip()
                           and page.evaluate('document.getElementById("results").hidden'),
                           "the error of %s is not alone: the page also shows %r, %r"
                           % (name, text_of(page, "progress-text"), text_of(page, "warnings")))

        step("6. the language, Japanese and back to English")
        shown = {}
        for language in ("ja", "en"):
            choose_language(page, language)
            shown[language] = page.evaluate("document.body.innerText")
        problems.check(JAPANESE in shown["ja"] and ENGLISH not in shown["ja"],
                       "switched to Japanese, the page does not say %s" % JAPANESE)
        problems.check(ENGLISH in shown["en"] and JAPANESE not in shown["en"],
                       "switched back to English, the page does not say %s" % ENGLISH)
        # In Japanese, every message in Japanese: a file that is no card, a
        # card, its fonts made.
        choose_language(page, "ja")
        problems.check(page.evaluate("document.title").startswith("dotkiln：システムカード"),
                       "in Japanese the page's title is " + page.evaluate("document.title"))
        english = []
        for path, final in ((os.path.join(work, "noise.pce"), "error"), (card, "ready")):
            set_file(page, path)
            page.wait_for(state_in("surveyed", "error"), 60)
            if final == "ready":
                page.evaluate('document.getElementById("build").click()')
                page.wait_for(state_in("ready", "error"), BUILD_TIMEOUT)
            english += ENGLISH_SENTENCE.findall(page.evaluate("document.body.innerText"))
        problems.check(not english, "in Japanese the page shows English sentences: %s" % english[:5])
        choose_language(page, "en")

        step("7. requests and errors the page caused")
        page.pump(0.5)
        requests = [event["params"]["request"]["url"] for event in page.events
                    if event["method"] == "Network.requestWillBeSent"]
        foreign = [url for url in requests if url != page_url and not url.startswith(("data:", "blob:"))]
        problems.check(not foreign, "the page made requests: %s" % foreign[:5])
        errors = [event["params"]["entry"]["text"][:200] for event in page.events
                  if event["method"] == "Log.entryAdded" and event["params"]["entry"]["level"] == "error"]
        errors += [event["params"]["exceptionDetails"].get("text", "")[:200] for event in page.events
                   if event["method"] == "Runtime.exceptionThrown"]
        problems.check(not errors, "the page logged errors: %s" % errors[:5])
        print("%d requests, all the page's own: %s" % (len(requests), ", ".join(
            sorted({url.split(":", 1)[0] + ":" for url in requests}))))

    print("---")
    if problems.found:
        print("%d problems:\n%s" % (len(problems.found), "\n".join(problems.found)))
        return 1
    print("the page in %s makes the command line's fonts, previews them as their BDF fonts, warns and stops "
          "as the command line does, speaks both languages and makes no request" % browser.version())
    return 0


def main(argv):
    if len(argv) == 3 and argv[1] == "skip":
        print("skipped: " + argv[2])
        return SKIPPED
    if len(argv) == 7 and argv[1] == "check":
        if shutil.which(browser.BROWSER) is None:
            print("skipped: %s is not installed (tools/install-test-deps.sh installs it)" % browser.BROWSER)
            return SKIPPED
        return check(*argv[2:])
    raise SystemExit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
