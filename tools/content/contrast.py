"""Contrast of the play screen's way-finding signs: the exit marker against
the water and the lamp's darkness, and the radar blips against the radar.

The pictures are put together as the play screen draws them: the background
(bin/pic/sys/back.png, water tiles are clear), the marker at alpha 130 turned
to its exit's direction, the blue wash (0, 0, 255) at alpha 30, then the light
mask of a lamp level; the radar picture at (780, 35) with the blips (radius-2
dots of (0, 0, 255), (255, 255, 0) and (255, 0, 0)) under the same wash.
Differences are CIEDE2000 colour differences and CIELAB lightness
differences between the picture with and without the sign, so a colour
"disappears" when neither its hue nor its lightness sets it apart.

  /usr/bin/python3 tools/content/contrast.py [--bin BIN]

prints the figures and exits 1 when a sign would disappear. check.py runs
the same checks; generate.py runs them after making the play-screen pictures.
"""
import argparse
import os
import sys

import numpy as np
from PIL import Image

W, H = 1024, 768
CENTRE = (512, 384)
MARKER_ALPHA = 130
WASH = (np.array([0.0, 0.0, 255.0]), 30)
RADAR_POS = (780, 35)
RADAR_CENTRE = (843, 100)
BLIPS = {"exit blue": (0, 0, 255), "object yellow": (255, 255, 0), "object red": (255, 0, 0)}
# Where the exit lies from the swimmer (the screen's centre), and the marker's
# angle when it points away from the swimmer, as at the end of a passage.
DIRECTIONS = {"right": ((1, 0), 90), "left": ((-1, 0), 270), "down": ((0, 1), 180), "up": ((0, -1), 0)}
# The exit triggers within 340 pixels: an exit on the screen is farther.
TRIGGER_REACH = 360

# What counts as readable. A sign reads when enough of it stands out by
# SIGN_DE (CIEDE2000; about 2 is a just-noticeable difference, 10 a plain one).
# Beyond the lamp's reach it only has to glimmer, by GLIMMER_DE.
SIGN_DE = 12.0
GLIMMER_DE = 5.0
MARKER_AREA_WATER = 6000     # pixels of the marker that stand out over open water
MARKER_PEAK_WATER = 25.0     # and its brightest part, by this much
MARKER_AREA_LIT = 2500       # where the lamp lights the exit's point (half the mask's darkness or less)
MARKER_AREA_DARK = 1500      # where it does not
BLIP_DE = 30.0               # each blip against the radar face around it
BLIP_DL = 12.0               # and in lightness alone (for colour-blind eyes)
# Blips lie 45 pixels out per screen width (or height) of distance; this
# covers everything within about 1.25 screens, the rim left out.
BLIP_REACH = 57


# --- colour science --------------------------------------------------------

def lab(rgb):
    """CIELAB (D65) of sRGB values 0..255, any shape (..., 3)."""
    c = np.asarray(rgb, np.float64) / 255.0
    c = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    m = np.array([[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722], [0.0193, 0.1192, 0.9505]])
    xyz = c @ m.T / np.array([0.95047, 1.0, 1.08883])
    f = np.where(xyz > 216 / 24389, np.cbrt(xyz), (24389 / 27 * xyz + 16) / 116)
    return np.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]),
                     200 * (f[..., 1] - f[..., 2])], -1)


def de2000(lab1, lab2):
    """CIEDE2000 difference of two CIELAB arrays of the same shape."""
    l1, a1, b1 = np.moveaxis(np.asarray(lab1, np.float64), -1, 0)
    l2, a2, b2 = np.moveaxis(np.asarray(lab2, np.float64), -1, 0)
    c7 = ((np.hypot(a1, b1) + np.hypot(a2, b2)) / 2) ** 7
    g = 0.5 * (1 - np.sqrt(c7 / (c7 + 25.0 ** 7)))
    a1p, a2p = (1 + g) * a1, (1 + g) * a2
    c1p, c2p = np.hypot(a1p, b1), np.hypot(a2p, b2)
    h1p = np.degrees(np.arctan2(b1, a1p)) % 360
    h2p = np.degrees(np.arctan2(b2, a2p)) % 360
    chroma = c1p * c2p != 0
    dh = h2p - h1p
    dh = np.where(dh > 180, dh - 360, np.where(dh < -180, dh + 360, dh))
    dh = np.where(chroma, dh, 0)
    dl, dc = l2 - l1, c2p - c1p
    dhh = 2 * np.sqrt(c1p * c2p) * np.sin(np.radians(dh / 2))
    lm, cm = (l1 + l2) / 2, (c1p + c2p) / 2
    hs = h1p + h2p
    hm = np.where(np.abs(h1p - h2p) > 180, np.where(hs < 360, hs + 360, hs - 360), hs) / 2
    hm = np.where(chroma, hm, hs)
    t = (1 - 0.17 * np.cos(np.radians(hm - 30)) + 0.24 * np.cos(np.radians(2 * hm))
         + 0.32 * np.cos(np.radians(3 * hm + 6)) - 0.20 * np.cos(np.radians(4 * hm - 63)))
    theta = 30 * np.exp(-(((hm - 275) / 25) ** 2))
    cm7 = cm ** 7
    rc = 2 * np.sqrt(cm7 / (cm7 + 25.0 ** 7))
    sl = 1 + 0.015 * (lm - 50) ** 2 / np.sqrt(20 + (lm - 50) ** 2)
    sc = 1 + 0.045 * cm
    sh = 1 + 0.015 * cm * t
    rt = -np.sin(np.radians(2 * theta)) * rc
    return np.sqrt((dl / sl) ** 2 + (dc / sc) ** 2 + (dhh / sh) ** 2 + rt * (dc / sc) * (dhh / sh))


