"""Event-scene pictures (bin/pic/e/NN/K.png, 1024 x 768) and the title art.

The message window covers the screen from y = 556 down, so what matters in a
picture sits above it. Pictures are painted from a few backgrounds and the
same swimmer and creatures as the play screen, drawn larger.
"""
import math

import numpy as np
from PIL import Image

import gfx
import sprites
import swimmer
from swimmer import Pen

W, H = 1024, 768


def canvas_from(img):
    c = gfx.Canvas(W, H, ss=2)
    c.img = img.resize((W * 2, H * 2), Image.BILINEAR)
    c.d = __import__("PIL.ImageDraw", fromlist=["ImageDraw"]).Draw(c.img)
    return c


def underwater(top=gfx.WATER_TOP, bottom=gfx.WATER_DEEP, rays=True, seed=1):
    img = gfx.vgradient(W, H, top, bottom)
    arr = np.asarray(img).astype(np.float64)
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float64)
    if rays:
        rng = np.random.default_rng(seed)
        for _ in range(5):
            x0, wd, s = rng.uniform(0, W), rng.uniform(30, 90), rng.uniform(0.05, 0.12)
            xs = x0 + (yy - 0) * rng.uniform(0.1, 0.4)
            arr[..., :3] += (s * np.exp(-((xx - xs) / wd) ** 2) * np.clip(1 - yy / 650, 0, 1))[..., None] * 200
    return canvas_from(Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "RGBA"))


def cave_edges(c, seed, colour=(20, 18, 28, 255), top=True, bottom=True, sides=True, depth=1.0):
    rng = np.random.default_rng(seed)

    def ridge(n, base, amp):
        v = np.cumsum(rng.normal(0, amp, n))
        v -= np.linspace(v[0], v[-1], n)
        return base + v

    if top:
        xs = np.linspace(-10, W + 10, 40)
        ys = ridge(40, 60 * depth, 10)
        c.poly([(-10, -10)] + list(zip(xs, ys)) + [(W + 10, -10)], colour)
    if bottom:
        xs = np.linspace(-10, W + 10, 40)
        ys = ridge(40, H - 40 * depth, 12)
        c.poly([(-10, H + 10)] + list(zip(xs, ys)) + [(W + 10, H + 10)], colour)
    if sides:
        ys = np.linspace(-10, H + 10, 40)
        xs = ridge(40, 70 * depth, 12)
        c.poly([(-10, -10)] + list(zip(xs, ys)) + [(-10, H + 10)], colour)
        xs = ridge(40, W - 70 * depth, 12)
        c.poly([(W + 10, -10)] + list(zip(xs, ys)) + [(W + 10, H + 10)], colour)


def particles(c, seed, n=60, colour=(200, 240, 255)):
    rng = np.random.default_rng(seed)
    for _ in range(n):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        c.circle(x, y, rng.uniform(0.8, 2.2), colour + (int(rng.uniform(40, 140)),))


def bubbles(c, x, y, n, seed, spread=30, size=6):
    rng = np.random.default_rng(seed)
    for k in range(n):
        bx = x + rng.normal(0, spread * 0.4)
        by = y - k * size * 3 - rng.uniform(0, size * 2)
        r = size * rng.uniform(0.5, 1.3)
        c.circle(bx, by, r, (190, 240, 255, 80), (230, 250, 255, 220), 1.5)
        c.circle(bx - r * 0.35, by - r * 0.35, r * 0.3, (255, 255, 255, 220))


def glow(c, x, y, r, colour, strength=0.8):
    g = gfx.glow(W, H, x, y, r, colour, strength)
    c.img.alpha_composite(g.resize(c.img.size))


def darken(c, alpha, colour=(0, 0, 0)):
    layer = Image.new("RGBA", c.img.size, colour + (alpha,))
    c.img.alpha_composite(layer)


def spotlight(c, x, y, r, alpha=220):
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float64)
    d = np.sqrt((xx - x) ** 2 + (yy - y) ** 2) / r
    a = np.clip(d - 0.4, 0, 1) * alpha
    arr = np.zeros((H, W, 4), np.uint8)
    arr[..., 3] = a.astype(np.uint8)
    c.img.alpha_composite(Image.fromarray(arr, "RGBA").resize(c.img.size))


