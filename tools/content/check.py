#!/usr/bin/python3
"""Cheap checks of the game's content in bin/.

  /usr/bin/python3 tools/content/check.py [--bin BIN] [--route]

Checks that every catalogue file exists with the size the screens need, that
the maps decode as code page 932, resolve into the intended tiles (the map
loader's rules are replayed here), keep every swimmable cell enclosed and
join their tile edges; that every exit has a link and a way back, arrivals
land in open water away from exits; that the event table gives the fixed
event numbers their roles; that scripts are well-formed five-line pages that
fit the message window and name pictures that exist; and (with numpy and
PIL) that the exit marker and the radar blips stand out (contrast.py).
--route prints the path lengths of the route in ROUTE.md. Exit status 1 on
any error.
"""
import argparse
import collections
import math
import os
import struct
import sys

ERRORS = []
WARNINGS = []


def err(msg):
    ERRORS.append(msg)


def warn(msg):
    WARNINGS.append(msg)


# --- images ------------------------------------------------------------------

def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


TILE_FILES = ["000", "001", "002", "003", "004", "005", "006", "010", "011", "020", "021",
              "030", "031", "040", "041", "050", "051", "052", "060", "061", "062", "070",
              "071", "080", "081", "090", "091", "092", "093", "094", "095", "096", "097",
              "100", "101"]
SPRITE_STEMS = ["020", "021", "022", "040", "050", "051", "060", "061", "062",
                "070", "071", "072", "073", "070re", "071re", "072re", "073re",
                "080", "081", "082", "083", "080re", "081re", "082re", "083re",
                "090", "091", "092", "093", "094", "091re", "092re", "093re", "094re",
                "110", "120", "121", "122", "130", "160"]
THUMBS = [0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16]


def catalogue():
    """(path, exact size or None, minimum size or None) of every file loaded at start."""
    full = (1024, 768)
    c = [("pic/tit/title.png", full, None)]
    for i in range(5):
        for s in ("on", "off"):
            c.append((f"pic/tit/menu0{i}{s}.png", (384, 44), None))
    c.append(("pic/opt/option.png", full, None))
    c += [(f"pic/opt/opt0{i}.png", full, None) for i in range(4)]
    c += [("pic/sys/gback.png", full, None), ("pic/sys/backOn.png", (140, 56), None),
          ("pic/sys/backOff.png", (140, 56), None)]
    for n in ("sceneEnaOn", "sceneEnaOff", "sceneDisOn", "sceneDisOff"):
        c.append((f"pic/sys/{n}.png", (440, 85), None))
    c += [(f"pic/sys/scene{i:02d}.png", (440, 85), None) for i in THUMBS]
    c.append(("pic/sys/scene99.png", (440, 85), None))
    c.append(("pic/sys/windowCmd.png", (260, 134), None))
    for i in range(3):
        for s in ("on", "off"):
            c.append((f"pic/sys/poseCmd{i}{s}.png", (220, 30), None))
    c.append(("pic/sys/window.png", (924, 212), None))
    for n in ("01", "02", "03", "04", "11", "12", "13", "14", "20", "21", "22", "23"):
        c.append((f"pic/sys/winbtn{n}.png", (123, 30), None))
    c += [("pic/sys/gameover.png", None, (1024, 786)), ("pic/sys/fin.png", None, (1024, 786))]
    c.append(("pic/sys/back.png", full, None))
    c += [(f"pic/sys/light{i}.png", full, None) for i in range(4)]
    c += [(f"pic/sys/pow{i}.png", (200, 44), None) for i in range(4)]
    c += [("pic/sys/awa.png", (32, 32), None), ("pic/sys/radar.png", (130, 132), None),
          ("pic/sys/horiz.png", (60, 60), None), ("pic/sys/level1.png", (60, 60), None),
          ("pic/sys/level2.png", (60, 60), None), ("pic/sys/oxy.png", (186, 30), None)]
    c += [(f"pic/map/{n}.png", (200, 200), None) for n in TILE_FILES]
    stems = [f"0{s}_{p}" for s, n in ((1, 10), (2, 4), (3, 10), (4, 9)) for p in range(n)]
    for st in stems:
        c.append((f"pic/p/{st}.png", (260, 200), None))
        c.append((f"pic/p/re/{st}.png", (260, 200), None))
    c += [(f"pic/e/sd/{st}.png", None, None) for st in SPRITE_STEMS]
    c += [(f"pic/sys/ac0{i}.png", (320, 320), None) for i in (1, 2, 3)]
    c.append(("pic/icon.png", (256, 256), None))
    return c


