#!/usr/bin/env python3
"""The demo in headless Chromium (SwiftShader's WebGL 2) beside the native build
(the same OpenGL ES 3.0 renderer) in the same run: per scene, the median and
99th-percentile frame-to-frame times on the virtual clock (the demo's --profile,
so both draw the same frames), and the ratios; the time from opening the page to
its first frame; and the site's transfer size (the demo's page, script,
WebAssembly and data, as served and gzip-compressed). The host's load average
before and after each run is printed with the figures, since a shared host
slows both. Prints a Markdown section.

Usage: web_bench.py SITE_DIR NATIVE_BIN_DIR [UNTIL_TICK]
"""
import gzip
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "web"))
from browser import run_page  # noqa: E402
from site_server import SiteServer  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
SIZE_GOAL_MB = 8
FIRST_FRAME_GOAL_MS = 3000


def browser_profile(site, until):
    server = SiteServer(site)
    try:
        args = "--window+--profile+/tmp/frames.txt" + (f"+--until+{until}" if until else "")
        collection = run_page(server, f"demo/?collect=/tmp&args={args}", timeout=1800)
    finally:
        server.close()
    if collection.code != 0 or "frames.txt" not in collection.files:
        sys.exit(f"The demo did not finish in the browser:\n{collection.log}")
    return collection.files["frames.txt"].decode(), collection.first_frame_ms


def native_profile(native_bin, until):
    with tempfile.TemporaryDirectory() as work:
        out = Path(work) / "frames.txt"
        env = dict(os.environ, VANTOR_RENDERER="gles")
        args = [str(native_bin / "vantor-demo"), "--window", "--profile", str(out)]
        if until:
            args += ["--until", str(until)]
        subprocess.run([str(ROOT / "scripts" / "with-display"), *args], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return out.read_text()


class Timed:
    """The wall time of a run and the host's one-minute load average at its ends."""

    def __enter__(self):
        self.load_before = os.getloadavg()[0]
        self.started = time.monotonic()
        return self

    def __exit__(self, *exc):
        self.seconds = time.monotonic() - self.started
        self.load_after = os.getloadavg()[0]

    def describe(self):
        return (f"{self.seconds:.0f} s, load average {self.load_before:.1f} before and "
                f"{self.load_after:.1f} after")


def scene_rows(profile):
    """scene -> (median_ms, p99_ms) from the demo's profile table."""
    rows = {}
    for line in profile.splitlines()[1:]:
        fields = line.split()
        if len(fields) >= 4:
            rows[fields[0]] = (float(fields[2]), float(fields[3]))
    return rows


def transfer_sizes(site):
    files = [p for p in (site / "demo").iterdir() if p.is_file()]
    raw = sum(p.stat().st_size for p in files)
    packed = sum(len(gzip.compress(p.read_bytes(), 6)) for p in files)
    return raw / 1e6, packed / 1e6, {p.name: p.stat().st_size / 1e6 for p in files}


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    site, native_bin = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    until = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    with Timed() as web_run:
        web, first_frame_ms = browser_profile(site, until)
    with Timed() as native_run:
        native = native_profile(native_bin, until)
    web_rows, native_rows = scene_rows(web), scene_rows(native)
    print("Per scene, frame to frame on the virtual clock (ms): the browser's median and")
    print("99th percentile beside the native build's, and how many times slower the browser is.")
    print()
    print("| scene | browser median | browser p99 | native median | native p99 "
          "| median ratio | p99 ratio |")
    print("| ---: | ---: | ---: | ---: | ---: | ---: | ---: |")
    ratio = lambda web_ms, native_ms: f"{web_ms / native_ms:.2f}" if native_ms else "-"
    for scene in sorted(web_rows):
        wm, wp = web_rows[scene]
        nm, np = native_rows.get(scene, (0.0, 0.0))
        print(f"| {scene} | {wm:.2f} | {wp:.2f} | {nm:.2f} | {np:.2f} | {ratio(wm, nm)} "
              f"| {ratio(wp, np)} |")
    print()
    print(f"- Browser run: {web_run.describe()}; native run: {native_run.describe()} "
          f"({os.cpu_count()} cores).")
    raw, packed, files = transfer_sizes(site)
    first = f"{first_frame_ms:.0f} ms" if first_frame_ms is not None else "none shown"
    print(f"- First frame: {first} after opening the page from a local server "
          f"(goal: at most {FIRST_FRAME_GOAL_MS} ms).")
    listing = ", ".join(f"{name} {size:.2f} MB" for name, size in sorted(files.items()))
    print(f"- Transfer size of the demo: {raw:.2f} MB as stored, {packed:.2f} MB gzip-compressed "
          f"(goal: at most {SIZE_GOAL_MB} MB): {listing}.")
    print()
    print("Each side's profile, with the program thread's mean time per frame in each phase")
    print("(the browser's processor times read 0: WebAssembly has no per-process clock):")
    print()
    print("```")
    print("# browser\n" + web.strip() + "\n# native\n" + native.strip())
    print("```")


if __name__ == "__main__":
    main()
