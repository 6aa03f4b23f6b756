"""The swimmer (Mio): 33 layered stems, facing right in bin/pic/p and mirrored
in bin/pic/p/re.

Each image is 200 x 200 with the swimmer's point at its centre; the game turns
the layers by the pitch. Level and facing right the head sits about 54 pixels
ahead of the point, where the breath bubbles leave it.

Sets and the poses their timing implies:
  01 swimming idle: 0 hair, 1 body, 2..5 legs (rest, then a three-frame flutter
     kick), 6..9 arms sculling (played back and forth)
  02 short of air: 0 curled body with a hand at the throat, 1..3 flailing limbs
  03 at the surface (upright, head above the water line): 0 body, 1/2 treading
     legs, 3 splash on surfacing, 4..6 face (calm, half, gasping), 7..9 arms
  04 stroke: 0 body, 1 body short of air, then the limbs of a breaststroke:
     6, 7 recovery, 8 reach, 2, 3, 4 pull and kick, 5 glide
"""
import math

from PIL import Image

import gfx

SIZE_W, SIZE_H = 260, 200
WATERLINE = -45   # where the tile's water line crosses an upright swimmer


class Pen:
    """Maps swimmer coordinates (point at 0,0; x forward) onto a canvas."""

    def __init__(self, c, ox, oy, k=1.0, angle=0.0):
        self.c, self.ox, self.oy, self.k = c, ox, oy, k
        self.ca, self.sa = math.cos(angle), math.sin(angle)

    def p(self, x, y):
        return (self.ox + self.k * (x * self.ca - y * self.sa),
                self.oy + self.k * (x * self.sa + y * self.ca))

    def ps(self, pts):
        return [self.p(x, y) for x, y in pts]

    def circle(self, x, y, r, fill, outline=None, width=0):
        cx, cy = self.p(x, y)
        self.c.circle(cx, cy, r * self.k, fill, outline, width * self.k)

    def ellipse_poly(self, cx, cy, rx, ry, fill, rot=0.0, n=28, outline=None, width=0):
        pts = []
        for i in range(n):
            a = 2 * math.pi * i / n
            x, y = rx * math.cos(a), ry * math.sin(a)
            pts.append((cx + x * math.cos(rot) - y * math.sin(rot), cy + x * math.sin(rot) + y * math.cos(rot)))
        self.c.poly(self.ps(pts), fill, outline, width * self.k)

    def poly(self, pts, fill, outline=None, width=0):
        self.c.poly(self.ps(pts), fill, outline, width * self.k)

    def limb(self, pts, fill, width):
        self.c.limb(self.ps(pts), fill, width * self.k)

    def line(self, pts, fill, width):
        self.c.line(self.ps(pts), fill, width * self.k)


OUT = (16, 20, 30, 255)


def _fin(pen, ankle, direction, colour):
    ax, ay = ankle
    dx, dy = direction
    n = math.hypot(dx, dy) or 1
    dx, dy = dx / n, dy / n
    px, py = -dy, dx
    tip = (ax + dx * 30, ay + dy * 30)
    pts = [(ax + px * 4, ay + py * 4), (tip[0] + px * 9, tip[1] + py * 9),
           (tip[0] - px * 9, tip[1] - py * 9), (ax - px * 4, ay - py * 4)]
    pen.poly(pts, colour, OUT, 1.2)


def leg(pen, hip, knee, ankle, near=True):
    suit = gfx.SUIT if near else gfx.SUIT_DARK
    fin = gfx.FIN if near else gfx.FIN_DARK
    pen.limb([hip, knee, ankle], OUT, 11.5)
    pen.limb([hip, knee, ankle], suit, 9)
    _fin(pen, ankle, (ankle[0] - knee[0], ankle[1] - knee[1]), fin)


def arm(pen, shoulder, elbow, hand, near=True):
    suit = gfx.SUIT if near else gfx.SUIT_DARK
    skin = gfx.SKIN if near else gfx.SKIN_SHADE
    pen.limb([shoulder, elbow, hand], OUT, 8.5)
    pen.limb([shoulder, elbow], suit, 6.5)
    pen.limb([elbow, hand], skin, 6)
    pen.circle(hand[0], hand[1], 4.2, skin, OUT, 1)


