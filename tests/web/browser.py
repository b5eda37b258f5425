"""Headless Chromium's WebGL 2, opening pages of a SiteServer.

Its WebGL draws through one of two software rasterisers, VANTOR_WEB_GL names which:
- llvmpipe: ANGLE on the X display's OpenGL, which is Mesa's llvmpipe, the
  rasteriser the native build draws with; the default when DISPLAY is set (run it
  under scripts/with-display). Frames then differ from native captures only where
  our code does, not where two rasterisers round polygon edges apart.
- swiftshader: Chromium's own software Vulkan under ANGLE; the default without a
  display."""
import os
import shutil
import signal
import subprocess
import tempfile
import time

CHROMIUM_FLAGS = [
    "--headless=new",
    "--use-gl=angle",
    "--ignore-gpu-blocklist",
    "--autoplay-policy=no-user-gesture-required",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows",
    "--window-size=1024,768",
]


WEBGL_FLAGS = {
    "llvmpipe": ["--use-angle=gl"],
    "swiftshader": ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
}
WEBGL = os.environ.get("VANTOR_WEB_GL") or (
    "llvmpipe" if os.environ.get("DISPLAY") else "swiftshader")
if WEBGL not in WEBGL_FLAGS:
    raise RuntimeError(f"VANTOR_WEB_GL={WEBGL}: expected one of {', '.join(WEBGL_FLAGS)}")
CHROMIUM_FLAGS += WEBGL_FLAGS[WEBGL]


def chromium_binary():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise RuntimeError("chromium is not installed (scripts/web installs it)")


def browser_flags(profile_dir, autoplay=True):
    """The shared flags, a profile of its own, and no sandbox where run as root
    (Chromium refuses it there)."""
    flags = [flag for flag in CHROMIUM_FLAGS
             if autoplay or not flag.startswith("--autoplay-policy")]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    return flags + [f"--user-data-dir={profile_dir}"]


def stop_browser(browser):
    """Ends the browser's own process group: its renderer and GPU processes go too."""
    try:
        os.killpg(browser.pid, signal.SIGTERM)
        browser.wait(10)
    except subprocess.TimeoutExpired:
        os.killpg(browser.pid, signal.SIGKILL)
        browser.wait()
    except ProcessLookupError:
        pass


def run_page(server, page, timeout):
    """Opens page (a path and query on the server) and waits until it reports that
    its program ended. Returns the server's collection: the files the page sent,
    the exit code and the printed lines; raises TimeoutError when none came."""
    collection = server.new_collection()
    with tempfile.TemporaryDirectory(prefix="vantor-chromium-") as profile:
        browser = subprocess.Popen(
            [chromium_binary(), *browser_flags(profile), server.url(page)],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            if not collection.done.wait(timeout):
                raise TimeoutError(f"{page}: no result within {timeout} s")
        finally:
            stop_browser(browser)
    return collection


def screenshot(url, path, budget_ms, timeout):
    """Chromium's own screenshot of url after budget_ms of virtual time, as a user
    takes one from the command line: virtual time jumps ahead while the page waits
    on timers and stands still while it works, and the picture is taken when the
    budget is spent. Returns the seconds it took and the page's console lines;
    raises TimeoutError when it did not return within timeout."""
    with tempfile.TemporaryDirectory(prefix="vantor-chromium-") as profile:
        log_path = os.path.join(profile, "browser.log")
        with open(log_path, "wb") as log:
            browser = subprocess.Popen(
                [chromium_binary(), *browser_flags(profile), "--enable-logging=stderr",
                 f"--screenshot={path}", f"--virtual-time-budget={budget_ms}", url],
                stdout=subprocess.DEVNULL, stderr=log, start_new_session=True)
            started = time.monotonic()
            try:
                browser.wait(timeout)
            except subprocess.TimeoutExpired:
                raise TimeoutError(f"{url}: no screenshot within {timeout} s") from None
            finally:
                stop_browser(browser)
        with open(log_path, encoding="utf-8", errors="replace") as log:
            console = [line for line in log if ":CONSOLE" in line]
    return time.monotonic() - started, console