SOUNDS = ["se/select", "se/enter", "se/cancel", "se/swim", "se/page", "se/pose", "se/save", "se/bub1",
          "se/bub2", "se/ikitsugi", "se/gameover", "bgm/title", "bgm/event"]


def check_files(b):
    for rel, exact, minimum in catalogue():
        path = os.path.join(b, rel)
        if not os.path.isfile(path):
            err(f"missing image {rel}")
            continue
        size = png_size(path)
        if size is None:
            err(f"not a PNG: {rel}")
        elif exact and size != exact:
            err(f"{rel}: size {size}, expected {exact}")
        elif minimum and (size[0] < minimum[0] or size[1] < minimum[1]):
            err(f"{rel}: size {size}, needs at least {minimum}")
    for s in SOUNDS:
        path = os.path.join(b, "sound", s + ".ogg")
        if not os.path.isfile(path):
            err(f"missing sound {s}.ogg")
            continue
        with open(path, "rb") as f:
            head = f.read(64)
        if head[:4] != b"OggS" or b"vorbis" not in head:
            err(f"not an Ogg Vorbis file: {s}.ogg")
    fonts = [f for f in os.listdir(os.path.join(b, "font"))] if os.path.isdir(os.path.join(b, "font")) else []
    if not any(f.endswith((".ttf", ".otf")) for f in fonts):
        warn("no font in bin/font")
    elif not any("LICEN" in f.upper() for f in fonts):
        err("bin/font has a font without its licence")


# --- maps --------------------------------------------------------------------

SJ = {
    "　": "open", "■": "rock", "□": "air", "┐": "tr", "┘": "br", "┌": "tl", "└": "bl", "│": "v", "─": "h",
    "→": 4, "←": 2, "↓": 1, "↑": 8,
}
ANCHORS = {chr(ord("０") + i): i for i in range(10)}
ANCHORS.update({chr(ord("Ａ") + i): 10 + i for i in range(10)})
SURFACE = (5, 6, 17, 20)
SOLID = (33, 34)


class Map:
    def __init__(self):
        self.g = [[33] * 100 for _ in range(100)]   # [column][row]
        self.exits = []       # (number, col, row, direction)
        self.anchors = {}     # event -> (col, row)
        self.glyph = {}       # (col, row) -> character
        self.rows = 0


def read_map(path, events, done=()):
    """Replays the map loader: returns a Map, or None after reporting errors."""
    name = os.path.basename(path)
    with open(path, "rb") as f:
        data = f.read()
    if b"\r" in data:
        err(f"{name}: carriage returns (a CR would be read as a cell)")
    try:
        text = data.decode("cp932")
    except UnicodeDecodeError as e:
        err(f"{name}: not code page 932: {e}")
        return None
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if len(lines) > 100:
        err(f"{name}: {len(lines)} lines, only 100 are read")
    m = Map()
    m.rows = min(len(lines), 100)
    counter = 0
    for i, line in enumerate(lines[:100]):
        raw = line.encode("cp932")
        if len(raw) > 200:
            err(f"{name}: line {i} is {len(raw)} bytes, only 200 are read")
        if len(raw) % 2:
            err(f"{name}: line {i} has an odd length")
        for j, ch in enumerate(line[:100]):
            m.glyph[(j, i)] = ch
            g = m.g
            left = g[j - 1][i] if j > 0 else None
            above = g[j][i - 1] if i > 0 else None
            kind = SJ.get(ch)
            if ch in ANCHORS or kind is None:
                n = ANCHORS.get(ch)
                if n is None:
                    err(f"{name}: unknown character {ch!r} at ({j},{i})")
                    n = 0
                if n in m.anchors:
                    warn(f"{name}: event {n} anchored twice")
                m.anchors[n] = (j, i)
                row = events.get(n)
                g[j][i] = 0 if (n in done or row is None) else row["floorTile"]
            elif kind == "open":
                if i > 0 and above == 34:
                    g[j][i] = 5 if j % 2 == 0 else 6
                    if j > 0 and left == 18:
                        g[j - 1][i] = 20
                else:
                    g[j][i] = 1   # a random open variant
            elif kind == "rock":
                g[j][i] = 33
            elif kind == "air":
                g[j][i] = 34
                if j > 0 and left == 18:
                    g[j - 1][i] = 19
                if i > 0 and above == 21:
                    g[j][i - 1] = 22
                    if j > 0:
                        if g[j - 1][i - 1] == 11:
                            g[j - 1][i - 1] = 12
                        if j <= 98 and g[j + 1][i - 1] == 7:
                            g[j + 1][i - 1] = 8
            elif isinstance(kind, int):
                g[j][i] = 0
                m.exits.append((counter, j, i, kind))
                counter += 1
            else:
                g[j][i] = resolve_outline(kind, j, i, left, above)
                if g[j][i] == 33:
                    err(f"{name}: outline {ch} at ({j},{i}) resolves to rock (left {left}, above {above})")
    if counter > 10:
        err(f"{name}: {counter} arrows, only 10 make exits")
    return m