def head(pen, hx, hy, face="calm", lamp=True, tilt=0.0):
    pen.circle(hx, hy, 13.5, gfx.SKIN, OUT, 1.4)
    # hair cap over the back and top of the head
    cap = [(hx + 13 * math.cos(a), hy + 13 * math.sin(a))
           for a in [math.radians(d) for d in range(150, 330, 12)]]
    pen.poly(cap + [(hx + 2, hy - 4)], gfx.HAIR)
    if lamp:
        pen.line([(hx - 9, hy - 10), (hx + 10, hy - 10)], (60, 60, 70, 255), 3)
        pen.circle(hx + 11, hy - 10, 4.2, gfx.LAMP, OUT, 1)
    face_marks(pen, hx, hy, face)


def face_marks(pen, hx, hy, face):
    ex, ey = hx + 6, hy - 2
    if face in ("calm", "half"):
        if face == "calm":
            pen.circle(ex, ey, 1.9, OUT)
        else:
            pen.line([(ex - 2.5, ey), (ex + 2.5, ey)], OUT, 1.6)
    else:   # closed, squeezed
        pen.line([(ex - 2.5, ey - 1.5), (ex + 2, ey), (ex - 2.5, ey + 1.5)], OUT, 1.3)
    mx, my = hx + 9, hy + 6
    if face == "calm":
        pen.line([(mx - 2, my), (mx + 2, my)], (150, 70, 70, 255), 1.3)
    elif face == "half":
        pen.circle(mx, my, 1.8, (120, 40, 50, 255))
    elif face == "gasp":
        pen.ellipse_poly(mx, my + 0.5, 2.8, 3.6, (110, 30, 40, 255))
    elif face == "pain":
        pen.line([(mx - 3, my + 1), (mx, my - 1), (mx + 3, my + 1)], (150, 60, 60, 255), 1.3)
        pen.circle(hx + 2, hy + 4, 2.5, (240, 150, 150, 150))


def torso_h(pen, curl=0.0):
    """Torso lying along x, shoulders forward; curl bends it (short of air)."""
    pts_top = [(38, -8), (24, -12), (6, -11), (-12, -10), (-28, -9)]
    pts_bot = [(-28, 9), (-12, 9), (6, 11), (24, 12), (38, 8)]
    pts = pts_top + pts_bot
    pts = [(x, y + curl * ((x / 40.0) ** 2) * 14) for x, y in pts]
    pen.poly(pts, gfx.SUIT, OUT, 1.5)
    stripe = [(36, -3 + curl * 11), (-26, -2 + curl * 6)]
    pen.line(stripe, gfx.SUIT_LIGHT, 2.2)
    pen.limb([(38, curl * 12), (46, curl * 14)], gfx.SKIN, 9)


def hair_h(pen, wave=0.0, curl=0.0):
    base = [(48, -12 + curl * 12), (30, -16 + curl * 10), (12, -18 + curl * 6), (-8, -17), (-26, -19)]
    pts = [(x, y + wave * math.sin(i * 1.3)) for i, (x, y) in enumerate(base)]
    widths = [9, 8, 6.5, 5, 3.5]
    for (a, b, w) in zip(pts, pts[1:], widths):
        pen.limb([a, b], OUT, w + 2)
    for (a, b, w) in zip(pts, pts[1:], widths):
        pen.limb([a, b], gfx.HAIR, w)


HIP_N, HIP_F = (-26, -3), (-26, 4)
SH_N, SH_F = (30, -5), (30, 3)


def draw_idle(pen, kick, scull):
    """A full idle swimmer (for the scene pictures)."""
    hair_h(pen)
    arm(pen, SH_F, *ARMS_IDLE[scull][1], near=False)
    leg(pen, HIP_F, *LEGS_IDLE[kick][1], near=False)
    torso_h(pen)
    head(pen, 52, 0, "calm")
    leg(pen, HIP_N, *LEGS_IDLE[kick][0])
    arm(pen, SH_N, *ARMS_IDLE[scull][0])


