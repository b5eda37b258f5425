#!/usr/bin/python3
"""The browser build in a real browser: headless Chromium loads each program's page
from a local server, the program runs on its virtual clock to chosen frames and
the frames it reads back from its canvas come home; each must match the native
build's capture of the same frame as vantor-compare-frames judges two back ends
(every channel within 2 levels on at least 99.5 % of the pixels, and no visible
difference).

Run it in a display (scripts/with-display): the browser's WebGL then draws on
Mesa's llvmpipe as the native build does (see browser.py). Without one it draws on
SwiftShader, and frames are judged by a bound across two rasterisers instead.

Run it after scripts/web (the site and its build tree) and the native build of
vantor-demo, the four examples and vantor-compare-frames. It builds one thing
itself: a small game outside the tree, from the browser build installed as a
package (tests/web/build_outside_game). Exits 0 when every case
passes, 1 when one fails, 2 when something it needs is missing.

Usage: browser_test.py [--site DIR] [--native-bin DIR] [--output DIR] [--media DIR] [CASE...]
  defaults: build-web/site, build/bin, build-web/test-output, build-web/media;
  every case
"""
import argparse
import array
import os
import re
import shutil
import subprocess
import sys
import time
from pathlib import Path

from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parent))
from browser import WEBGL, run_page, screenshot  # noqa: E402
from devtools import DevToolsPage  # noqa: E402
from site_server import SiteServer  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent.parent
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


# The demo to chosen ticks of its timeline (and its loading picture), and one
# example of each kind of program.
DEMO_TICKS = "30,90"
CASES = [
    Case("demo", "vantor-demo",
         ["--window", "--capture", "{dir}", "--capture-every", "1000000",
          "--capture-ticks", DEMO_TICKS, "--until", str(int(DEMO_TICKS.split(",")[-1]) + 1)]),
    Case("3d", "vantor-example-lit-scene", frames=6),
    Case("2d-overlay", "vantor-example-overlay-2d", frames=6),
    Case("animated-figure", "vantor-example-animated-figure", frames=6),
    Case("collisions", "vantor-example-collision-walk", frames=6),
]


def fresh_folder(path):
    shutil.rmtree(path, ignore_errors=True)
    path.mkdir(parents=True)
    return path


def one_colour(path):
    """Whether a frame is one colour throughout (nothing was drawn into it)."""
    with Image.open(path) as image:
        return all(low == high for low, high in image.convert("RGB").getextrema())


FRAME_LINE = re.compile(r"^\s*(frame-\d+\.png): ([\d.]+) % close, (\d+) visibly different")


def frames_outside_tolerance(report, web_dir):
    """The frames vantor-compare-frames reports outside the tolerance: every channel
    within 2 levels on at least 99.5 % of the pixels, and few visibly different
    pixels (over 24 levels). On llvmpipe, the native build's rasteriser, that is
    the tool's own bound of fewer than 16 (a lone edge pixel). On SwiftShader it is
    at most 0.1 % of the pixels: polygon edges that the two rasterisers round the
    other way reach about a hundred at 800 x 600, while a missing or misplaced
    object shows thousands."""
    problems = []
    for line in report.splitlines():
        match = FRAME_LINE.match(line)
        if not match or "worst" in line:
            continue
        name, close, visible = match.group(1), float(match.group(2)), int(match.group(3))
        with Image.open(web_dir / name) as image:
            pixels = image.width * image.height
        visible_limit = 15 if WEBGL == "llvmpipe" else pixels // 1000
        if close < 99.5 or visible > visible_limit:
            problems.append(line.strip())
    if not problems and "frames compared" not in report:
        problems.append("vantor-compare-frames compared nothing: " + report.strip())
    return sorted(set(problems))


def report(what, problems, started):
    """Prints a check's line and its problems; True when there were none."""
    status = "ok" if not problems else "FAILED"
    print(f"  {what}: {status} ({time.monotonic() - started:.0f} s)")
    for problem in problems:
        print("    " + problem.replace("\n", "\n    "))
    return not problems


