"""A screenshot of a page from disk by Debian's Chromium in headless mode.

The flags keep it off the network (this and CI machines have none; without
them it keeps trying Google's hosts), out of any profile but a new one, and
at one device pixel per CSS pixel, so a page's pixel positions are the
screenshot's.
"""

import os
import pathlib
import signal
import subprocess

BROWSER = "chromium"
TIMEOUT = 120  # seconds for one start, load and screenshot; it takes 1 to 5 here
FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--disable-extensions", "--force-device-scale-factor=1", "--hide-scrollbars"]
# Lines Chromium writes on every start on a machine without a D-Bus or a
# desktop; they say nothing about the page.
NOISE = ("dbus", "unexpected operator", "Fontconfig", "ALSA", "libva")


class BrowserError(Exception):
    pass


def useful_lines(text, count=10):
    lines = [line for line in text.splitlines() if line.strip() and not any(n in line for n in NOISE)]
    return "\n".join("  " + line for line in lines[-count:])


def version(browser=BROWSER):
    try:
        result = subprocess.run([browser, "--version"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                text=True, timeout=30)
    except (OSError, subprocess.TimeoutExpired):
        return browser
    return result.stdout.strip() or browser


def screenshot(page_path, png_path, width, height, profile_dir, browser=BROWSER, timeout=TIMEOUT):
    """Loads the page in a window of width by height pixels and writes the
    window's picture to png_path; raises BrowserError saying why it could not."""
    args = [browser] + FLAGS + ["--user-data-dir=" + os.path.abspath(profile_dir),
                                "--window-size=%d,%d" % (width, height),
                                "--screenshot=" + os.path.abspath(png_path),
                                pathlib.Path(page_path).resolve().as_uri()]
    if os.path.exists(png_path):
        os.remove(png_path)
    try:
        # A session of its own, so that a timeout ends the browser's helper processes too.
        process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                   start_new_session=True)
    except OSError as error:
        raise BrowserError("cannot start %s: %s; install Debian's chromium (tools/install-test-deps.sh)"
                           % (browser, error.strerror or error))
    try:
        output, _ = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        output, _ = process.communicate()
        raise BrowserError("%s did not load %s and take its screenshot within %d s; it wrote:\n%s"
                           % (browser, page_path, timeout, useful_lines(output)))
    if process.returncode != 0 or not os.path.exists(png_path):
        raise BrowserError("%s ended with exit status %d without a screenshot of %s; it wrote:\n%s\n"
                           "(it runs as: %s)" % (browser, process.returncode, page_path,
                                                 useful_lines(output), " ".join(args)))
