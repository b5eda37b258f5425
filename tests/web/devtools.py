"""Headless Chromium driven over its DevTools pipe (--remote-debugging-pipe: JSON
messages ending in a NUL byte, commands on the browser's fd 3 and answers on its
fd 4), for checks that need to look into a page or act on it: evaluate script,
click, and run script before the page's own."""
import fcntl
import json
import os
import subprocess
import tempfile
import time

from browser import browser_flags, chromium_binary, stop_browser


class DevToolsPage:
    """One browser with one page open at url, until closed."""

    def __init__(self, url, extra_flags=(), before_load=None, autoplay=True):
        self.profile = tempfile.TemporaryDirectory(prefix="vantor-chromium-")
        flags = browser_flags(self.profile.name, autoplay)
        flags += list(extra_flags) + ["--remote-debugging-pipe"]
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()
        # The browser reads commands on fd 3 and writes answers on fd 4; those two
        # are the only ones it inherits (Python's own are not inheritable).
        def wire():
            high_read = fcntl.fcntl(to_browser_read, fcntl.F_DUPFD, 10)
            high_write = fcntl.fcntl(from_browser_write, fcntl.F_DUPFD, 10)
            os.dup2(high_read, 3)
            os.dup2(high_write, 4)
        self.browser = subprocess.Popen(
            [chromium_binary(), *flags, "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True,
            close_fds=False, preexec_fn=wire)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.next_id = 0
        self.pending = b""
        targets = self.command("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.command("Target.attachToTarget", targetId=page["targetId"],
                                    flatten=True)["sessionId"]
        self.command("Page.enable", session=True)
        if before_load:
            self.command("Page.addScriptToEvaluateOnNewDocument", source=before_load,
                         session=True)
        self.command("Page.navigate", url=url, session=True)

    def command(self, method, session=False, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            while b"\0" not in self.pending:
                chunk = os.read(self.from_browser, 65536)
                if not chunk:
                    raise RuntimeError("the browser closed its DevTools pipe")
                self.pending += chunk
            raw, self.pending = self.pending.split(b"\0", 1)
            answer = json.loads(raw)
            if answer.get("id") != self.next_id:
                continue  # an event
            if "error" in answer:
                raise RuntimeError(f"{method}: {answer['error']}")
            return answer.get("result", {})

    def evaluate(self, expression):
        result = self.command("Runtime.evaluate", session=True, expression=expression,
                              returnByValue=True)
        return result.get("result", {}).get("value")

    def wait_for(self, expression, timeout):
        """Polls until expression is truthy; returns its value, or None on timeout."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.2)
        return None

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.command("Input.dispatchMouseEvent", session=True, type=kind, x=x, y=y,
                         button="left", clickCount=1)

    def close(self):
        stop_browser(self.browser)
        os.close(self.to_browser)
        os.close(self.from_browser)
        self.profile.cleanup()