# --- putting the screen together ----------------------------------------------

def over(base, rgba, alpha_scale=1.0):
    """Straight-alpha `rgba` (float, 0..255) over the RGB `base`, in place."""
    a = rgba[..., 3:4] / 255.0 * alpha_scale
    base[...] = base * (1 - a) + rgba[..., :3] * a


def wash(rgb):
    colour, alpha = WASH
    a = alpha / 255.0
    return rgb * (1 - a) + colour * a


def load(path):
    return np.asarray(Image.open(path).convert("RGBA"), np.float64)


def screen_with_marker(back, marker, mask, point, angle):
    """The screen around the marker centred at point (RGB floats), without
    and with the marker; only the marker's box on the screen is made."""
    # DrawRotaGraph turns clockwise; PIL's rotate turns anticlockwise.
    img = np.asarray(Image.fromarray(marker.astype(np.uint8), "RGBA").rotate(-angle), np.float64)
    h, w = img.shape[:2]
    x0, y0 = int(point[0] - w / 2), int(point[1] - h / 2)
    sx0, sy0 = max(0, -x0), max(0, -y0)
    sx1, sy1 = min(w, W - x0), min(h, H - y0)
    screen = (slice(y0 + sy0, y0 + sy1), slice(x0 + sx0, x0 + sx1))
    plain = back[screen].copy()
    shown = plain.copy()
    over(shown, img[sy0:sy1, sx0:sx1], MARKER_ALPHA / 255.0)
    out = []
    for pic in (plain, shown):
        pic = wash(pic)
        if mask is not None:
            over(pic, mask[screen])
        out.append(pic)
    return out


def standing_out(plain, shown, by):
    """Pixels of the marker that differ from what is under them by at least
    `by`, and the largest difference."""
    changed = np.any(np.abs(shown - plain) > 0.5, axis=-1)
    if not changed.any():
        return 0, 0.0
    d = de2000(lab(plain[changed]), lab(shown[changed]))
    return int((d >= by).sum()), float(d.max())


# --- the checks ---------------------------------------------------------------

# What each group of cases needs: (difference, pixels, largest difference).
MARKER_NEEDS = {
    "water": (SIGN_DE, MARKER_AREA_WATER, MARKER_PEAK_WATER),
    "lit": (SIGN_DE, MARKER_AREA_LIT, 0.0),
    "dark": (GLIMMER_DE, MARKER_AREA_DARK, 0.0),
}
GROUP_NAMES = {"water": "over dark water", "lit": "where the lamp's light reaches the exit",
               "dark": "in the lamp's darkness"}


