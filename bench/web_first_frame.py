#!/usr/bin/env python3
"""Where the time goes from opening a program's page to its first frame, in
headless Chromium with the site served from 127.0.0.1: the downloads of the
page's script, code and data, the start of the program (its runtime ready and
its main called) and its first frame, each from the start of the page's load.
Several sites (say, before and after a change) are opened in turn, RUNS times
each, so that a busy machine weighs on all of them alike; the medians are
printed per site as a Markdown table.

Usage: web_first_frame.py [--runs N] [--program demo] SITE_DIR...
"""
import argparse
import json
import statistics
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "web"))
from browser import WEBGL  # noqa: E402
from devtools import DevToolsPage  # noqa: E402
from site_server import SiteServer  # noqa: E402

# Before the page's own script: the moments the program reaches, kept by
# wrapping the Module object the page sets up.
WATCH = """
(() => {
  window.firstFrameMarks = {};
  const mark = name => {
    if (!(name in firstFrameMarks)) firstFrameMarks[name] = performance.now();
  };
  let module;
  Object.defineProperty(window, 'Module', { configurable: true,
    get() { return module; },
    set(value) {
      module = value;
      const first = value.onFirstFrame;
      value.onFirstFrame = () => { mark('first frame'); if (first) first(); };
      const ready = value.onRuntimeInitialized;
      value.onRuntimeInitialized = () => { mark('main called'); if (ready) ready(); };
      (value.preRun = value.preRun || []).push(() => mark('program script running'));
    } });
})();
"""
READ = """JSON.stringify({
  marks: firstFrameMarks,
  resources: performance.getEntriesByType('resource').map(e => [e.name, e.responseEnd]),
})"""
STAGES = ["script", "code", "data", "program script running", "main called", "first frame"]


def one_run(server, program):
    page = DevToolsPage(server.url(f"{program}/"), before_load=WATCH)
    try:
        if not page.wait_for("window.firstFrameMarks && firstFrameMarks['first frame']", 120):
            raise RuntimeError(f"{server.url(program)}: no first frame within 120 s")
        found = json.loads(page.evaluate(READ))
    finally:
        page.close()
    times = dict(found["marks"])
    for name, end in found["resources"]:
        for suffix, stage in ((".js", "script"), (".wasm", "code"), (".data", "data")):
            if name.endswith(suffix):
                times[stage] = end
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--program", default="demo")
    parser.add_argument("sites", nargs="+", type=Path)
    options = parser.parse_args()
    servers = [SiteServer(site.resolve()) for site in options.sites]
    runs = {site: [] for site in options.sites}
    try:
        for _ in range(options.runs):
            for site, server in zip(options.sites, servers):
                runs[site].append(one_run(server, options.program))
    finally:
        for server in servers:
            server.close()
    print(f"Median ms from the start of the page's load, {options.runs} runs each, "
          f"WebGL 2 on {WEBGL}:")
    print()
    print("| site | " + " | ".join(f"{stage} done" if stage in ("script", "code", "data")
                                  else stage for stage in STAGES) + " | first frame range |")
    print("| --- |" + " ---: |" * (len(STAGES) + 1))
    for site in options.sites:
        cells = []
        for stage in STAGES:
            values = [run[stage] for run in runs[site] if stage in run]
            cells.append(f"{statistics.median(values):.0f}" if values else "-")
        firsts = [run["first frame"] for run in runs[site]]
        print(f"| {site} | " + " | ".join(cells) + f" | {min(firsts):.0f}–{max(firsts):.0f} |")


if __name__ == "__main__":
    main()