def check_case(case, server, native_bin, output):
    started = time.monotonic()
    web_dir = fresh_folder(output / case.name / "web")
    native_dir = fresh_folder(output / case.name / "native")
    problems = []
    try:
        collection = run_page(server, case.page(), case.timeout)
    except TimeoutError as error:
        print(f"  {case.name}: FAILED: {error}")
        return False
    for name, data in collection.files.items():
        if name.startswith("frame-"):
            (web_dir / name).write_bytes(data)
    try:
        case.run_native(native_bin, native_dir)
    except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
        problems.append(f"the native run failed: {error}")
    web_frames = sorted(p.name for p in web_dir.glob("frame-*.png"))
    native_frames = sorted(p.name for p in native_dir.glob("frame-*.png"))
    if collection.code != 0:
        problems.append(f"exit code {collection.code}; its output:\n{collection.log}")
    if not web_frames:
        problems.append("the page sent no frame back")
    if web_frames != native_frames:
        problems.append(f"frames differ: browser {web_frames}, native {native_frames}")
    # A canvas left at its clear colour would match a native picture that is
    # blank too; a checked frame must show something.
    blank = [name for name in web_frames if one_colour(web_dir / name)]
    if blank:
        problems.append(f"frames with nothing drawn: {blank}")
    comparison = subprocess.run(
        [str(native_bin / "vantor-compare-frames"), str(native_dir), str(web_dir),
         str(output / case.name / "worst")], capture_output=True, text=True)
    problems += frames_outside_tolerance(comparison.stdout + comparison.stderr, web_dir)
    return report(f"{case.name}: {len(web_frames)} frames", problems, started)


# Before the page's own script: every width the progress bar takes is kept.
WATCH_PROGRESS = """
addEventListener('DOMContentLoaded', () => {
  window.progressSeen = [];
  const fill = document.getElementById('fill');
  new MutationObserver(() => progressSeen.push(fill.style.width))
    .observe(fill, { attributes: true, attributeFilter: ['style'] });
});
"""
# A browser without WebGL 2, as far as the page can tell.
NO_WEBGL2 = """
const getContext = HTMLCanvasElement.prototype.getContext;
HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
  return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
};
"""
SOUND_STATE = "Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state"
NOTE_SHOWN = "getComputedStyle(document.getElementById('sound')).display !== 'none'"


def check_page(server):
    """The demo's page in a browser that keeps sound off until a click: the data's
    progress bar fills, the note asks for a click while sound waits, a click starts
    the sound and the note goes; the page says when the program has ended; and
    without WebGL 2 the page says so."""
    started = time.monotonic()
    problems = []
    page = DevToolsPage(server.url("demo/"), before_load=WATCH_PROGRESS, autoplay=False)
    try:
        if not page.wait_for("document.getElementById('status').style.display === 'none'", 120):
            problems.append("the loading status never went away")
        seen = page.evaluate("window.progressSeen || []") or []
        if "100%" not in seen:
            problems.append(f"the progress bar never filled: widths {seen}")
        if page.wait_for(SOUND_STATE, 60) != "suspended":
            problems.append(f"sound is not waiting for a click: {page.evaluate(SOUND_STATE)}")
        elif not page.wait_for(NOTE_SHOWN, 5):
            problems.append("no note asks for a click while sound waits")
        page.click(512, 384)
        if not page.wait_for(f"({SOUND_STATE}) === 'running'", 10):
            problems.append(f"a click did not start the sound: {page.evaluate(SOUND_STATE)}")
        if not page.wait_for(f"!({NOTE_SHOWN})", 5):
            problems.append("the note stayed after the sound started")
    finally:
        page.close()
    page = DevToolsPage(server.url("demo/?args=--until+1"))
    try:
        note = page.wait_for("getComputedStyle(document.getElementById('ended')).display"
                             " !== 'none' && document.getElementById('ended').textContent", 120)
        if note != "The program has ended.":
            problems.append(f"when the program ends the page says: {note!r}")
    finally:
        page.close()
    page = DevToolsPage(server.url("demo/"), before_load=NO_WEBGL2)
    try:
        message = page.wait_for("getComputedStyle(document.getElementById('error')).display"
                                " !== 'none' && document.getElementById('error').textContent", 30)
        if not message or "WebGL 2" not in message:
            problems.append(f"without WebGL 2 the page says: {message!r}")
        time.sleep(2)
        if page.evaluate("typeof Module !== 'undefined' && !!Module.calledRun"):
            problems.append("without WebGL 2 the program was started anyway")
    finally:
        page.close()
    return report("page: progress, sound on a click, the end, no WebGL 2", problems, started)


