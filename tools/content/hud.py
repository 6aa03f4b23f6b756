"""Play-screen pictures: background, light masks, lamp gauge, bubble, radar,
attitude indicator, oxygen frame and the exit marker."""
import math

import numpy as np
from PIL import Image

import gfx

W, H = 1024, 768
RADAR_POS = (780, 35)
RADAR_CENTRE = (843, 100)   # screen point of the swimmer on the radar
RADAR_R = 62
# Light mask of each lamp level: clear within r_in of the swimmer, darkest
# (alpha amax) from r_out on. The darkest stays short of black so that a lit
# exit marker still glimmers through it.
LIGHT_LEVELS = ((120, 290, 204), (170, 360, 202), (230, 440, 200), (300, 540, 200))
RADAR_FACE = (118, 190, 150, 255)   # pale sonar green, between the blips' lightnesses
RADAR_GRID = (142, 206, 172, 255)   # drawn opaque: lines do not blend on a canvas
RADAR_RIM = (10, 24, 30, 235)
BEACON = (150, 255, 236)         # sea-glass light: stays bright over the blue water
BEACON_CORE = (214, 255, 248)
BEACON_GLOW = (90, 230, 255)
MARKER_SIZE = 320   # the exit marker; the screen draws it only within 170 px of the view


def background():
    img = gfx.vgradient(W, H, gfx.WATER_TOP, gfx.WATER_DEEP)
    arr = np.asarray(img).astype(np.float64)
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float64)
    # soft shafts of light slanting down from the upper left
    rays = np.zeros((H, W))
    for k, (x0, wdt, s) in enumerate(((180, 60, 0.10), (380, 90, 0.08), (640, 50, 0.07), (820, 80, 0.06))):
        xs = x0 + yy * 0.35
        rays += s * np.exp(-((xx - xs) / wdt) ** 2) * np.clip(1 - yy / 700, 0, 1)
    arr[..., :3] += rays[..., None] * np.array([120, 200, 220])
    # gentle vignette
    d = np.sqrt(((xx - 512) / 620) ** 2 + ((yy - 384) / 480) ** 2)
    arr[..., :3] *= np.clip(1.15 - 0.45 * d, 0.5, 1.1)[..., None]
    return Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "RGBA")


def light_mask(level):
    """Darkness around a lit circle at the screen centre; the radar stays readable."""
    r_in, r_out, amax = LIGHT_LEVELS[level]
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float64)
    d = np.sqrt((xx - 512) ** 2 + ((yy - 384) * 1.08) ** 2)
    t = np.clip((d - r_in) / (r_out - r_in), 0, 1)
    a = amax * (t * t * (3 - 2 * t))
    rd = np.sqrt((xx - RADAR_CENTRE[0]) ** 2 + (yy - RADAR_CENTRE[1]) ** 2)
    keep = np.clip((rd - 72) / 24, 0, 1)
    a *= keep
    arr = np.zeros((H, W, 4), np.uint8)
    arr[..., 0:3] = (0, 4, 10)
    arr[..., 3] = np.clip(np.round(a), 0, 255).astype(np.uint8)
    return Image.fromarray(arr, "RGBA")


def lamp_icon(c, x, y, lit):
    """A small diver's lamp; `lit` 0..1 sets its glow."""
    if lit > 0:
        g = gfx.glow(c.w, c.h, x + 14, y + 14, 22, gfx.LAMP, 0.8 * lit)
        c.img.alpha_composite(g.resize(c.img.size))
    c.rect((x + 2, y + 6, x + 24, y + 26), (70, 64, 54, 255), (20, 18, 16, 255), 1.5, 4)
    c.circle(x + 13, y + 16, 7, (255, 240, 170, 255) if lit > 0 else (90, 90, 96, 255),
             (20, 18, 16, 255), 1.2)
    c.rect((x + 7, y + 1, x + 19, y + 7), (110, 100, 80, 255), (20, 18, 16, 255), 1.2, 2)


def power_icon(level):
    c = gfx.Canvas(200, 44)
    c.rect((2, 4, 196, 40), (6, 18, 30, 170), (120, 200, 220, 200), 1.5, 10)
    lamp_icon(c, 10, 8, level / 3 if level else 0)
    for k in range(3):
        x = 50 + k * 46
        on = k < level
        colour = (255, 226, 120, 255) if on else (50, 60, 70, 220)
        if level == 0 and k == 0:
            colour = (200, 70, 60, 230)
        c.rect((x, 14, x + 38, 30), colour, (10, 14, 20, 255), 1.2, 4)
    return c.result()


def bubble():
    c = gfx.Canvas(32, 32)
    c.circle(16, 16, 14.5, (170, 230, 250, 70), (220, 250, 255, 230), 1.6)
    c.ellipse(11, 10, 4.5, 3, (255, 255, 255, 230))
    c.circle(21, 22, 2, (255, 255, 255, 120))
    return c.result()


def radar():
    """A pale sonar face with a dark rim: the blips (exits pure blue, objects
    yellow and red) are small dots, and each of the three must differ from the
    face in lightness as well as in hue (contrast.py measures it)."""
    cx, cy = RADAR_CENTRE[0] - RADAR_POS[0], RADAR_CENTRE[1] - RADAR_POS[1]
    c = gfx.Canvas(130, 132)
    c.circle(cx, cy, RADAR_R + 3, RADAR_RIM, (150, 210, 220, 255), 2.5)
    c.circle(cx, cy, RADAR_R - 1, RADAR_FACE)
    # a little lighter towards the middle, like a lit screen
    c.img.alpha_composite(gfx.glow(130, 132, cx, cy, RADAR_R, (150, 205, 185), 0.35).resize(c.img.size))
    for r in (RADAR_R * 0.33, RADAR_R * 0.66):
        c.circle(cx, cy, r, None, RADAR_GRID, 1)
    c.line([(cx - RADAR_R + 2, cy), (cx + RADAR_R - 2, cy)], RADAR_GRID, 1)
    c.line([(cx, cy - RADAR_R + 2), (cx, cy + RADAR_R - 2)], RADAR_GRID, 1)
    return c.result()


