"""Event-object sprites (bin/pic/e/sd) and the creatures' drawing functions,
which the scene pictures reuse at a larger scale.

Creatures are drawn facing left (the plain stems); the re stems are mirrors.
Roles: 2 air spring, 4 old lamp, 5 grabbing anemone, 6 breath-stealing
sea-fireflies (14 shares them), 7 old turtle, 8 moray eel, 9 lantern fish,
11 bell on its rope, 12 singing clam, 13 water-gate stone, 16 heart of water.
"""
import math

import numpy as np

import gfx
from swimmer import OUT, Pen


def _glow_at(pen, x, y, r, colour, strength):
    cx, cy = pen.p(x, y)
    g = gfx.glow(pen.c.w, pen.c.h, cx, cy, r * pen.k, colour, strength)
    pen.c.img.alpha_composite(g.resize(pen.c.img.size))


def air_spring(pen, frame):
    rock = [(-52, 70), (-40, 40), (-18, 28), (0, 34), (20, 26), (44, 42), (56, 70)]
    pen.poly(rock, gfx.ROCK, OUT, 1.6)
    pen.poly([(-40, 70), (-26, 46), (-8, 40), (-2, 70)], gfx.ROCK_LIGHT)
    pen.poly([(-6, 36), (6, 36), (4, 46), (-4, 46)], (20, 16, 24, 255))
    _glow_at(pen, 0, 20, 44, (170, 240, 255), 0.45)
    for k in range(7):
        t = ((k * 0.37 + frame / 3.0) % 1.0)
        y = 30 - t * 110
        x = 10 * math.sin(k * 2.1 + t * 5)
        r = 4 + 6 * t
        pen.circle(x, y, r, (180, 235, 255, 90), (230, 250, 255, 230), 1.3)
        pen.circle(x - r * 0.35, y - r * 0.35, r * 0.3, (255, 255, 255, 220))


def old_lamp(pen, frame=0, lit=True):
    if lit:
        _glow_at(pen, 0, 6, 52, gfx.LAMP, 0.7)
    pen.poly([(-22, 38), (22, 38), (18, 46), (-18, 46)], (120, 90, 40, 255), OUT, 1.2)
    pen.poly([(-18, -22), (18, -22), (22, 38), (-22, 38)], (255, 230, 150, 200) if lit else (90, 96, 104, 220),
             OUT, 1.4)
    for x in (-10, 10):
        pen.line([(x, -22), (x * 1.2, 38)], (150, 110, 50, 255), 3)
    pen.circle(0, 10, 8, (255, 250, 210, 255) if lit else (60, 60, 60, 255))
    pen.poly([(-24, -22), (24, -22), (12, -36), (-12, -36)], (150, 110, 50, 255), OUT, 1.2)
    pen.c.d.arc(pen.c.box((pen.p(-12, -56)[0], pen.p(-12, -56)[1], pen.p(12, -28)[0], pen.p(12, -28)[1])),
                180, 360, fill=(120, 90, 40, 255), width=int(3 * pen.k * gfx.SS))


def anemone(pen, closed, bob=0):
    """The grabber: a great dark anemone with a pale eye in its mouth."""
    pen.ellipse_poly(0, 60 + bob, 70, 30, (52, 26, 60, 255), outline=OUT, width=1.6)
    n = 11
    for i in range(n):
        a = math.radians(-170 + i * 160 / (n - 1))
        length = 70 + 18 * math.sin(i * 1.7)
        pts = []
        for j in range(6):
            t = j / 5
            if closed:
                ang = a * (1 - 0.55 * t) + math.radians(-90) * 0.55 * t
                rr = length * t * 0.75
            else:
                ang = a + 0.25 * math.sin(t * 3 + i)
                rr = length * t
            pts.append((rr * math.cos(ang) * 1.1, 40 + bob + rr * math.sin(ang)))
        pen.limb(pts, OUT, 15 - 0 * i)
        pen.limb(pts, (140, 60, 140, 255) if i % 2 else (170, 80, 150, 255), 12)
        tip = pts[-1]
        pen.circle(tip[0], tip[1], 5, (240, 160, 220, 255))
    pen.ellipse_poly(0, 40 + bob, 34, 18, (90, 30, 80, 255), outline=OUT, width=1.4)
    pen.ellipse_poly(0, 38 + bob, 12, 8 if not closed else 3, (250, 240, 180, 255))
    pen.circle(0, 38 + bob, 3.5 if not closed else 1.5, OUT)