RENDERER_NAME = """(() => {
  const gl = document.createElement('canvas').getContext('webgl2');
  const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
  if (!gl) return 'nothing (no WebGL 2)';
  return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'an unnamed renderer';
})()"""


def webgl_renderer():
    """The renderer the browser's WebGL 2 reports, as the tests will get it."""
    page = DevToolsPage("about:blank")
    try:
        return page.evaluate(RENDERER_NAME) or ""
    finally:
        page.close()


# Before the page's own script: when and what the page's sound output receives.
# SDL fills the output buffer of a script processor node in its handler; the
# buffers after the first that holds sound are kept, with the time each was filled,
# up to the first loud one (the music begins quietly).
HEAR_OUTPUT = """
window.heard = [];
const createProcessor = AudioContext.prototype.createScriptProcessor;
AudioContext.prototype.createScriptProcessor = function (...args) {
  window.soundOpenedAt = performance.now();
  const node = createProcessor.apply(this, args);
  let fill = null;
  Object.defineProperty(node, 'onaudioprocess', {
    get: () => fill,
    set: handler => { fill = handler; },
  });
  node.addEventListener('audioprocess', event => {
    if (fill) fill(event);
    const left = event.outputBuffer.getChannelData(0);
    const loud = heard.some(buffer => buffer.samples.some(value => Math.abs(value) > 50));
    if (!loud && heard.length < 64 && (heard.length || left.some(value => value !== 0)))
      heard.push({ at: performance.now(), samples: Array.from(left, v => Math.round(v * 32768)) });
  });
  return node;
};
"""
# The demo starts its music 200 ticks of its 30 Hz clock after the clock starts,
# which is before the page's sound output opens.
MUSIC_START_AFTER_CLOCK_S = 200 / 30
LATE_CLICK_S = 14


def decoded_track(path):
    """The left channel of an Ogg Vorbis file as 16-bit values at 44,100 Hz."""
    pcm = subprocess.run(["ffmpeg", "-loglevel", "error", "-c:a", "libvorbis", "-i", str(path),
                          "-f", "s16le", "-ac", "2", "-ar", "44100", "-"],
                         capture_output=True, check=True).stdout
    return array.array("h", pcm)[0::2]


def offset_in_track(samples, track, tolerance=2, length=32):
    """Seconds into track at which the buffer samples starts, or None. The browser's
    decoder and ffmpeg's round a sample apart by a level at most."""
    start = next((i for i, value in enumerate(samples) if abs(value) > 50), None)
    if start is None or start + length > len(samples):
        return None
    probe = samples[start:start + length]
    for at in range(len(track) - length):
        if abs(track[at] - probe[0]) <= tolerance and all(
                abs(track[at + j] - probe[j]) <= tolerance for j in range(1, length)):
            return (at - start) / 44100
    return None