def mio(c, x, y, k=2.2, angle=0.0, pose="idle", mirror=False, face="calm"):
    """The swimmer at scene size."""
    lay = gfx.Canvas(W, H, ss=2)
    if mirror:   # drawn at the mirrored place, then flipped back with the picture
        x, angle = W - x, -angle
    pen = Pen(lay, x, y, k, angle)
    if pose == "idle":
        swimmer.draw_idle(pen, 1, 1)
    elif pose == "glide":
        swimmer.hair_h(pen)
        swimmer.arm(pen, swimmer.SH_F, (52, -4), (76, -2), near=False)
        swimmer.leg(pen, swimmer.HIP_F, (-57, 4), (-88, 5), near=False)
        swimmer.torso_h(pen)
        swimmer.head(pen, 52, -1, face)
        swimmer.leg(pen, swimmer.HIP_N, (-58, -2), (-88, -2))
        swimmer.arm(pen, swimmer.SH_N, (54, -9), (78, -7))
    elif pose == "limp":
        swimmer.hair_h(pen, curl=0.6)
        swimmer.arm(pen, (30, 2), (40, 20), (44, 38), near=False)
        swimmer.leg(pen, (-24, 8), (-50, 22), (-76, 30), near=False)
        swimmer.torso_h(pen, curl=0.6)
        swimmer.head(pen, 50, 8, "closed")
        swimmer.leg(pen, (-24, 2), (-52, 16), (-80, 22))
        swimmer.arm(pen, (30, -2), (38, 18), (40, 36))
    img = lay.img
    if mirror:
        img = img.transpose(Image.FLIP_LEFT_RIGHT)
    c.img.alpha_composite(img)


def creature(c, draw, x, y, k, mirror=False):
    lay = gfx.Canvas(W, H, ss=2)
    draw(Pen(lay, W - x if mirror else x, y, k))
    img = lay.img.transpose(Image.FLIP_LEFT_RIGHT) if mirror else lay.img
    c.img.alpha_composite(img)


def finish(c):
    return c.img.resize((W, H), Image.LANCZOS).convert("RGB")


# --- backgrounds above water -------------------------------------------------

def night_sea(c_only=False, dawn=False):
    top, bottom = ((40, 60, 120), (250, 190, 150)) if dawn else ((6, 10, 30), (40, 50, 90))
    img = gfx.vgradient(W, H, top, bottom)
    c = canvas_from(img)
    if not dawn:
        rng = np.random.default_rng(7)
        for _ in range(120):
            c.circle(rng.uniform(0, W), rng.uniform(0, 330), rng.uniform(0.6, 1.6),
                     (255, 255, 240, int(rng.uniform(80, 230))))
        glow(c, 820, 110, 90, (255, 250, 220), 0.6)
        c.circle(820, 110, 30, (250, 246, 220, 255))
    else:
        glow(c, 512, 330, 300, (255, 230, 170), 0.8)
        c.circle(512, 340, 60, (255, 240, 200, 255))
    sea_top = (44, 70, 110, 255) if not dawn else (90, 150, 190, 255)
    c.rect((0, 340, W, H), sea_top)
    for k in range(14):
        y = 350 + k * 15
        c.line([(0, y), (W, y + 3)], (255, 255, 255, 18 + k), 1)
    return c


def village(c, dawn=False, water=False):
    hut = (14, 16, 28, 255) if not dawn else (70, 60, 70, 255)
    c.poly([(0, 360), (0, 300), (300, 280), (520, 300), (520, 360)], (30, 32, 40, 255) if not dawn else (120, 110, 100, 255))
    for x, h in ((40, 60), (130, 80), (240, 66), (360, 74)):
        c.rect((x, 300 - h, x + 70, 300), hut)
        c.poly([(x - 10, 300 - h), (x + 35, 260 - h), (x + 80, 300 - h)], hut)
        c.rect((x + 26, 300 - h + 22, x + 44, 300 - h + 40), (255, 210, 120, 200) if not dawn else (255, 240, 200, 160))
    # the well
    c.ellipse(450, 300, 40, 12, (60, 60, 66, 255), (20, 20, 24, 255), 2)
    c.rect((412, 300, 488, 340), (80, 80, 88, 255), (20, 20, 24, 255), 2)
    if water:
        c.ellipse(450, 300, 32, 8, (120, 220, 250, 255))
        glow(c, 450, 290, 80, (150, 230, 255), 0.6)