def marker_cases(b):
    """Yields (group, label, plain, shown) for every case: each frame, in the
    four directions, from where the exit triggers out to the screen's edge,
    over the bare water (darkest at the edges) and under each lamp level's
    light mask."""
    back = load(os.path.join(b, "pic", "sys", "back.png"))[..., :3]
    masks = [load(os.path.join(b, "pic", "sys", f"light{lv}.png")) for lv in range(4)]
    frames = [load(os.path.join(b, "pic", "sys", f"ac0{k}.png")) for k in (1, 2, 3)]
    for k, marker in enumerate(frames):
        for name, ((ux, uy), angle) in DIRECTIONS.items():
            edge = abs(ux) * CENTRE[0] + abs(uy) * CENTRE[1]
            for d in sorted({TRIGGER_REACH, (TRIGGER_REACH + edge) // 2, edge}):
                point = (CENTRE[0] + ux * d, CENTRE[1] + uy * d)
                where = f"exit {d} px {name}"
                plain, shown = screen_with_marker(back, marker, None, point, angle)
                yield "water", f"frame {k} over dark water, {where}", plain, shown
                for lv, mask in enumerate(masks):
                    dark = mask[min(point[1], H - 1), min(point[0], W - 1), 3]
                    group = "lit" if dark <= mask[..., 3].max() / 2 else "dark"
                    plain, shown = screen_with_marker(back, marker, mask, point, angle)
                    yield group, f"frame {k} at lamp level {lv}, {where}", plain, shown


def check_marker(b, report):
    worst = {}
    ok = True
    for group, label, plain, shown in marker_cases(b):
        by, area, peak = MARKER_NEEDS[group]
        got, top = standing_out(plain, shown, by)
        if group not in worst or got < worst[group][0]:
            worst[group] = (got, top, label)
        if got < area or top < peak:
            ok = False
            report(f"exit marker disappears, {label}: {got} pixels differ by {by:g} (needs {area}),"
                   f" most {top:.1f}" + (f" (needs {peak:g})" if peak else ""))
    return ok, worst


def radar_face(b):
    """The radar picture over the play background: RGB floats of the radar's
    box on the screen."""
    back = load(os.path.join(b, "pic", "sys", "back.png"))[..., :3]
    radar = load(os.path.join(b, "pic", "sys", "radar.png"))
    h, w = radar.shape[:2]
    x0, y0 = RADAR_POS
    box = back[y0:y0 + h, x0:x0 + w].copy()
    over(box, radar)
    return box


def check_blips(b, report):
    """Every blip colour against what surrounds it, at every point of the
    radar where a blip of something within BLIP_REACH lands."""
    box = radar_face(b)
    h, w = box.shape[:2]
    cx, cy = RADAR_CENTRE[0] - RADAR_POS[0], RADAR_CENTRE[1] - RADAR_POS[1]
    # The dot is a plus of radius 2; what it is seen against is the ring of
    # pixels 3 to 4.5 out.
    ring = [(dx, dy) for dx in range(-4, 5) for dy in range(-4, 5) if 3 <= np.hypot(dx, dy) <= 4.5]
    washed = wash(box)
    surround = sum(np.roll(np.roll(washed, -dy, 0), -dx, 1) for dx, dy in ring) / len(ring)
    yy, xx = np.mgrid[0:h, 0:w]
    where = np.hypot(xx - cx, yy - cy) <= BLIP_REACH
    s_lab = lab(surround[where])
    ok = True
    figures = {}
    for name, colour in BLIPS.items():
        c_lab = lab(wash(np.array(colour, np.float64)))
        d = de2000(np.broadcast_to(c_lab, s_lab.shape), s_lab)
        dl = np.abs(c_lab[0] - s_lab[:, 0])
        figures[name] = (float(d.min()), float(dl.min()))
        if d.min() < BLIP_DE or dl.min() < BLIP_DL:
            ok = False
            i = int(np.argmin(np.minimum(d / BLIP_DE, dl / BLIP_DL)))
            px, py = int(xx[where][i] - cx), int(yy[where][i] - cy)
            report(f"radar: the {name} blip disappears at ({px:+d}, {py:+d}) from the centre:"
                   f" difference {d[i]:.1f} (needs {BLIP_DE:g}), lightness {dl[i]:.1f}"
                   f" (needs {BLIP_DL:g})")
    return ok, figures


def run(b, report, verbose=False):
    """All checks; report(msg) is called for each failure. True when all pass."""
    ok_m, worst = check_marker(b, report)
    ok_b, figures = check_blips(b, report)
    if verbose:
        for group, (got, top, label) in worst.items():
            print(f"contrast: exit marker {GROUP_NAMES[group]}: at least {got} pixels differ by"
                  f" {MARKER_NEEDS[group][0]:g} or more (most {top:.1f}); weakest: {label}")
        for name, (d, dl) in figures.items():
            print(f"contrast: radar {name}: least difference {d:.1f}, least lightness difference"
                  f" {dl:.1f} (within {BLIP_REACH} px of the centre)")
    return ok_m and ok_b


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", default=os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "bin")))
    args = ap.parse_args()
    errors = []
    ok = run(args.bin, errors.append, verbose=True)
    for e in errors:
        print("error:", e)
    print("contrast:", "every sign reads" if ok else f"{len(errors)} signs disappear")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