def check_sound(server, media):
    """A visitor who clicks long after the music started: the demo has played on
    silently, and from the click the page's sound output gets the music at the
    point the picture reached, not the start of the track."""
    started = time.monotonic()
    problems = []
    page = DevToolsPage(server.url("demo/"), before_load=HEAR_OUTPUT, autoplay=False)
    try:
        opened = page.wait_for("window.soundOpenedAt", 120)
        if not opened:
            problems.append("the page's sound output never opened")
        else:
            while (page.evaluate("performance.now()") or 0) < opened + LATE_CLICK_S * 1000:
                time.sleep(0.5)
            if page.evaluate("heard.length"):
                problems.append("sound was heard before the click")
            page.click(512, 384)
            heard = page.wait_for(
                "heard.some(buffer => buffer.samples.some(v => Math.abs(v) > 50)) && heard", 30)
            if not heard:
                problems.append("no sound reached the page's output after the click: "
                                f"{page.evaluate(SOUND_STATE)}")
    finally:
        page.close()
    if not problems:
        track = decoded_track(media / "telvar.ogg")
        buffer = heard[-1]
        offset = offset_in_track(buffer["samples"], track)
        # The music started after the output opened and at most 200 ticks (and a
        # frame or two) after the clock, which started before it.
        since_open = (buffer["at"] - opened) / 1000
        low, high = since_open - MUSIC_START_AFTER_CLOCK_S - 0.5, since_open + 0.2
        if offset is None:
            problems.append("what the output received is not found in the music")
        elif not low <= offset <= high:
            problems.append(f"the music played from {offset:.2f} s, {since_open:.2f} s after "
                            f"the output opened (expected {low:.2f} to {high:.2f} s)")
    return report("sound: the music in step after a late click", problems, started)


# The game outside the tree (tests/web/outside_game): its page, what it shows, and
# Chromium's screenshot of it as a user takes one.
OUTSIDE_GAME_PAGE = "my_game.html"
OUTSIDE_GAME_CLEAR = (30, 40, 90)
VIRTUAL_TIME_BUDGET_MS = 10000
# Ten seconds of the game's time take the browser about as long to render; a page
# that never lets virtual time reach the budget takes forever.
SCREENSHOT_TIMEOUT_S = 120