# --- the pictures ---------------------------------------------------------------

def e00_0():
    c = night_sea()
    village(c)
    return finish(c)


def e00_1():
    c = night_sea()
    # the cave mouth in a cliff
    c.poly([(500, 340), (560, 120), (700, 60), (900, 80), (1024, 150), (1024, 340)], (36, 32, 44, 255))
    c.poly([(640, 340), (680, 220), (760, 190), (850, 230), (880, 340)], (6, 8, 16, 255))
    glow(c, 420, 300, 60, gfx.LAMP, 0.7)
    # Mio on the rocks, lamp on
    pen = Pen(c, 420, 330, 2.0)
    pen.limb([(-6, -10), (-6, 40)], swimmer.OUT, 20)
    pen.limb([(-6, -10), (-6, 40)], gfx.SUIT, 17)
    pen.circle(-4, -32, 14, gfx.SKIN, swimmer.OUT, 1.4)
    pen.circle(4, -44, 5, gfx.LAMP, swimmer.OUT, 1)
    pen.limb([(-14, -44), (-22, -30), (-20, -10)], gfx.HAIR, 8)
    c.poly([(300, 380), (380, 340), (520, 350), (560, 400), (300, 420)], (30, 28, 36, 255))
    return finish(c)


def e00_2():
    c = underwater(seed=3)
    cave_edges(c, 11)
    mio(c, 500, 300, 2.4, angle=0.6)
    bubbles(c, 620, 330, 8, 5)
    particles(c, 2)
    return finish(c)


def e01_0():
    c = underwater((14, 50, 70), (4, 14, 26), rays=False)
    c.rect((120, 60, 904, 520), (60, 56, 66, 255), (30, 28, 36, 255), 4, 30)
    glow(c, 512, 290, 380, gfx.LAMP, 0.35)
    carve = (26, 24, 32, 255)
    # bell, gate and heart carved side by side
    pen = Pen(c, 280, 250, 0.9)
    sprites.bell(pen, 60)
    c.line([(360, 300), (420, 300)], carve, 4)
    pen = Pen(c, 512, 290, 0.8)
    pen.circle(0, 0, 70, None, carve, 5)
    pen.line([(-30 + i * 6, 8 * math.sin(i * 0.9)) for i in range(11)], carve, 5)
    c.line([(604, 300), (664, 300)], carve, 4)
    pen = Pen(c, 760, 300, 0.8)
    pen.circle(0, -10, 40, None, carve, 5)
    pen.poly([(-80, 50), (-50, 20), (50, 20), (80, 50), (40, 70), (-40, 70)], None, carve, 5)
    for i in range(14):
        x = 180 + i * 48
        c.line([(x, 460), (x + 20, 470), (x + 8, 490)], carve, 3)
    return finish(c)


def e03_0():
    c = underwater((8, 30, 50), (2, 8, 16), rays=False)
    creature(c, lambda p: sprites.fireflies(p, 0, 2.6), 512, 280, 1.6)
    mio(c, 520, 300, 2.2, angle=0.3, pose="limp")
    bubbles(c, 640, 300, 6, 9, size=5)
    spotlight(c, 512, 290, 520, 200)
    return finish(c)


def e03_1():
    c = underwater((4, 14, 26), (0, 0, 6), rays=False)
    creature(c, lambda p: sprites.lantern_fish(p, 2), 420, 290, 2.4)
    mio(c, 660, 360, 1.6, angle=0.2, pose="limp")
    spotlight(c, 380, 160, 600, 230)
    return finish(c)


def e04_0():
    c = underwater((14, 46, 66), (4, 14, 26), rays=False)
    c.poly([(0, 400), (300, 380), (600, 410), (1024, 390), (1024, 768), (0, 768)], (40, 36, 46, 255))
    creature(c, lambda p: sprites.old_lamp(p, lit=False), 512, 300, 2.6)
    glow(c, 512, 300, 160, gfx.LAMP, 0.35)
    particles(c, 4)
    return finish(c)