LEGS_IDLE = [
    (((-58, -3), (-88, -4)), ((-57, 5), (-87, 7))),     # rest
    (((-57, -9), (-84, -17)), ((-57, 10), (-86, 18))),   # kick: near up
    (((-59, -2), (-90, 0)), ((-58, 4), (-89, 3))),       # pass
    (((-57, 8), (-85, 16)), ((-57, -6), (-86, -13))),    # kick: near down
]
ARMS_IDLE = [
    (((46, 9), (60, 16)), ((45, 14), (58, 22))),
    (((42, 14), (50, 25)), ((41, 18), (48, 28))),
    (((32, 17), (24, 27)), ((31, 20), (22, 30))),
    (((20, 13), (4, 17)), ((19, 17), (2, 21))),
]


def stem_01(part):
    c = gfx.Canvas(SIZE_W, SIZE_H)
    pen = Pen(c, SIZE_W // 2, SIZE_H // 2)
    if part == 0:
        hair_h(pen, wave=1.5)
    elif part == 1:
        torso_h(pen)
        head(pen, 52, 0, "calm")
    elif 2 <= part <= 5:
        (kn, an), (kf, af) = LEGS_IDLE[part - 2]
        leg(pen, HIP_F, kf, af, near=False)
        leg(pen, HIP_N, kn, an)
    else:
        (en, hn), (ef, hf) = ARMS_IDLE[part - 6]
        arm(pen, SH_F, ef, hf, near=False)
        arm(pen, SH_N, en, hn)
    return c.result()


def stem_02(part):
    c = gfx.Canvas(SIZE_W, SIZE_H)
    pen = Pen(c, SIZE_W // 2, SIZE_H // 2)
    if part == 0:
        hair_h(pen, curl=0.6)
        torso_h(pen, curl=0.6)
        head(pen, 50, 8, "pain")
        arm(pen, (30, 2), (38, 14), (46, 10))   # hand at the throat
    else:
        k = part - 1
        legs = [(((-48, 14), (-70, 4)), ((-50, 20), (-74, 12))),
                (((-54, 10), (-80, 14)), ((-55, 16), (-82, 24))),
                (((-58, 2), (-88, -4)), ((-58, 12), (-88, 18)))][k]
        reach = [((40, -18), (52, -34)), ((44, -12), (60, -24)), ((46, -4), (64, -10))][k]
        arm(pen, (30, -2), reach[0], reach[1], near=False)
        leg(pen, (-24, 8), legs[1][0], legs[1][1], near=False)
        leg(pen, (-24, 2), legs[0][0], legs[0][1])
        if k >= 1:   # air escaping
            for j in range(k + 1):
                pen.circle(66 + j * 3, -10 - j * 12, 3 + j, (200, 240, 255, 160), (240, 255, 255, 220), 1)
    return c.result()


def _water_tint(img):
    """Tints what lies below the water line of an upright swimmer."""
    px = img.load()
    w, h = img.size
    y0 = 100 + WATERLINE + 5
    for y in range(max(0, y0), h):
        for x in range(w):
            r, g, b, a = px[x, y]
            if a:
                px[x, y] = (int(r * 0.62 + 20 * 0.38), int(g * 0.62 + 110 * 0.38),
                            int(b * 0.62 + 140 * 0.38), int(a * 0.92))
    return img


HEAD_V = (2, -62)


def stem_03(part):
    c = gfx.Canvas(SIZE_W, SIZE_H)
    pen = Pen(c, SIZE_W // 2, SIZE_H // 2)
    if part == 0:
        # wet hair down the back, body upright, head above the water
        pen.limb([(-6, -72), (-12, -58), (-13, -44)], OUT, 10)
        pen.limb([(-6, -72), (-12, -58), (-13, -44)], gfx.HAIR, 8)
        body = [(-11, -46), (11, -46), (13, -28), (10, -6), (11, 8), (-11, 8), (-10, -6), (-13, -28)]
        pen.poly(body, gfx.SUIT, OUT, 1.5)
        pen.line([(6, -40), (5, 4)], gfx.SUIT_LIGHT, 2)
        pen.limb([(1, -50), (1, -46)], gfx.SKIN, 8)
        hx, hy = HEAD_V
        pen.circle(hx, hy, 13.5, gfx.SKIN, OUT, 1.4)
        cap = [(hx + 13 * math.cos(a), hy + 13 * math.sin(a))
               for a in [math.radians(d) for d in range(140, 320, 12)]]
        pen.poly(cap + [(hx + 1, hy - 3)], gfx.HAIR)
        pen.line([(hx - 9, hy - 10), (hx + 10, hy - 10)], (60, 60, 70, 255), 3)
        pen.circle(hx + 11, hy - 10, 4.2, gfx.LAMP, OUT, 1)
    elif part in (1, 2):
        if part == 1:
            nk, na, fk, fa = (14, 30), (4, 56), (-6, 26), (-16, 52)
        else:
            nk, na, fk, fa = (6, 32), (14, 58), (-12, 30), (-4, 58)
        leg(pen, (-5, 6), fk, fa, near=False)
        leg(pen, (5, 6), nk, na)
    elif part == 3:
        for k in range(10):
            a = math.radians(190 + k * 16)
            r = 30 + (k % 3) * 6
            pen.circle(r * math.cos(a), -46 + 0.5 * r * math.sin(a), 2.4 + (k % 2), (230, 250, 255, 220))
        pen.ellipse_poly(0, -45, 42, 7, None, outline=(230, 250, 255, 230), width=2)
    elif part in (4, 5, 6):
        face_marks(pen, HEAD_V[0], HEAD_V[1], ("calm", "half", "gasp")[part - 4])
    else:
        k = part - 7
        near = [((22, -44), (40, -46)), ((20, -38), (34, -34)), ((16, -34), (26, -26))][k]
        far = [((-20, -40), (-34, -44)), ((-18, -36), (-28, -32)), ((-14, -32), (-22, -26))][k]
        arm(pen, (-8, -44), far[0], far[1], near=False)
        arm(pen, (8, -44), near[0], near[1])
    img = c.result()
    return _water_tint(img) if part != 3 else img


STROKE_LIMBS = {
    # part: (near arm elbow, hand), (near leg knee, ankle), legs apart
    8: (((54, -9), (78, -7)), ((-58, -2), (-88, -2)), 2),
    2: (((52, 6), (70, 16)), ((-58, -2), (-88, -2)), 2),
    3: (((38, 16), (42, 30)), ((-52, 8), (-66, -8)), 6),
    4: (((14, 14), (-8, 12)), ((-60, 10), (-90, 16)), 18),
    5: (((10, 9), (-14, 8)), ((-58, -1), (-89, 0)), 2),
    6: (((14, 12), (34, 6)), ((-55, 4), (-80, -4)), 5),
    7: (((40, 0), (60, -4)), ((-57, 0), (-86, -2)), 3),
}


def stem_04(part):
    c = gfx.Canvas(SIZE_W, SIZE_H)
    pen = Pen(c, SIZE_W // 2, SIZE_H // 2)
    if part in (0, 1):
        hair_h(pen, wave=0.5)
        torso_h(pen)
        head(pen, 52, -1, "calm" if part == 0 else "pain")
    else:
        (el, ha), (kn, an), spread = STROKE_LIMBS[part]
        far_arm = ((el[0] - 2, el[1] + 5), (ha[0] - 2, ha[1] + 6))
        arm(pen, SH_F, far_arm[0], far_arm[1], near=False)
        leg(pen, HIP_F, (kn[0], kn[1] + spread / 2 + 4), (an[0], an[1] + spread + 5), near=False)
        leg(pen, HIP_N, (kn[0], kn[1] - spread / 2), (an[0], an[1] - spread))
        arm(pen, SH_N, el, ha)
    return c.result()


STEMS = [(1, p) for p in range(10)] + [(2, p) for p in range(4)] + \
        [(3, p) for p in range(10)] + [(4, p) for p in range(9)]


def stem_image(s, p):
    return {1: stem_01, 2: stem_02, 3: stem_03, 4: stem_04}[s](p)


def make_all(out):
    for s, p in STEMS:
        img = stem_image(s, p)
        name = f"0{s}_{p}.png"
        gfx.save_png(img, f"{out}/pic/p/{name}")
        gfx.save_png(gfx.mirror(img), f"{out}/pic/p/re/{name}")