def game_picture_problems(path):
    """A picture of the outside game shows the clear colour near its corner and the
    crate, orange and red, in its middle."""
    with Image.open(path) as image:
        rgb = image.convert("RGB")
        corner = rgb.getpixel((rgb.width // 20, rgb.height // 20))
        middle = rgb.getpixel((rgb.width // 2, rgb.height // 2))
    problems = []
    if any(abs(seen - wanted) > 3 for seen, wanted in zip(corner, OUTSIDE_GAME_CLEAR)):
        problems.append(f"{path.name}: near the corner {corner}, not the clear colour "
                        f"{OUTSIDE_GAME_CLEAR}")
    red, green, blue = middle
    if not (red > blue + 40 and red >= green):
        problems.append(f"{path.name}: in the middle {middle}, not the crate")
    return problems


GAME_FRAMES = re.compile(r"(\d+) frames at (\d+) ms")
DISPLAY_RATE = 60


def flip_rate_problems(console, seconds):
    """The game flips without waiting (Flip(0)); in a page every Flip still waits
    for the display's rate, or the game draws frames nobody sees, and under
    virtual time needs that many more to reach the budget."""
    counts = [tuple(map(int, match.groups())) for line in console
              for match in [GAME_FRAMES.search(line)] if match]
    if not counts:
        return ["the game printed no frame counts under virtual time"]
    frames, millis = counts[-1]
    rate = frames * 1000 / max(millis, 1)
    print(f"    screenshot after {VIRTUAL_TIME_BUDGET_MS} ms of virtual time in {seconds:.0f} s: "
          f"{frames} frames in {millis} ms of the game's clock, {rate:.0f} a second")
    if rate > DISPLAY_RATE * 1.05:
        return [f"the page drew {rate:.0f} frames a second, more than the display's "
                f"{DISPLAY_RATE}"]
    return []


def check_outside_game(programs_build, output):
    """A game built outside the tree from the installed web package with the
    README's recipe: its frames on the virtual clock show it; and Chromium's own
    screenshot after ten seconds of virtual time, with the game on its real clock,
    comes back in time and shows it too (a loop that flipped faster than the
    browser shows frames once kept virtual time from ever reaching the budget)."""
    started = time.monotonic()
    out = fresh_folder(output / "outside-game")
    build = subprocess.run([str(ROOT / "tests" / "web" / "build_outside_game"),
                            str(programs_build), str(out)], capture_output=True, text=True)
    if build.returncode != 0:
        return report("outside-game: built from the web package", [build.stderr.strip()],
                      started)
    problems = []
    server = SiteServer(out / "build")
    try:
        collection = run_page(server, OUTSIDE_GAME_PAGE + "?collect=/capture"
                              "&VANTOR_RUN_FRAMES=6&VANTOR_CAPTURE_DIR=/capture", 120)
        frames = sorted(name for name in collection.files if name.startswith("frame-"))
        for name in frames:
            (out / name).write_bytes(collection.files[name])
            problems += game_picture_problems(out / name)
        if collection.code != 0 or len(frames) != 6:
            problems.append(f"exit code {collection.code}, frames {frames}; its output:\n"
                            f"{collection.log}")
        shot = out / "screenshot.png"
        seconds, console = screenshot(server.url(OUTSIDE_GAME_PAGE), shot,
                                      VIRTUAL_TIME_BUDGET_MS, SCREENSHOT_TIMEOUT_S)
        problems += game_picture_problems(shot) if shot.exists() else ["no screenshot written"]
        problems += flip_rate_problems(console, seconds)
    except TimeoutError as error:
        problems.append(str(error))
    finally:
        server.close()
    return report("outside-game: its frames, and a screenshot under a virtual-time budget",
                  problems, started)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", type=Path, default=ROOT / "build-web" / "site")
    parser.add_argument("--native-bin", type=Path, default=ROOT / "build" / "bin")
    parser.add_argument("--output", type=Path, default=ROOT / "build-web" / "test-output")
    parser.add_argument("--media", type=Path, default=ROOT / "build-web" / "media")
    parser.add_argument("cases", nargs="*", metavar="CASE",
                        help="of page, sound, outside-game, "
                        + ", ".join(case.name for case in CASES))
    options = parser.parse_args()
    site, native_bin, output = (p.resolve() for p in (options.site, options.native_bin,
                                                      options.output))
    unknown = (set(options.cases) - {case.name for case in CASES}
               - {"page", "sound", "outside-game"})
    with_page = not options.cases or "page" in options.cases
    with_sound = not options.cases or "sound" in options.cases
    with_outside_game = not options.cases or "outside-game" in options.cases
    programs_build = site.parent / "programs"
    cases = [case for case in CASES if not options.cases or case.name in options.cases]
    needed = [site / "demo" / "index.html"] if with_page or with_sound else []
    needed += [options.media / "telvar.ogg"] if with_sound else []
    needed += [programs_build / "cmake_install.cmake"] if with_outside_game else []
    needed += [site / case.program.removeprefix("vantor-example-").removeprefix("vantor-")
              / "index.html" for case in cases]
    needed += [native_bin / name for name in ["vantor-compare-frames"] * bool(cases)
               + [case.program for case in cases]]
    missing = [str(path) for path in needed if not path.exists()]
    if unknown or missing:
        print(f"Unknown cases: {sorted(unknown)}" if unknown else
              "Missing (build them first: scripts/web, and the native programs):\n  "
              + "\n  ".join(missing), file=sys.stderr)
        sys.exit(2)
    renderer = webgl_renderer()
    print(f"Browser tests: {len(cases)} cases, site {site}, WebGL 2 on {renderer}")
    # Frames are judged by the rasteriser asked for; one that fell back to
    # another would fail or pass them for the wrong reason.
    if WEBGL.lower() not in renderer.lower():
        print(f"The browser was asked for WebGL 2 on {WEBGL} and reports {renderer!r}",
              file=sys.stderr)
        sys.exit(2)
    server = SiteServer(site)
    try:
        results = [check_page(server)] if with_page else []
        results += [check_sound(server, options.media)] if with_sound else []
        results += [check_case(case, server, native_bin, output) for case in cases]
        results += [check_outside_game(programs_build, output)] if with_outside_game else []
    finally:
        server.close()
    print("Browser tests " + ("passed" if all(results) else "FAILED"))
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