def is_open(v):
    return v is not None and v <= 4


def resolve_outline(kind, j, i, left, above):
    if kind == "h":
        if i == 0:
            return 21
        if above == 34:
            return 24
        if is_open(above):
            return 23
        if above == 33:
            return 21
        return 33
    if j == 0:
        return 33
    if kind == "tr":
        return {23: 26, 13: 26, 24: 30, 14: 30, 21: 7, 27: 7, 22: 8}.get(left, 33)
    if kind == "br":
        return {23: 9, 25: 9, 24: 10, 29: 10, 21: 28, 11: 28, 22: 32}.get(left, 33)
    if kind == "tl":
        return 25 if is_open(left) else 29 if left == 34 else 11 if left == 33 else 33
    if kind == "bl":
        if is_open(left):
            return 27
        if left == 34:
            return 31
        if left == 33 and i > 0:
            return 13 if above in (18, 26) else 14 if above == 19 else 33
        return 33
    if kind == "v":
        if left == 34:
            return 16
        if is_open(left):
            return 15
        if left in (5, 6):
            return 17
        if left == 33:
            return 18
        return 33
    return 33


# The look of each tile as 3 x 3 parts (rows top to bottom): R rock, W water,
# A air. Neighbouring tiles must agree where they meet.
SHAPES = {0: "none", 5: "none", 6: "none", 7: "TR", 8: "TR", 9: "BR", 10: "BR", 11: "TL", 12: "TL",
          13: "BL", 14: "BL", 15: "R", 16: "R", 17: "R", 18: "L", 19: "L", 20: "L", 21: "T", 22: "T",
          23: "B", 24: "B", 25: "cBR", 26: "cBL", 27: "cTR", 28: "cTL", 29: "cBR", 30: "cBL",
          31: "cTR", 32: "cTL", 33: "all", 34: "none"}
AIRY = (8, 10, 12, 14, 16, 19, 22, 24, 29, 30, 31, 32, 34)


def look(t):
    t = 0 if t <= 4 else t
    if t in SURFACE:
        fill = [["A"] * 3, ["A"] * 3, ["W"] * 3]
    elif t in AIRY:
        fill = [["A"] * 3 for _ in range(3)]
    else:
        fill = [["W"] * 3 for _ in range(3)]
    s = SHAPES[t]
    rock = [[False] * 3 for _ in range(3)]
    if s == "all":
        rock = [[True] * 3 for _ in range(3)]
    elif s.startswith("c"):
        rock[0 if s[1] == "T" else 2][0 if s[2] == "L" else 2] = True
    elif s != "none":
        for side in s:
            for k in range(3):
                if side == "T":
                    rock[0][k] = True
                if side == "B":
                    rock[2][k] = True
                if side == "L":
                    rock[k][0] = True
                if side == "R":
                    rock[k][2] = True
    return [["R" if rock[r][c] else fill[r][c] for c in range(3)] for r in range(3)]


def check_map_shape(name, m):
    g = m.g
    passable = {(c, r) for c in range(100) for r in range(100) if g[c][r] not in SOLID}
    for (c, r) in passable:
        if c in (0, 99) or r in (0, 99):
            err(f"{name}: swimmable cell ({c},{r}) on the grid's edge")
    for (c, r) in passable | {(c, r) for c in range(100) for r in range(m.rows) if g[c][r] == 34}:
        a = look(g[c][r])
        if c < 99:
            b = look(g[c + 1][r])
            if [a[k][2] for k in range(3)] != [b[k][0] for k in range(3)]:
                err(f"{name}: tiles {g[c][r]} at ({c},{r}) and {g[c + 1][r]} at ({c + 1},{r}) do not join")
        if r < 99:
            b = look(g[c][r + 1])
            if a[2] != b[0]:
                err(f"{name}: tiles {g[c][r]} at ({c},{r}) and {g[c][r + 1]} at ({c},{r + 1}) do not join")
    return passable


