#!/usr/bin/env python3
"""The browser build in a real browser: headless Chromium loads each program's page
from a local server, the program runs on its virtual clock to chosen frames and
the frames it reads back from its canvas come home; each must match the native
build's capture of the same frame (every channel within 2 levels on at least
99.5 % of the pixels).

Usage: browser_test.py SITE_DIR NATIVE_BIN_DIR [OUTPUT_DIR] [CASE...]
"""
import io
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from PIL import Image, ImageChops

sys.path.insert(0, str(Path(__file__).resolve().parent))
from browser import run_page  # noqa: E402
from site_server import SiteServer  # noqa: E402

LEVELS = 2
SHARE = 0.995
# The native build draws with the same renderer the browser gets.
NATIVE_RENDERER = os.environ.get("VANTOR_WEB_REFERENCE_RENDERER", "gles")


class Case:
    """One program run to chosen frames, in the browser and natively."""

    def __init__(self, name, program, args=(), frames=0, timeout=240):
        self.name, self.program, self.args = name, program, list(args)
        self.frames, self.timeout = frames, timeout

    def page(self):
        folder = self.program.removeprefix("vantor-example-").removeprefix("vantor-")
        query = ["collect=/capture"]
        if self.args:
            query.append("args=" + "+".join(self.args).replace("{dir}", "/capture"))
        if self.frames:
            query += [f"VANTOR_RUN_FRAMES={self.frames}", "VANTOR_CAPTURE_DIR=/capture"]
        return f"{folder}/?" + "&".join(query)

    def run_native(self, bin_dir, out):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["VANTOR_RENDERER"] = NATIVE_RENDERER
        if self.frames:
            env.update(VANTOR_RUN_FRAMES=str(self.frames), VANTOR_CAPTURE_DIR=str(out))
        args = [arg.replace("{dir}", str(out)) for arg in self.args]
        subprocess.run([str(Path(bin_dir) / self.program), *args], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=self.timeout)
        return {p.name: p.read_bytes() for p in Path(out).glob("frame-*.png")}


# The demo to a few ticks of its timeline (and its loading picture), and one
# example of each kind of program.
CASES = [
    Case("demo", "vantor-demo",
         ["--window", "--capture", "{dir}", "--capture-every", "1000000",
          "--capture-ticks", "30,90", "--until", "91"]),
    Case("3d", "vantor-example-lit-scene", frames=6),
    Case("2d-overlay", "vantor-example-overlay-2d", frames=6),
    Case("animated-figure", "vantor-example-animated-figure", frames=6),
    Case("collisions", "vantor-example-collision-walk", frames=6),
]


def mismatched_share(web, native):
    """The share of pixels where some channel differs by more than LEVELS."""
    if web.size != native.size:
        return 1.0
    channels = ImageChops.difference(web, native).split()
    over = [channel.point(lambda v: 255 if v > LEVELS else 0) for channel in channels]
    worst = over[0]
    for channel in over[1:]:
        worst = ImageChops.lighter(worst, channel)
    return worst.histogram()[255] / (web.size[0] * web.size[1])


def check_case(case, server, native_bin, output):
    started = time.monotonic()
    collection = run_page(server, case.page(), case.timeout)
    web_frames = {n: b for n, b in collection.files.items() if n.startswith("frame-")}
    with tempfile.TemporaryDirectory(prefix="vantor-native-") as native_dir:
        native_frames = case.run_native(native_bin, native_dir)
    problems = []
    if collection.code != 0:
        problems.append(f"exit code {collection.code}; its output:\n{collection.log}")
    if not native_frames:
        problems.append("the native program captured no frame")
    if set(web_frames) != set(native_frames):
        problems.append(f"frames differ: browser {sorted(web_frames)}, native {sorted(native_frames)}")
    for name in sorted(set(web_frames) & set(native_frames)):
        web = Image.open(io.BytesIO(web_frames[name])).convert("RGB")
        native = Image.open(io.BytesIO(native_frames[name])).convert("RGB")
        share = mismatched_share(web, native)
        if share > 1 - SHARE:
            folder = output / case.name
            folder.mkdir(parents=True, exist_ok=True)
            web.save(folder / f"web-{name}")
            native.save(folder / f"native-{name}")
            problems.append(f"{name}: {share:.2%} of pixels differ (kept in {folder})")
    seconds = time.monotonic() - started
    status = "ok" if not problems else "FAILED"
    print(f"  {case.name}: {len(web_frames)} frames, {status} ({seconds:.0f} s)")
    for problem in problems:
        print(f"    {problem}")
    return not problems


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    site, native_bin = Path(sys.argv[1]), Path(sys.argv[2])
    output = Path(sys.argv[3]) if len(sys.argv) > 3 else Path(tempfile.mkdtemp(prefix="vantor-web-"))
    chosen = set(sys.argv[4:])
    server = SiteServer(site)
    try:
        results = [check_case(case, server, native_bin, output)
                   for case in CASES if not chosen or case.name in chosen]
    finally:
        server.close()
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