def horizon_plate():
    c = gfx.Canvas(60, 60)
    c.circle(30, 30, 28.5, (12, 22, 34, 230), (150, 210, 220, 255), 2)
    c.d.pieslice(c.box((4, 4, 56, 56)), 180, 360, fill=(40, 90, 130, 200))
    c.d.pieslice(c.box((4, 4, 56, 56)), 0, 180, fill=(14, 34, 52, 200))
    for deg in (-60, -30, 30, 60, 0, 180, 150, 210):
        a = math.radians(deg)
        c.line([(30 + 22 * math.cos(a), 30 + 22 * math.sin(a)),
                (30 + 27 * math.cos(a), 30 + 27 * math.sin(a))], (200, 230, 240, 220), 1.2)
    return c.result()


def level_needle(facing_right):
    c = gfx.Canvas(60, 60)
    c.line([(8, 30), (52, 30)], (255, 220, 90, 255), 2.6)
    tip = 54 if facing_right else 6
    back = 44 if facing_right else 16
    c.poly([(tip, 30), (back, 24), (back, 36)], (255, 220, 90, 255))
    c.circle(30, 30, 3.5, (255, 255, 255, 255))
    return c.result()


# the oxygen gauge's label, by language (see menus.WORDS)
OXYGEN_LABEL = {"ja": "酸素", "en": "AIR"}


def oxygen_frame(lang="ja"):
    # drawn at (755, 2) after the bar, whose box runs from (816, 6) to (934, 26)
    c = gfx.Canvas(186, 30)
    c.circle(15, 15, 13, (40, 110, 150, 230), (200, 240, 255, 255), 1.8)
    c.circle(10, 10, 3, (255, 255, 255, 200))
    c.text(13, 16, "O", 14, (255, 255, 255, 255), anchor="mm")
    c.text(21, 21, "2", 8, (255, 255, 255, 255), anchor="mm")
    c.text(44, 15, OXYGEN_LABEL[lang], 12, (220, 240, 250, 255), anchor="mm", stroke=1, stroke_fill=(0, 0, 0, 200))
    bx0, by0, bx1, by1 = 816 - 755, 6 - 2, 934 - 755, 26 - 2
    c.rect((bx0 - 3, by0 - 3, bx1 + 3, by1 + 3), None, (200, 240, 255, 255), 2, 4)
    return c.result()


def exit_marker(frame):
    """The beacon of an exit, pointing up; the game turns it to the exit's
    direction and draws it at alpha 130 under the light mask, cycling the
    frames 1 2 1 0 (a third of a second each). It is a breathing ring of
    light with a stack of chevrons that nudges forward on the bright frames.
    The ring's radius keeps it inside the 170 pixels around the exit where
    the screen draws it, so it never pops in at the edge; as the exit
    triggers within 340 pixels of the swimmer, its near side always reaches
    into the lamp's light."""
    s = MARKER_SIZE
    m = s / 2
    p = frame / 2.0                     # 0 resting, 1 brightest
    lead = 14 * p                       # the chevrons nudge forward as the ring swells
    ring = 116 + 28 * p
    chevrons = [(m - 36 - lead + 32 * k, a) for k, a in enumerate((255, 235, 205))]

    def shapes(c, colour, grow):
        c.circle(m, m, ring, None, colour, 10 + grow)
        c.circle(m, m, 74, None, colour, 5 + grow)
        for y, a in chevrons:
            c.line([(m - 48, y + 42), (m, y - 6), (m + 48, y + 42)], colour[:3] + (a,), 17 + grow)

    c = gfx.Canvas(s, s)
    c.img.alpha_composite(gfx.glow(s, s, m, m, 150, BEACON_GLOW, 0.35 + 0.3 * p).resize(c.img.size))
    halo = gfx.Canvas(s, s)
    shapes(halo, BEACON_GLOW + (255,), 10)
    halo.blur(7)
    c.img.alpha_composite(halo.img)
    shapes(c, BEACON + (255,), 0)
    # a white-hot line along the middle of each stroke
    c.circle(m, m, ring - 3, None, BEACON_CORE + (255,), 4)   # outlines grow inwards
    for y, a in chevrons:
        c.line([(m - 46, y + 40), (m, y - 6), (m + 46, y + 40)], BEACON_CORE + (a,), 6)
    return c.result()


def make_all(out):
    sysd = f"{out}/pic/sys"
    gfx.save_png(background().convert("RGB"), f"{sysd}/back.png")
    for lv in range(4):
        gfx.save_png(light_mask(lv), f"{sysd}/light{lv}.png")
        gfx.save_png(power_icon(lv), f"{sysd}/pow{lv}.png")
    gfx.save_png(bubble(), f"{sysd}/awa.png")
    gfx.save_png(radar(), f"{sysd}/radar.png")
    gfx.save_png(horizon_plate(), f"{sysd}/horiz.png")
    gfx.save_png(level_needle(True), f"{sysd}/level1.png")
    gfx.save_png(level_needle(False), f"{sysd}/level2.png")
    gfx.save_png(oxygen_frame(), f"{sysd}/oxy.png")
    for lang in list(OXYGEN_LABEL)[1:]:
        gfx.save_png(oxygen_frame(lang), f"{out}/lang/{lang}/pic/sys/oxy.png")
    for k in range(3):
        gfx.save_png(exit_marker(k), f"{sysd}/ac0{k + 1}.png")