def fireflies(pen, frame, scale_spread=1.0):
    rng = np.random.default_rng(66)
    dots = rng.normal(0, 30, (26, 2)) * scale_spread
    phase = rng.uniform(0, 2 * math.pi, 26)
    _glow_at(pen, 0, 0, 70 * scale_spread, (120, 255, 180), 0.35)
    for (x, y), ph in zip(dots, phase):
        b = 0.5 + 0.5 * math.sin(ph + frame * 2.1)
        x += 4 * math.sin(ph + frame * 1.3)
        y += 4 * math.cos(ph + frame * 1.7)
        _glow_at(pen, x, y, 10, (160, 255, 190), 0.4 + 0.5 * b)
        pen.circle(x, y, 1.6 + 1.4 * b, (235, 255, 220, 255))


def turtle(pen, frame):
    """Faces left. Frames 0..3: flipper stroke."""
    sw = [(-30, -10), (-10, 10), (14, 20), (30, 8)][frame]     # front flipper angle, sweep
    back = [10, 0, -10, -4][frame]
    # rear flipper
    pen.poly([(46, 8), (78, 20 + back), (70, 30 + back), (42, 22)], (120, 150, 90, 255), OUT, 1.4)
    # front flippers
    fa = math.radians(sw[0] + 200)
    tip = (-24 + 70 * math.cos(fa), 10 + 70 * math.sin(fa) * -1)
    pen.poly([(-30, 4), (tip[0], tip[1] - 6), (tip[0] + 6, tip[1] + 8), (-16, 18)], (130, 160, 96, 255), OUT, 1.4)
    # shell
    pen.ellipse_poly(10, 0, 56, 32, (100, 120, 70, 255), outline=OUT, width=1.8)
    pen.ellipse_poly(10, -4, 46, 24, (140, 150, 80, 255))
    for (x, y) in ((-14, -6), (10, -12), (34, -6), (0, 8), (22, 8)):
        pen.ellipse_poly(x, y, 10, 7, (168, 170, 96, 255), outline=(70, 80, 50, 255), width=1)
    pen.ellipse_poly(12, 24, 50, 8, (200, 190, 130, 255), outline=OUT, width=1.2)
    # head
    pen.ellipse_poly(-62, -2, 20, 14, (140, 168, 100, 255), rot=-0.15, outline=OUT, width=1.4)
    pen.limb([(-44, 2), (-52, 0)], (140, 168, 100, 255), 16)
    pen.circle(-70, -6, 3.2, OUT)
    pen.circle(-71, -7, 1, (255, 255, 255, 255))
    pen.line([(-80, 2), (-70, 4)], OUT, 1.2)


def eel(pen, frame, dormant=False):
    """Moray eel facing left; frame 0..2 swims, dormant lies coiled."""
    if dormant:
        pts = [(60, 30), (30, 44), (-10, 40), (-30, 20), (-10, 4), (30, 10), (40, -10), (10, -24), (-40, -18)]
    else:
        ph = [0.0, 2.1, 4.2][frame]
        pts = [(100 - i * 20, 14 * math.sin(ph + i * 0.8) * (i / 9 + 0.2)) for i in range(10)]
        pts = [(x, y) for x, y in pts]
    widths = [w * 1.6 for w in (6, 9, 12, 14, 16, 16, 16, 15, 15, 15)]
    for i, (a, b) in enumerate(zip(pts, pts[1:])):
        pen.limb([a, b], OUT, widths[i] + 3)
    for i, (a, b) in enumerate(zip(pts, pts[1:])):
        pen.limb([a, b], (96, 110, 50, 255), widths[i])
    for i, (x, y) in enumerate(pts[1:-1]):
        pen.circle(x, y - 2, 2.2, (180, 190, 90, 255))
    hx, hy = pts[-1]
    mouth = 0 if dormant else (10 if frame == 2 else 4)
    pen.poly([(hx + 12, hy - 10), (hx - 20, hy - 6 - mouth * 0.3), (hx - 22, hy), (hx - 20, hy + 4 + mouth),
              (hx + 12, hy + 10)], (110, 124, 56, 255), OUT, 1.4)
    if mouth > 4:
        pen.poly([(hx - 18, hy - 2), (hx - 4, hy + 1), (hx - 18, hy + 2 + mouth)], (120, 20, 30, 255))
        for t in range(3):
            pen.poly([(hx - 16 + t * 4, hy - 1), (hx - 14 + t * 4, hy + 4), (hx - 12 + t * 4, hy - 1)],
                     (250, 250, 240, 255))
    if dormant:
        pen.line([(hx - 10, hy - 5), (hx - 4, hy - 4)], OUT, 1.5)
    else:
        pen.circle(hx - 8, hy - 4, 3.2, (250, 220, 80, 255), OUT, 1)
        pen.circle(hx - 9, hy - 4, 1.3, OUT)


