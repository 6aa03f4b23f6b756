#!/usr/bin/python3
"""Writes a bin/dat/data.dat-format save for trying a stretch of the route.

  /usr/bin/python3 make_save.py DIR MAP X Y OXYGEN LIGHT DONE
DONE is a comma list of done event numbers (may be empty). X, Y are the view
origin (the swimmer's point minus (512, 384)). Then, e.g.:
  tollavine-tool sim --dat DIR --input pit_down.txt --trace
"""
import os
import struct
import sys


def main():
    d, mapn, x, y, oxy, light = sys.argv[1], *map(int, sys.argv[2:7])
    done = {int(v) for v in sys.argv[7].split(",") if v} if len(sys.argv) > 7 else set()
    f = [mapn, x, y, 1000, 1000, oxy, 460, light, 1, 1, 1, 1, 1] + [int(i in done) for i in range(20)]
    total = (sum(v for i, v in enumerate(f) if i != 12) + 12345) & 0xFFFFFFFF
    if total >= 2 ** 31:
        total -= 2 ** 32
    check = (abs(total) % 97) * (1 if total >= 0 else -1) * 7   # C's % truncates towards zero
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "data.dat"), "wb") as out:
        out.write(struct.pack("<34i", *(f + [check])))


if __name__ == "__main__":
    main()
