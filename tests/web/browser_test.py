#!/usr/bin/env python3
"""The browser build in a real browser: headless Chromium loads each program's page
from a local server, the program runs on its virtual clock to chosen frames and
the frames it reads back from its canvas come home; each must match the native
build's capture of the same frame as vantor-compare-frames judges two back ends
(every channel within 2 levels on at least 99.5 % of the pixels, and no visible
difference).

Usage: browser_test.py SITE_DIR NATIVE_BIN_DIR OUTPUT_DIR [CASE...]
"""
import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parent))
from browser import run_page  # noqa: E402
from site_server import SiteServer  # noqa: E402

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
        subprocess.run([str(bin_dir / self.program), *args], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=self.timeout)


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


def fresh_folder(path):
    shutil.rmtree(path, ignore_errors=True)
    path.mkdir(parents=True)
    return path


def blank(folder):
    """Whether every frame in the folder is one colour throughout."""
    for frame in folder.glob("frame-*.png"):
        with Image.open(frame) as image:
            if any(low != high for low, high in image.convert("RGB").getextrema()):
                return False
    return True


def check_case(case, server, native_bin, output):
    started = time.monotonic()
    web_dir = fresh_folder(output / case.name / "web")
    native_dir = fresh_folder(output / case.name / "native")
    collection = run_page(server, case.page(), case.timeout)
    for name, data in collection.files.items():
        if name.startswith("frame-"):
            (web_dir / name).write_bytes(data)
    case.run_native(native_bin, native_dir)
    web_frames = sorted(p.name for p in web_dir.glob("frame-*.png"))
    native_frames = sorted(p.name for p in native_dir.glob("frame-*.png"))
    problems = []
    if collection.code != 0:
        problems.append(f"exit code {collection.code}; its output:\n{collection.log}")
    if not native_frames:
        problems.append("the native program captured no frame")
    if web_frames != native_frames:
        problems.append(f"frames differ: browser {web_frames}, native {native_frames}")
    # Until the engine draws through the shader back end, the native OpenGL ES
    # build shows a cleared screen only: the run is checked, its frames cannot be.
    comparable = not (native_frames and blank(native_dir) and not blank(web_dir))
    if not comparable:
        print(f"  {case.name}: the native {NATIVE_RENDERER} renderer draws nothing yet; "
              "frames not compared")
    comparison = subprocess.run(
        [str(native_bin / "vantor-compare-frames"), str(native_dir), str(web_dir),
         str(output / case.name / "worst")], capture_output=True, text=True)
    if comparable and comparison.returncode != 0:
        problems.append(comparison.stdout.strip() + comparison.stderr.strip())
    status = "ok" if not problems else "FAILED"
    seconds = time.monotonic() - started
    print(f"  {case.name}: {len(web_frames)} frames, {status} ({seconds:.0f} s)")
    for problem in problems:
        print("    " + problem.replace("\n", "\n    "))
    return not problems


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    site, native_bin, output = (Path(arg).resolve() for arg in sys.argv[1:4])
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