def lantern_fish(pen, frame, dormant=False):
    """A big gentle anglerfish facing left; its lure sways over its head."""
    sway = 0 if dormant else [-10, -3, 6, 12, 6][frame % 5]
    lure = (-54 + sway, -78 + abs(sway) * 0.3)
    pen.line([(-20, -40), (-36, -72), lure], (70, 60, 70, 255), 3)
    _glow_at(pen, lure[0], lure[1], 30 if not dormant else 12, (255, 240, 160), 0.9 if not dormant else 0.35)
    pen.circle(lure[0], lure[1], 6, (255, 250, 200, 255) if not dormant else (150, 150, 120, 255))
    tail = [8, -4, -10, -4, 8][frame % 5] if not dormant else 0
    pen.poly([(66, 0), (100, -30 + tail), (96, 30 + tail)], (70, 56, 80, 255), OUT, 1.5)
    pen.ellipse_poly(4, 4, 70, 50, (84, 66, 92, 255), outline=OUT, width=1.8)
    pen.ellipse_poly(8, 22, 54, 24, (120, 100, 120, 255))
    fin = [0, 6, 12, 6, 0][frame % 5] if not dormant else 0
    pen.poly([(10, 20), (36, 46 + fin), (22, 50 + fin), (0, 30)], (100, 80, 110, 255), OUT, 1.2)
    # mouth
    pen.poly([(-66, -4), (-30, 10), (-62, 26)], (40, 24, 40, 255), OUT, 1.4)
    for t in range(4):
        x = -60 + t * 7
        pen.poly([(x, 0 + t * 3), (x + 3, 8 + t * 2), (x + 6, 2 + t * 3)], (240, 240, 230, 255))
    if dormant:
        pen.line([(-34, -16), (-24, -15)], OUT, 2)
    else:
        pen.circle(-30, -16, 7, (250, 250, 230, 255), OUT, 1.2)
        pen.circle(-32, -16, 3.2, OUT)


def bell(pen, rope_len=460, swing=0.0):
    """Bell hanging on a rope; (0, 0) is the top of the rope."""
    bx = swing * rope_len
    pen.line([(0, 0), (bx * 0.5, rope_len * 0.5), (bx, rope_len)], (170, 140, 90, 255), 5)
    for k in range(0, rope_len, 18):
        t = k / rope_len
        pen.line([(bx * t - 3, k), (bx * t + 3, k + 6)], (110, 86, 50, 255), 1.5)
    by = rope_len
    body = [(bx - 14, by), (bx + 14, by), (bx + 22, by + 30), (bx + 36, by + 78), (bx - 36, by + 78),
            (bx - 22, by + 30)]
    pen.poly(body, (200, 150, 60, 255), OUT, 1.8)
    pen.poly([(bx - 8, by + 6), (bx - 2, by + 6), (bx - 12, by + 72), (bx - 26, by + 72)], (240, 200, 110, 255))
    pen.line([(bx - 34, by + 64), (bx + 34, by + 64)], (140, 100, 40, 255), 3)
    pen.circle(bx, by + 84, 8, (150, 110, 50, 255), OUT, 1.2)


def clam(pen, frame):
    """Giant clam; 0 closed, 1 ajar, 2 open with a singing pearl."""
    open_ = [0, 14, 30][frame]
    pen.ellipse_poly(0, 24, 70, 22, (170, 160, 190, 255), outline=OUT, width=1.6)
    if open_:
        _glow_at(pen, 0, 14 - open_ * 0.3, 30 + open_, (200, 180, 255), 0.6)
        pen.ellipse_poly(0, 16 - open_ * 0.2, 56, 10 + open_ * 0.35, (230, 190, 220, 255))
        pen.circle(0, 14 - open_ * 0.3, 6 + open_ * 0.12, (255, 250, 255, 255), OUT, 1)
    top = [(-70, 22), (-52, 4 - open_), (-20, -6 - open_ * 1.2), (20, -6 - open_ * 1.2), (52, 4 - open_), (70, 22)]
    pen.poly(top + [(0, 20)], (190, 180, 210, 255), OUT, 1.6)
    for x in (-40, -14, 14, 40):
        pen.line([(x * 0.4, 18), (x, 2 - open_)], (130, 120, 160, 255), 2)
    if frame == 2:
        for k, (x, y) in enumerate(((40, -36), (58, -54), (26, -60))):
            pen.circle(x, y, 4, (230, 210, 255, 230))
            pen.line([(x + 4, y), (x + 4, y - 16)], (230, 210, 255, 230), 2)


