"""Headless Chromium driven over its DevTools pipe, with the standard library only.

Chromium reads DevTools commands from its file descriptor 3 and writes the
answers and events to its descriptor 4, each message JSON ended by a NUL
(--remote-debugging-pipe): no port, no WebSocket, nothing on the network.
Every wait has a deadline, so a browser that hangs fails the caller in bounded
time instead of holding the test run.
"""

import json
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

# The flags that let Chromium start on a machine without a network and
# without a display, and keep it from calling out (updates, sync, first-run
# pages, name lookups).
QUIET_FLAGS = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-extensions",
    "--disable-default-apps",
    "--mute-audio",
    "--host-resolver-rules=MAP * ~NOTFOUND",
]


class BrowserError(Exception):
    pass


def find_chromium():
    """The browser named by VIMBREL_CHROMIUM, else the first Chromium on PATH."""
    named = os.environ.get("VIMBREL_CHROMIUM")
    if named:
        return shutil.which(named) or (named if os.access(named, os.X_OK) else None)
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Chromium:
    """One headless browser with one page, attached in flat mode."""

    def __init__(self, executable, timeout=30.0):
        self.timeout = timeout
        self.profile = tempfile.mkdtemp(prefix="vimbrel-chromium-")
        self._buffer = b""
        self._next_id = 0
        self._events = []
        commands_read, self._commands = os.pipe()
        self._answers, answers_write = os.pipe()
        flags = QUIET_FLAGS + ["--user-data-dir=" + self.profile, "--remote-debugging-pipe"]
        # The browser refuses to start as root with its sandbox on; our users
        # are not root, so only then is it turned off.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")

        def pipes_as_3_and_4():
            high_read = os.dup(commands_read) if commands_read in (3, 4) else commands_read
            high_write = os.dup(answers_write) if answers_write in (3, 4) else answers_write
            os.dup2(high_read, 3)
            os.dup2(high_write, 4)

        self.process = subprocess.Popen(
            [executable] + flags + ["about:blank"],
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            close_fds=False,
            preexec_fn=pipes_as_3_and_4,
            # Its own process group, so that its helpers end with it.
            start_new_session=True,
        )
        os.close(commands_read)
        os.close(answers_write)
        try:
            self.session = self._attach_page()
        except BaseException:
            self.close()
            raise

    def _attach_page(self):
        deadline = time.monotonic() + self.timeout
        while True:
            targets = self.call("Target.getTargets")["targetInfos"]
            pages = [t for t in targets if t["type"] == "page"]
            if pages:
                break
            if time.monotonic() > deadline:
                raise BrowserError("the browser opened no page")
            time.sleep(0.1)
        answer = self.call("Target.attachToTarget", targetId=pages[0]["targetId"], flatten=True)
        return answer["sessionId"]

    # -------------------------------------------------------------- messages

    def _send(self, method, params, session):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        data = json.dumps(message).encode() + b"\0"
        while data:
            written = os.write(self._commands, data)
            data = data[written:]
        return self._next_id

    def _receive(self, deadline):
        """The next message, or BrowserError once the deadline has passed."""
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise BrowserError("the browser did not answer in time")
            ready, _, _ = select.select([self._answers], [], [], left)
            if not ready:
                continue
            chunk = os.read(self._answers, 1 << 20)
            if not chunk:
                raise BrowserError("the browser closed its pipe (exit code %s)" % self.process.poll())
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=None, **params):
        """Sends a command and returns its result; events met meanwhile are kept."""
        wanted = self._send(method, params, session)
        deadline = time.monotonic() + self.timeout
        while True:
            message = self._receive(deadline)
            if message.get("id") == wanted:
                if "error" in message:
                    raise BrowserError("%s: %s" % (method, message["error"].get("message")))
                return message.get("result", {})
            if "method" in message:
                self._events.append(message)

    def page(self, method, **params):
        return self.call(method, session=self.session, **params)

    def wait_event(self, method):
        """The first kept or coming event of the page called `method`."""
        deadline = time.monotonic() + self.timeout
        while True:
            for i, event in enumerate(self._events):
                if event["method"] == method and event.get("sessionId") == self.session:
                    return self._events.pop(i)
            self._events.append(self._receive(deadline))

    def take_events(self, method):
        """Every kept event of the page called `method`, taken out."""
        taken = [e for e in self._events if e["method"] == method and e.get("sessionId") == self.session]
        self._events = [e for e in self._events if e not in taken]
        return taken

    # -------------------------------------------------------------- page work

    def evaluate(self, expression):
        result = self.page("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            raise BrowserError("script failed: %s" % result["exceptionDetails"].get("text"))
        return result["result"].get("value")

    def close(self):
        if self.process.poll() is None:
            try:
                self._send("Browser.close", {}, None)
            except OSError:
                pass
        try:
            os.close(self._commands)
        except OSError:
            pass
        # Our own child and its helpers, by its id: the browser ends on
        # Browser.close or the closed pipe; a kill if it lingers.
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except OSError:
                pass
            self.process.wait(timeout=10)
        try:
            os.close(self._answers)
        except OSError:
            pass
        shutil.rmtree(self.profile, ignore_errors=True)