def e04_1():
    c = underwater(seed=5)
    cave_edges(c, 12)
    creature(c, lambda p: sprites.old_lamp(p), 640, 260, 1.8)
    glow(c, 640, 260, 420, gfx.LAMP, 0.5)
    mio(c, 400, 320, 2.2, angle=-0.1)
    return finish(c)


def e07_0():
    c = underwater(seed=7)
    cave_edges(c, 13)
    creature(c, lambda p: sprites.turtle(p, 1), 420, 280, 2.8)
    mio(c, 780, 300, 1.8, mirror=True)
    particles(c, 5)
    return finish(c)


def e07_1():
    c = underwater(seed=8)
    cave_edges(c, 14)
    creature(c, lambda p: sprites.turtle(p, 2), 360, 300, 2.2)
    mio(c, 720, 290, 2.0, mirror=True)
    bubbles(c, 560, 300, 5, 3, size=16)
    glow(c, 560, 250, 140, (200, 240, 255), 0.5)
    return finish(c)


def e08_0():
    c = underwater((10, 40, 50), (2, 10, 14), rays=False)
    cave_edges(c, 15)
    creature(c, lambda p: sprites.eel(p, 2), 430, 270, 3.4)
    mio(c, 820, 330, 1.6, mirror=True, pose="glide", face="gasp")
    return finish(c)


def e08_1():
    c = underwater((6, 16, 24), (0, 0, 4), rays=False)
    bubbles(c, 512, 480, 14, 21, spread=80, size=8)
    spotlight(c, 512, 300, 500, 240)
    return finish(c)


def e09_0():
    c = underwater((6, 24, 40), (1, 6, 12), rays=False)
    cave_edges(c, 16)
    creature(c, lambda p: sprites.lantern_fish(p, 3), 380, 300, 2.6)
    mio(c, 780, 300, 1.8, mirror=True)
    spotlight(c, 420, 200, 700, 160)
    return finish(c)


def e09_1():
    c = underwater((6, 24, 40), (1, 6, 12), rays=False)
    cave_edges(c, 17)
    creature(c, lambda p: sprites.bell(p, 260), 700, 60, 1.0)
    glow(c, 700, 380, 120, (255, 220, 140), 0.4)
    creature(c, lambda p: sprites.lantern_fish(p, 1), 330, 330, 1.8)
    return finish(c)


def e10_0():
    c = underwater((8, 26, 40), (0, 2, 6), rays=False)
    mio(c, 512, 330, 2.4, angle=0.5, pose="limp")
    bubbles(c, 600, 280, 12, 31, spread=40, size=7)
    spotlight(c, 512, 320, 420, 250)
    return finish(c)


def e11_0():
    c = underwater((10, 34, 54), (2, 8, 16), rays=False)
    cave_edges(c, 18)
    creature(c, lambda p: sprites.bell(p, 320), 512, 20, 1.0)
    mio(c, 760, 360, 1.6, mirror=True)
    return finish(c)


def e11_1():
    c = underwater((10, 34, 54), (2, 8, 16), rays=False)
    cave_edges(c, 18)
    for r in (60, 120, 180, 240, 300):
        c.circle(560, 380, r, None, (255, 230, 160, int(max(30, 200 - r * 0.6))), 3)
    creature(c, lambda p: sprites.bell(p, 320, swing=0.12), 512, 20, 1.0)
    return finish(c)


def e12_0():
    c = underwater(seed=9)
    c.poly([(0, 420), (1024, 400), (1024, 768), (0, 768)], (44, 40, 56, 255))
    creature(c, lambda p: sprites.clam(p, 2), 512, 330, 3.2)
    return finish(c)


def e12_1():
    c = underwater((8, 30, 44), (2, 8, 14), rays=False)
    cave_edges(c, 19)
    creature(c, lambda p: sprites.eel(p, 0, dormant=True), 560, 300, 2.6)
    for k, (x, y) in enumerate(((300, 200), (350, 150), (260, 120))):
        c.circle(x, y, 8, (230, 210, 255, 230))
        c.line([(x + 8, y), (x + 8, y - 30)], (230, 210, 255, 230), 3)
    c.text(700, 170, "Ｚｚｚ…", 40, (230, 230, 255, 220))
    return finish(c)


