#!/usr/bin/python3
"""The page's face: the shipped face cut to the characters the game can
write, so that the first visit does not download every kanji.

    web_font.py SOURCE_ROOT FACE OUT

Kept: printable ASCII, the kana and the JIS symbols of row 1 (punctuation,
brackets, arrows), the full-width Latin letters and digits, every character
of the content's texts (bin/**/*.txt, Shift-JIS or UTF-8) and of the game's
own strings (the Shift-JIS bytes written as \\x escapes and any UTF-8 in the
sources of the game's modules). Needs Debian's python3-fonttools.
"""
import pathlib
import re
import sys

from fontTools import subset

GAME_FOLDERS = ["shell", "assets", "save", "map", "play", "event", "menu", "platform"]
ESCAPED = re.compile(r'"((?:\\x[0-9a-fA-F]{2}|[^"\\\n]|\\.)*)"')


def text_of(raw):
    for codec in ("cp932", "utf-8"):
        try:
            return raw.decode(codec)
        except UnicodeDecodeError:
            pass
    return raw.decode("cp932", errors="ignore")


def literal_bytes(body):
    out = bytearray()
    i = 0
    while i < len(body):
        if body.startswith("\\x", i) and i + 4 <= len(body):
            out.append(int(body[i + 2:i + 4], 16))
            i += 4
        elif body[i] == "\\" and i + 1 < len(body):
            i += 2
        else:
            out.extend(body[i].encode("utf-8"))
            i += 1
    return bytes(out)


def characters(root):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars.update(chr(c) for c in range(0x3000, 0x3100))  # CJK symbols, kana
    chars.update(chr(c) for c in range(0xFF01, 0xFF9F))  # full-width forms
    chars.update("・ー〜―‐…‥‘’“”←→↑↓○●◎△▲▽▼□■◇◆★☆※×÷±♪")
    for path in (root / "bin").rglob("*.txt"):
        chars.update(text_of(path.read_bytes()))
    for folder in GAME_FOLDERS:
        for path in (root / folder).rglob("*.cpp"):
            source = path.read_text(encoding="utf-8", errors="ignore")
            for body in ESCAPED.findall(source):
                chars.update(text_of(literal_bytes(body)))
    return {c for c in chars if c.isprintable() or c == "\u3000"}


def main():
    root, face, out = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
    chars = characters(root)
    options = subset.Options()
    options.hinting = True  # the game's small sizes look as they do natively
    options.notdef_outline = True
    options.layout_features = ["*"]
    font = subset.load_font(face, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    subset.save_font(font, out, options)
    print(f"web_font: {len(chars)} characters kept in {out}")


if __name__ == "__main__":
    main()
