"""Encodes the hand-written maps, link file, event table and scripts into
the Shift-JIS (code page 932) files that the game reads.

Sources (UTF-8, in tools/content/):
  maps/NN.map      map sketches, one character per cell (legend below)
  text/mapping.txt the map link file (digits and commas)
  text/events.txt  the event table (comments may be Japanese)
  scripts/N.txt    event scripts: pages of a picture number and four lines
  scripts/LANG/N.txt the same scripts in another language, encoded into the
                   language's overlay (bin/lang/LANG/e/N.txt)

Map legend: '#' rock, '.' open water, '~' air, '[' ']' '{' '}' the corners
top-left, top-right, bottom-left, bottom-right, '-' and '|' the edges,
'>' '<' 'v' '^' exits, '0'..'9' and 'A'..'J' the anchors of events 0..19.
Every file is written with LF line ends only.
"""
import glob
import os

HERE = os.path.dirname(os.path.abspath(__file__))

MAP_CHARS = {
    "#": "■", ".": "　", "~": "□", "[": "┌", "]": "┐", "{": "└", "}": "┘", "-": "─", "|": "│",
    ">": "→", "<": "←", "v": "↓", "^": "↑",
}
for i in range(10):
    MAP_CHARS[str(i)] = chr(ord("０") + i)
for i in range(10):
    MAP_CHARS[chr(ord("A") + i)] = chr(ord("Ａ") + i)


def map_to_text(src):
    lines = []
    for raw in src.split("\n"):
        raw = raw.rstrip()
        if not raw or raw.startswith(";"):
            continue
        lines.append("".join(MAP_CHARS[ch] for ch in raw))
    return "\n".join(lines) + "\n"


def write_cp932(text, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(text.encode("cp932"))


def read_utf8(path):
    with open(path, encoding="utf-8") as f:
        return f.read().replace("\r\n", "\n")


def encode_all(out):
    for src in sorted(glob.glob(os.path.join(HERE, "maps", "*.map"))):
        name = os.path.splitext(os.path.basename(src))[0]
        write_cp932(map_to_text(read_utf8(src)), os.path.join(out, "m", name + ".txt"))
    write_cp932(read_utf8(os.path.join(HERE, "text", "mapping.txt")), os.path.join(out, "m", "mapping.txt"))
    write_cp932(read_utf8(os.path.join(HERE, "text", "events.txt")), os.path.join(out, "e", "events.txt"))
    for src in sorted(glob.glob(os.path.join(HERE, "scripts", "*.txt"))):
        write_cp932(read_utf8(src), os.path.join(out, "e", os.path.basename(src)))
    for folder in sorted(glob.glob(os.path.join(HERE, "scripts", "*", ""))):
        lang = os.path.basename(os.path.dirname(folder))
        for src in sorted(glob.glob(os.path.join(folder, "*.txt"))):
            write_cp932(read_utf8(src), os.path.join(out, "lang", lang, "e", os.path.basename(src)))


if __name__ == "__main__":
    encode_all(os.path.normpath(os.path.join(HERE, "..", "..", "bin")))
