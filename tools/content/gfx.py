"""Shared drawing helpers: colours, supersampled canvases, text, saving.

Every picture is drawn on a canvas a few times larger than the result and
scaled down, which gives smooth edges without relying on any anti-aliasing
switch of the drawing library. Nothing here reads the clock or an unseeded
random source, so every run writes the same bytes.
"""
import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

SS = 3  # supersampling factor of the canvases

FONT_PATH = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"

# One palette for the whole game.
ROCK_DARK = (34, 30, 40)
ROCK = (66, 58, 70)
ROCK_LIGHT = (104, 94, 104)
RIM = (120, 170, 176)
AIR = (30, 28, 40)
AIR_LIGHT = (52, 50, 66)
WATER_TOP = (20, 86, 118)
WATER_DEEP = (4, 22, 42)
FOAM = (190, 236, 246)
SKIN = (238, 196, 164)
SKIN_SHADE = (200, 150, 122)
SUIT = (24, 96, 120)
SUIT_DARK = (14, 58, 76)
SUIT_LIGHT = (80, 170, 186)
HAIR = (26, 22, 34)
FIN = (236, 196, 64)
FIN_DARK = (180, 136, 30)
LAMP = (255, 236, 150)
PANEL = (12, 30, 52)
PANEL_EDGE = (120, 200, 220)
GOLD = (240, 214, 140)
TEXT = (236, 246, 250)


def font(size):
    return ImageFont.truetype(FONT_PATH, size)


class Canvas:
    """An RGBA drawing surface SS times the final size, in final-size units."""

    def __init__(self, w, h, fill=(0, 0, 0, 0), ss=SS):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("RGBA", (w * ss, h * ss), fill)
        self.d = ImageDraw.Draw(self.img)

    def s(self, v):
        return v * self.ss

    def pts(self, pts):
        return [(x * self.ss, y * self.ss) for x, y in pts]

    def box(self, b):
        return [b[0] * self.ss, b[1] * self.ss, b[2] * self.ss, b[3] * self.ss]

    def ellipse(self, cx, cy, rx, ry, fill, outline=None, width=0):
        self.d.ellipse(self.box((cx - rx, cy - ry, cx + rx, cy + ry)), fill=fill,
                       outline=outline, width=int(width * self.ss))

    def circle(self, cx, cy, r, fill, outline=None, width=0):
        self.ellipse(cx, cy, r, r, fill, outline, width)

    def poly(self, pts, fill, outline=None, width=0):
        self.d.polygon(self.pts(pts), fill=fill)
        if outline is not None and width:
            self.d.line(self.pts(pts + [pts[0]]), fill=outline, width=int(width * self.ss),
                        joint="curve")

    def line(self, pts, fill, width):
        self.d.line(self.pts(pts), fill=fill, width=max(1, int(width * self.ss)), joint="curve")
        # round caps
        r = width / 2
        for (x, y) in (pts[0], pts[-1]):
            self.circle(x, y, r, fill)

    def limb(self, pts, fill, width):
        """A thick polyline with round joints (arms, legs, tails)."""
        for a, b in zip(pts, pts[1:]):
            self.d.line(self.pts([a, b]), fill=fill, width=max(1, int(width * self.ss)))
        for (x, y) in pts:
            self.circle(x, y, width / 2, fill)

    def rect(self, b, fill, outline=None, width=0, radius=0):
        if radius:
            self.d.rounded_rectangle(self.box(b), radius=radius * self.ss, fill=fill,
                                     outline=outline, width=int(width * self.ss))
        else:
            self.d.rectangle(self.box(b), fill=fill, outline=outline, width=int(width * self.ss))

    def text(self, x, y, s, size, fill, anchor="la", stroke=0, stroke_fill=None):
        self.d.text((x * self.ss, y * self.ss), s, font=font(int(size * self.ss)), fill=fill,
                    anchor=anchor, stroke_width=int(stroke * self.ss), stroke_fill=stroke_fill)

    def paste(self, other, x, y):
        """Alpha-composite another Canvas (same ss) with its top-left at (x, y)."""
        self.img.alpha_composite(other.img, (int(round(x * self.ss)), int(round(y * self.ss))))

    def blur(self, radius):
        self.img = self.img.filter(ImageFilter.GaussianBlur(radius * self.ss))
        self.d = ImageDraw.Draw(self.img)

    def result(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def layer_over(base, top):
    out = base.copy()
    out.alpha_composite(top)
    return out


def glow(w, h, cx, cy, r, colour, strength=1.0):
    """A soft round glow as an RGBA image of the final size."""
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float64)
    d = np.sqrt((xx - cx) ** 2 + (yy - cy) ** 2) / max(r, 1e-6)
    a = np.clip(1.0 - d, 0, 1) ** 2 * 255 * strength
    arr = np.zeros((h, w, 4), np.uint8)
    arr[..., 0], arr[..., 1], arr[..., 2] = colour
    arr[..., 3] = np.clip(a, 0, 255).astype(np.uint8)
    return Image.fromarray(arr, "RGBA")


def vgradient(w, h, top, bottom):
    t = np.linspace(0, 1, h)[:, None, None]
    a = np.array(top, np.float64)[None, None, :]
    b = np.array(bottom, np.float64)[None, None, :]
    arr = np.repeat(a * (1 - t) + b * t, w, axis=1)
    return Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "RGB").convert("RGBA")


def periodic_noise(size, seed, octaves=((8, 1.0), (16, 0.5), (32, 0.25))):
    """Noise that tiles with period `size` in both directions, values 0..1."""
    rng = np.random.default_rng(seed)
    total = np.zeros((size, size))
    for cells, amp in octaves:
        g = rng.random((cells, cells))
        # bilinear upsampling with wrap-around keeps the result periodic
        idx = np.arange(size) * cells / size
        i0 = np.floor(idx).astype(int) % cells
        i1 = (i0 + 1) % cells
        f = idx - np.floor(idx)
        f = f * f * (3 - 2 * f)
        rows = g[i0][:, i0] * (1 - f)[None, :] + g[i0][:, i1] * f[None, :]
        rows2 = g[i1][:, i0] * (1 - f)[None, :] + g[i1][:, i1] * f[None, :]
        total += amp * (rows * (1 - f)[:, None] + rows2 * f[:, None])
    total -= total.min()
    return total / max(total.max(), 1e-9)


def save_png(img, path):
    """Writes a PNG with no time stamp or other varying chunk."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, format="PNG", optimize=True)


def mirror(img):
    return img.transpose(Image.FLIP_LEFT_RIGHT)


def rotate_points(pts, angle, cx=0.0, cy=0.0):
    c, s = math.cos(angle), math.sin(angle)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in pts]


def text_image(s, size, fill, stroke=2, stroke_fill=(0, 0, 0, 200), pad=4):
    """Tight RGBA image of a line of text."""
    f = font(size * SS)
    box = f.getbbox(s, stroke_width=stroke * SS)
    w = (box[2] - box[0]) // SS + 2 * pad
    h = (box[3] - box[1]) // SS + 2 * pad
    c = Canvas(w, h)
    c.d.text((pad * SS - box[0], pad * SS - box[1]), s, font=f, fill=fill,
             stroke_width=stroke * SS, stroke_fill=stroke_fill)
    return c.result()