def components(passable):
    comp = {}
    for start in passable:
        if start in comp:
            continue
        q = collections.deque([start])
        comp[start] = start
        while q:
            c, r = q.popleft()
            for n in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)):
                if n in passable and n not in comp:
                    comp[n] = start
                    q.append(n)
    return comp


def bfs(passable, a, b):
    q = collections.deque([a])
    dist = {a: 0}
    while q:
        p = q.popleft()
        if p == b:
            return dist[p]
        c, r = p
        for n in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)):
            if n in passable and n not in dist:
                dist[n] = dist[p] + 1
                q.append(n)
    return None


# --- event table -------------------------------------------------------------

COLUMNS = ["eventNumber", "active", "touchEffect", "consumeOnTouch", "returnToPlay", "speed", "facingBits",
           "heading", "touchRadius", "sightRadius", "movementKind", "linkedEvent", "linkedActive",
           "reserved", "startsScene", "floorTile", "inGallery"]


def read_events(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("cp932")
    except UnicodeDecodeError as e:
        err(f"events.txt: not code page 932: {e}")
        return {}, []
    rows = []
    for line in text.split("\n"):
        if line.startswith("#"):
            continue
        if len(rows) == 20:
            break
        if line == "" and len(rows) >= 20:
            break
        fields = line.split(",") if line else []
        if fields and fields[-1] == "":
            fields.pop()
        row = {}
        for k, name in enumerate(COLUMNS):
            v = fields[k].strip() if k < len(fields) else None
            row[name] = (float(v) if name in ("speed", "heading") else int(v)) if v not in (None, "") else None
        rows.append(row)
    while rows and all(v is None for v in rows[-1].values()):
        rows.pop()   # the file's final line end
    by_number = {}
    for r in rows:
        if r["eventNumber"] is not None and r["eventNumber"] not in by_number:
            by_number[r["eventNumber"]] = r
    return by_number, rows


SPRITED = {2, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 16}


def check_events(b, ev, rows):
    if len(rows) != 20:
        warn(f"events.txt has {len(rows)} data rows")
    for i, r in enumerate(rows):
        if r["eventNumber"] != i:
            err(f"events.txt: row {i} holds event {r['eventNumber']}; links of done events are applied by row")
        if None in r.values():
            err(f"events.txt: row {i} lacks columns")
    need = {0: "opening", 3: "first out of air on map 4", 10: "game over", 13: "turns map 1 into 11",
            15: "after a grab", 16: "final scene"}
    for n, role in need.items():
        if n not in ev:
            err(f"events.txt: no row for event {n} ({role})")
    if not ev:
        return
    r3 = ev.get(3, {})
    if r3.get("touchEffect") != 3 or r3.get("startsScene") != 1 or r3.get("consumeOnTouch") != 1:
        err("event 3 must carry the swimmer to map 5, start its scene and be marked done")
    if ev.get(16, {}).get("returnToPlay") != 0 or ev.get(16, {}).get("startsScene") != 1:
        err("event 16 must start its scene and end the game")
    if ev.get(13, {}).get("consumeOnTouch") != 1:
        err("event 13 must be marked done when touched (it turns map 1 into map 11)")
    if not any(r["touchEffect"] == 4 for r in rows):
        warn("no grabber (touch effect 4)")
    gallery = [r["eventNumber"] for r in rows if r["inGallery"] == 1]
    if len(gallery) < 10:
        err(f"only {len(gallery)} scenes in the gallery")
    if len(gallery) > 14:
        warn(f"{len(gallery)} gallery entries; the grid shows 14")
    for r in rows:
        n = r["eventNumber"]
        if r["touchEffect"] == 2 and r["consumeOnTouch"] != 1 and n != 6:
            warn(f"event {n}: a lamp refill that is not consumed halves oxygen every frame")
        if r["startsScene"] == 1 and r["consumeOnTouch"] != 1 and r["returnToPlay"] == 1 and n not in (0, 10, 15):
            warn(f"event {n} restarts its scene every frame while touched")
        if r["linkedEvent"] not in (-1, None) and r["linkedEvent"] not in ev:
            err(f"event {n} links to event {r['linkedEvent']}, which has no row")
        if not 0 <= (r["floorTile"] or 0) <= 34:
            err(f"event {n}: floor tile {r['floorTile']}")
    for n in gallery:
        if not os.path.isfile(os.path.join(b, "e", f"{n}.txt")):
            err(f"gallery scene {n} has no script")


# --- scripts -----------------------------------------------------------------

def picture_count(b, n):
    folder = os.path.join(b, "pic", "e", f"{n:02d}")
    k = 0
    while os.path.isfile(os.path.join(folder, f"{k}.png")):
        size = png_size(os.path.join(folder, f"{k}.png"))
        if size != (1024, 768):
            err(f"pic/e/{n:02d}/{k}.png: size {size}")
        k += 1
    return k


def check_script(b, n):
    path = os.path.join(b, "e", f"{n}.txt")
    with open(path, "rb") as f:
        data = f.read()
    if b"\r" in data:
        err(f"e/{n}.txt: carriage returns")
    try:
        data.decode("cp932")
    except UnicodeDecodeError as e:
        err(f"e/{n}.txt: not code page 932: {e}")
        return
    lines = data.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    pics = picture_count(b, n)
    if pics == 0:
        err(f"scene {n} has no pictures")
    if len(lines) % 5:
        err(f"e/{n}.txt: {len(lines)} lines, not whole pages of five")
    for p in range(len(lines) // 5):
        num = lines[5 * p]
        if not num or not num.isdigit():
            err(f"e/{n}.txt page {p}: picture line {num!r} is not all digits")
            continue
        if int(num) >= pics:
            err(f"e/{n}.txt page {p}: picture {int(num)} but only {pics} pictures")
        for t in lines[5 * p + 1:5 * p + 5]:
            if len(t) > 72:
                err(f"e/{n}.txt page {p}: line of {len(t)} bytes runs past the window: {t.decode('cp932')}")
            if t[:1].isdigit() and t.isdigit():
                err(f"e/{n}.txt page {p}: a text line of digits only")


# --- links and route ---------------------------------------------------------

def read_links(b):
    with open(os.path.join(b, "m", "mapping.txt"), "rb") as f:
        text = f.read().decode("ascii")
    links = {}
    for n, line in enumerate(text.split("\n"), start=1):
        vals = [int(v) if v.strip().lstrip("-").isdigit() else 0 for v in line.split(",")] if line else []
        links[n] = [tuple(vals[k:k + 3]) for k in range(0, len(vals) - 2, 3)]
    return links


def map_file(num, gate_open):
    if num <= 0 or num >= 100:
        return "01.txt"
    if num == 1 and gate_open:
        return "11.txt"
    return f"{num:02d}.txt"


def arrival_cell(col, row):
    return ((200 * col + 512) // 200, (200 * row + 384) // 200), (200 * col + 512, 200 * row + 384)


def check_arrival(label, m, passable, point, cell):
    if cell not in passable:
        err(f"{label}: arrives in a solid cell {cell}")
        return
    if m.g[cell[0]][cell[1]] in SURFACE:
        warn(f"{label}: arrives in a surface cell")
    for (k, c, r, d) in m.exits[:10]:
        dist = math.hypot(point[0] - (200 * c + 100), point[1] - (200 * r + 100))
        if dist < 400:
            err(f"{label}: arrives {dist:.0f} px from exit {k} (it triggers within 340)")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", default=os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "bin")))
    ap.add_argument("--route", action="store_true")
    args = ap.parse_args()
    b = args.bin
    check_files(b)
    ev, rows = read_events(os.path.join(b, "e", "events.txt"))
    check_events(b, ev, rows)
    for r in rows:
        if r["startsScene"] == 1 or r["inGallery"] == 1:
            n = r["eventNumber"]
            if os.path.isfile(os.path.join(b, "e", f"{n}.txt")):
                check_script(b, n)
            else:
                err(f"scene {n} has no script")
    links = read_links(b)
    maps = {}
    for fn in sorted(os.listdir(os.path.join(b, "m"))):
        if fn == "mapping.txt" or not fn.endswith(".txt"):
            continue
        m = read_map(os.path.join(b, "m", fn), ev)
        if m is None:
            continue
        passable = check_map_shape(fn, m)
        maps[fn] = (m, passable)
        if not any(m.g[c][r] in SURFACE for c in range(100) for r in range(100)) and fn != "04.txt":
            warn(f"{fn}: no surface to breathe at")
        for n in m.anchors:
            if n not in ev:
                err(f"{fn}: anchor of event {n}, which has no row")
            elif n in SPRITED and n not in (14,):
                pass
            elif ev[n]["startsScene"] != 1 and n not in SPRITED:
                warn(f"{fn}: event {n} has no picture and starts no scene")
    for name in ("01.txt", "02.txt", "03.txt", "04.txt", "05.txt", "11.txt"):
        if name not in maps:
            err(f"missing map {name}")
    # exits, links and the way back
    for fn, (m, passable) in maps.items():
        num = 1 if fn == "11.txt" else int(fn[:2])
        for gate in ((False, True) if num == 1 else (False,)):
            if map_file(num, gate) != fn:
                continue
            for (k, c, r, d) in m.exits[:10]:
                triples = links.get(num, [])
                if k >= len(triples):
                    err(f"{fn}: exit {k} at ({c},{r}) has no link on line {num}")
                    continue
                dest, col, row = triples[k]
                dfn = map_file(dest, gate)
                if dfn not in maps:
                    err(f"{fn}: exit {k} leads to map {dest} ({dfn}), which does not exist")
                    continue
                dm, dp = maps[dfn]
                cell, point = arrival_cell(col, row)
                check_arrival(f"{fn} exit {k} -> {dfn}", dm, dp, point, cell)
                back = [1 for (k2, c2, r2, d2) in dm.exits[:10]
                        if k2 < len(links.get(dest, [])) and links[dest][k2][0] == num]
                if not back:
                    err(f"{fn}: exit {k} leads to map {dest}, which has no exit back")
                comp = components(dp)
                if cell in dp and not any(comp.get((c2, r2)) == comp[cell] and links[dest][k2][0] == num
                                          for (k2, c2, r2, d2) in dm.exits[:10] if k2 < len(links.get(dest, []))):
                    err(f"{fn}: exit {k}: no way back from the arrival point on map {dest}")
    # fixed arrival points
    if "01.txt" in maps:
        m, p = maps["01.txt"]
        check_arrival("new game", m, p, (2912, 1384), (14, 6))
    if "05.txt" in maps:
        m, p = maps["05.txt"]
        check_arrival("event 3 (carried to map 5)", m, p, (1362, 854), (6, 4))
    check_contrast(b)
    if args.route:
        route(maps)
    for w in WARNINGS:
        print("warning:", w)
    for e in ERRORS:
        print("error:", e)
    print(f"check: {len(ERRORS)} errors, {len(WARNINGS)} warnings")
    return 1 if ERRORS else 0


def check_contrast(b):
    try:
        import contrast
    except ImportError:
        warn("contrast of the exit marker and the radar blips not checked: needs python3-numpy and python3-pil")
        return
    contrast.run(b, err)


# Waypoints of the route in ROUTE.md: map file and cells to pass in order.
ROUTE = [
    ("01.txt", [(14, 6), (22, 7), (22, 9), (27, 11)]),
    ("02.txt", [(8, 7), (16, 11), (34, 8), (30, 13), (34, 18)]),
    ("03.txt", [(7, 9), (6, 11), (18, 9), (22, 16), (28, 22)]),
    ("04.txt", [(8, 5), (13, 28)]),
    ("05.txt", [(6, 4), (6, 3), (8, 5), (22, 3), (23, 17), (31, 2)]),
    ("04.txt", [(6, 29), (7, 2)]),
    ("03.txt", [(24, 18), (22, 16), (18, 9), (6, 2)]),
    ("02.txt", [(34, 15), (3, 7)]),
    ("11.txt", [(21, 11), (22, 8), (14, 9), (19, 17)]),
]


def route(maps):
    total = 0
    for fn, points in ROUTE:
        m, p = maps[fn]
        legs = []
        for a, c in zip(points, points[1:]):
            d = bfs(p, a, c)
            if d is None:
                err(f"route: no way from {a} to {c} on {fn}")
                d = 0
            legs.append(d)
        cells = sum(legs)
        total += cells
        print(f"route {fn}: {' -> '.join(map(str, points))}: {legs} cells = {cells * 200} px,"
              f" about {math.ceil(cells * 200 / 836)} level strokes")
    print(f"route total: {total} cells = {total * 200} px")


if __name__ == "__main__":
    sys.exit(main())