def gate_stone(pen, frame=0):
    """The round stone that stops the water gate, carved with a wave."""
    pen.circle(0, 0, 78, (70, 76, 92, 255), OUT, 2.2)
    pen.circle(0, 0, 66, (104, 110, 124, 255), (50, 54, 66, 255), 2)
    pen.circle(0, 0, 40, None, (60, 200, 220, 255), 4)
    pts = [(-30 + i * 6, 8 * math.sin(i * 0.9)) for i in range(11)]
    pen.line(pts, (90, 230, 240, 255), 4)
    for k in range(8):
        a = k * math.pi / 4
        pen.line([(52 * math.cos(a), 52 * math.sin(a)), (62 * math.cos(a), 62 * math.sin(a))],
                 (60, 200, 220, 255), 3)
    _glow_at(pen, 0, 0, 80, (80, 220, 240), 0.35)


def heart_of_water(pen, frame=0, strength=1.0):
    _glow_at(pen, 0, -6, 110, (120, 220, 255), 0.8 * strength)
    # cradle of shell
    pen.poly([(-80, 50), (-50, 20), (50, 20), (80, 50), (40, 70), (-40, 70)], (180, 150, 170, 255), OUT, 1.6)
    for x in (-50, -25, 0, 25, 50):
        pen.line([(x * 0.6, 68), (x, 24)], (140, 110, 140, 255), 2)
    pen.circle(0, -10, 40, (110, 200, 250, 255), (230, 250, 255, 255), 2.5)
    pen.circle(-6, -18, 26, (160, 230, 255, 255))
    pen.ellipse_poly(-14, -28, 10, 6, (255, 255, 255, 240), rot=-0.6)
    pen.circle(6, -4, 10, (70, 160, 230, 160))


def _sprite(w, h, draw, ox=None, oy=None):
    c = gfx.Canvas(w, h)
    pen = Pen(c, w / 2 if ox is None else ox, h / 2 if oy is None else oy)
    draw(pen)
    return c.result()


def make_all(out):
    sd = f"{out}/pic/e/sd"
    imgs = {}
    for k in range(3):
        imgs[f"02{k}"] = _sprite(140, 200, lambda p, k=k: air_spring(p, k), oy=110)
    imgs["040"] = _sprite(120, 140, lambda p: old_lamp(p))
    imgs["050"] = _sprite(240, 240, lambda p: anemone(p, False), oy=100)
    imgs["051"] = _sprite(240, 240, lambda p: anemone(p, True), oy=100)
    for k in range(3):
        imgs[f"06{k}"] = _sprite(160, 160, lambda p, k=k: fireflies(p, k))
    for k in range(4):
        imgs[f"07{k}"] = _sprite(220, 180, lambda p, k=k: turtle(p, k))
    imgs["080"] = _sprite(220, 160, lambda p: eel(p, 0, dormant=True))
    for k in range(3):
        imgs[f"08{k + 1}"] = _sprite(260, 120, lambda p, k=k: eel(p, k))
    imgs["090"] = _sprite(240, 220, lambda p: lantern_fish(p, 0, dormant=True), oy=120)
    for k in range(4):
        imgs[f"09{k + 1}"] = _sprite(240, 220, lambda p, k=k: lantern_fish(p, k + 1), oy=120)
    # drawn centred 9 px left of and 194 px below the anchor's centre; 988
    # pixels tall, the rope reaches 300 pixels above the anchor's centre, into
    # the ceiling of a cell right under it, and the bell hangs a cell lower
    imgs["110"] = _sprite(120, 988, lambda p: bell(p, 500), oy=2)
    for k in range(3):
        imgs[f"12{k}"] = _sprite(180, 160, lambda p, k=k: clam(p, k), oy=96)
    imgs["130"] = _sprite(190, 190, lambda p: gate_stone(p))
    imgs["160"] = _sprite(240, 240, lambda p: heart_of_water(p), oy=130)
    for stem in list(imgs):
        if stem[:2] in ("07", "08", "09") and stem != "090":
            imgs[stem + "re"] = gfx.mirror(imgs[stem])
    if "080re" not in imgs:
        imgs["080re"] = gfx.mirror(imgs["080"])
    for stem, img in imgs.items():
        gfx.save_png(img, f"{sd}/{stem}.png")
    return sorted(imgs)
