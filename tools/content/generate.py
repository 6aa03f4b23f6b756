#!/usr/bin/python3
"""Makes every picture and sound of the game's content, and copies the font.

Usage: /usr/bin/python3 tools/content/generate.py [--out BIN] [--only PART ...]
PART is one of: tiles hud swimmer sprites scenes menus sound font text
(text encodes the hand-written maps and scripts; see encode_text.py).
Run from anywhere; the default output is the repository's bin/.
"""
import argparse
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import contrast  # noqa: E402
import encode_text  # noqa: E402
import gfx  # noqa: E402
import hud  # noqa: E402
import menus  # noqa: E402
import scenes  # noqa: E402
import sound  # noqa: E402
import sprites  # noqa: E402
import swimmer  # noqa: E402
import tiles  # noqa: E402

PARTS = ["text", "tiles", "hud", "swimmer", "sprites", "scenes", "menus", "sound", "font"]
FONT_SRC = gfx.FONT_PATH
LICENCE_SRC = "/usr/share/doc/fonts-ipafont-gothic/copyright"


def copy_font(out):
    os.makedirs(f"{out}/font", exist_ok=True)
    shutil.copyfile(FONT_SRC, f"{out}/font/ipag.ttf")
    shutil.copyfile(LICENCE_SRC, f"{out}/font/LICENSE-IPAfont.txt")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.normpath(os.path.join(HERE, "..", "..", "bin")))
    ap.add_argument("--only", nargs="*", choices=PARTS)
    args = ap.parse_args()
    parts = args.only or PARTS
    out = args.out
    for p in parts:
        print(f"[generate] {p}", flush=True)
        if p == "text":
            encode_text.encode_all(out)
        elif p == "tiles":
            tiles.make_all(out)
        elif p == "hud":
            hud.make_all(out)
        elif p == "swimmer":
            swimmer.make_all(out)
        elif p == "sprites":
            sprites.make_all(out)
        elif p == "scenes":
            scenes.make_all(out)
        elif p == "menus":
            # the gallery thumbnails show each scene's first picture
            firsts = {ev: funcs[0]() for ev, funcs in scenes.PICTURES.items()}
            menus.make_all(out, firsts)
        elif p == "sound":
            sound.make_all(out)
        elif p == "font":
            copy_font(out)
    if "hud" in parts:
        # the way-finding signs must stand out from what they are drawn over
        failures = []
        if not contrast.run(out, failures.append, verbose=True):
            for f in failures:
                print("error:", f)
            sys.exit(1)


if __name__ == "__main__":
    main()
