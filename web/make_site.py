#!/usr/bin/env python3
"""Writes the site: one folder per program built for the browser (its page as
index.html beside its .js, .wasm and .data) and a front page listing them.

Usage: make_site.py BIN_DIR SITE_DIR
"""
import html
import shutil
import sys
from pathlib import Path


def folder_name(program):
    """vantor-demo -> demo, vantor-example-lit-scene -> lit-scene, my_game -> my_game."""
    return program.removeprefix("vantor-example-").removeprefix("vantor-")


def copy_program(page, site):
    program = page.stem
    target = site / folder_name(program)
    target.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(page, target / "index.html")
    for suffix in (".js", ".wasm", ".data"):
        built = page.with_suffix(suffix)
        if built.exists():
            shutil.copyfile(built, target / built.name)
    return folder_name(program)


def front_page(names):
    items = "\n".join(
        f'  <li><a href="{html.escape(name)}/">{html.escape(name)}</a></li>' for name in names
    )
    return f"""<!doctype html>
<html lang="en">
<head><meta charset="utf-8"><title>Vantor in the browser</title>
<style>body {{ font: 16px/1.5 sans-serif; margin: 3em; background: #111; color: #ddd; }}
a {{ color: #8bd; }}</style></head>
<body>
<h1>Vantor in the browser</h1>
<p>Programs built with emscripten for WebGL 2.</p>
<ul>
{items}
</ul>
</body>
</html>
"""


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    bin_dir, site = Path(sys.argv[1]), Path(sys.argv[2])
    # Every program's page (its .js beside it), whatever the program's name.
    pages = sorted(page for page in bin_dir.glob("*.html") if page.with_suffix(".js").exists())
    if not pages:
        sys.exit(f"No programs built in {bin_dir}")
    site.mkdir(parents=True, exist_ok=True)
    names = [copy_program(page, site) for page in pages]
    names.sort(key=lambda name: (name != "demo", name))
    (site / "index.html").write_text(front_page(names))
    print(f"{len(names)} programs in {site}")


if __name__ == "__main__":
    main()
