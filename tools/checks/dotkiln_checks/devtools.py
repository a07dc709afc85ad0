"""Debian's Chromium in headless mode, driven through the DevTools protocol.

Chromium's --remote-debugging-pipe takes the protocol's messages (JSON, each
ended by a NUL byte) on its file descriptor 3 and answers on 4, so the
standard library is all a driver needs: no websocket, no port. The flags of
browser.py keep it off the network.
"""

import json
import os
import select
import signal
import subprocess
import time

from . import browser


class DevToolsError(Exception):
    pass


class Chromium:
    """One headless Chromium with a fresh profile in `profile_dir` (its own
    messages go to `profile_dir`.log), and one page (a tab) attached;
    `events` collects every event in arrival order."""

    def __init__(self, profile_dir, width=1280, height=900, browser_program=browser.BROWSER):
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()

        def pipes_at_3_and_4():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)

        args = [browser_program] + browser.FLAGS + ["--remote-debugging-pipe",
                                                    "--user-data-dir=" + os.path.abspath(profile_dir),
                                                    "--window-size=%d,%d" % (width, height), "about:blank"]
        self._log_path = os.path.abspath(profile_dir) + ".log"
        os.makedirs(os.path.dirname(self._log_path), exist_ok=True)
        log = open(self._log_path, "wb")
        try:
            # A session of its own, so that closing ends the browser's helper processes too.
            self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                            stderr=log, preexec_fn=pipes_at_3_and_4, pass_fds=(3, 4),
                                            start_new_session=True)
        except OSError as error:
            raise DevToolsError("cannot start %s: %s; install Debian's chromium (tools/install-test-deps.sh)"
                                % (browser_program, error.strerror or error))
        finally:
            log.close()
            os.close(to_browser_read)
            os.close(from_browser_write)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        self.session = None
        targets = self.call("Target.getTargets", timeout=browser.TIMEOUT)["targetInfos"]
        page = next((t for t in targets if t["type"] == "page"), None)
        if page is None:
            page = {"targetId": self.call("Target.createTarget", url="about:blank")["targetId"]}
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self._from_browser], [], [], left)[0]:
                raise DevToolsError("Chromium did not answer in time")
            chunk = os.read(self._from_browser, 1 << 20)
            if not chunk:
                raise DevToolsError("Chromium ended; it wrote:\n%s" % browser.useful_lines(self._errors()))
            self._buffer += chunk
        message, _, self._buffer = self._buffer.partition(b"\0")
        return json.loads(message)

    def _errors(self):
        try:
            with open(self._log_path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def call(self, method, timeout=60, browser_level=False, **params):
        """Sends a command (to the page, unless browser_level) and returns its result."""
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if self.session and not browser_level and not method.startswith(("Target.", "Browser.")):
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            answer = self._read_message(deadline)
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise DevToolsError("%s: %s" % (method, answer["error"].get("message", answer["error"])))
                return answer.get("result", {})
            if "method" in answer:
                self.events.append(answer)

    def pump(self, seconds):
        """Collects the events that come within `seconds`."""
        deadline = time.monotonic() + seconds
        try:
            while True:
                self.events.append(self._read_message(deadline))
        except DevToolsError as error:
            if "in time" not in str(error):
                raise

    def evaluate(self, expression, timeout=60, user_gesture=False):
        """The value of a JavaScript expression in the page (awaited when a
        promise); with user_gesture, run as if the user had clicked."""
        result = self.call("Runtime.evaluate", timeout=timeout, expression=expression, returnByValue=True,
                           awaitPromise=True, userGesture=user_gesture)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise DevToolsError("the page's script failed: %s"
                                % details.get("exception", {}).get("description", details.get("text")))
        return result["result"].get("value")

    def wait_for(self, expression, timeout):
        """Waits until the expression is true in the page; returns the seconds it took."""
        started = time.monotonic()
        while not self.evaluate(expression):
            if time.monotonic() - started > timeout:
                raise DevToolsError("waited %d s in vain for %s" % (timeout, expression))
            self.pump(0.05)
        return time.monotonic() - started

    def close(self):
        try:
            os.write(self._to_browser, json.dumps({"id": 0, "method": "Browser.close"}).encode() + b"\0")
            self.process.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            pass
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        for fd in (self._to_browser, self._from_browser):
            try:
                os.close(fd)
            except OSError:
                pass

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()