def e13_0():
    c = underwater((10, 40, 56), (2, 10, 20), rays=False)
    cave_edges(c, 20)
    creature(c, lambda p: sprites.gate_stone(p), 512, 290, 2.4)
    return finish(c)


def e13_1():
    c = underwater((10, 60, 90), (2, 14, 30), rays=False)
    cave_edges(c, 20)
    for k in range(9):
        r = 40 + k * 30
        c.d.arc(c.box((512 - r, 290 - r, 512 + r, 290 + r)), k * 40, k * 40 + 220,
                fill=(200, 240, 255, 180), width=int(4 * c.ss))
    creature(c, lambda p: sprites.gate_stone(p), 512 + 240, 150, 1.0)
    bubbles(c, 512, 420, 12, 41, spread=120, size=6)
    return finish(c)


def e13_2():
    c = underwater(seed=11)
    cave_edges(c, 21, depth=0.6)
    # the entrance cave with its floor broken open, water falling away
    c.poly([(0, 380), (380, 360), (420, 420), (600, 420), (640, 360), (1024, 380), (1024, 768), (0, 768)],
           (36, 32, 44, 255))
    c.poly([(420, 420), (600, 420), (570, 768), (450, 768)], (4, 10, 20, 255))
    for x in range(440, 590, 18):
        c.line([(x, 400), (x + 6, 520)], (200, 240, 255, 120), 2)
    return finish(c)


def e15_0():
    c = underwater((14, 20, 40), (4, 4, 10), rays=False)
    creature(c, lambda p: sprites.anemone(p, False), 512, 340, 2.4)
    mio(c, 512, 220, 1.6, angle=-0.2, face="gasp", pose="glide")
    return finish(c)


def e15_1():
    c = underwater((8, 8, 20), (0, 0, 4), rays=False)
    creature(c, lambda p: sprites.anemone(p, True), 512, 300, 2.6)
    spotlight(c, 512, 360, 380, 250)
    return finish(c)


def e16_0():
    c = underwater((10, 50, 80), (2, 12, 30), rays=False)
    cave_edges(c, 22, depth=1.6)
    creature(c, lambda p: sprites.heart_of_water(p), 512, 300, 2.2)
    particles(c, 16, 120, (180, 240, 255))
    return finish(c)


def e16_1():
    c = underwater((40, 120, 160), (10, 40, 70), rays=True, seed=4)
    glow(c, 512, 280, 520, (200, 250, 255), 0.9)
    creature(c, lambda p: sprites.heart_of_water(p, strength=1.4), 512, 300, 1.6)
    mio(c, 300, 300, 1.8)
    return finish(c)


def e16_2():
    c = night_sea(dawn=True)
    village(c, dawn=True, water=True)
    return finish(c)


PICTURES = {
    0: [e00_0, e00_1, e00_2],
    1: [e01_0],
    3: [e03_0, e03_1],
    4: [e04_0, e04_1],
    7: [e07_0, e07_1],
    8: [e08_0, e08_1],
    9: [e09_0, e09_1],
    10: [e10_0],
    11: [e11_0, e11_1],
    12: [e12_0, e12_1],
    13: [e13_0, e13_1, e13_2],
    15: [e15_0, e15_1],
    16: [e16_0, e16_1, e16_2],
}


def title_art():
    c = underwater(seed=21)
    cave_edges(c, 31, depth=1.3)
    mio(c, 210, 340, 2.0, angle=0.5)
    bubbles(c, 310, 370, 5, 13, size=7)
    creature(c, lambda p: sprites.heart_of_water(p, strength=0.6), 800, 560, 0.9)
    particles(c, 6, 90)
    return c


def make_all(out):
    """Writes every scene picture; returns {event: [first picture image]} for thumbnails."""
    firsts = {}
    for ev, funcs in PICTURES.items():
        for k, f in enumerate(funcs):
            img = f()
            gfx.save_png(img, f"{out}/pic/e/{ev:02d}/{k}.png")
            if k == 0:
                firsts[ev] = img
    return firsts
