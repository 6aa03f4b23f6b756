"""The 35 map tiles (200 x 200).

Every tile is built from the same four wavy rock bands (top, bottom, left,
right), so that edges continue across cell borders: a band has the same
thickness at both ends of a cell (BASE), and the rock texture repeats with the
cell size. Concave corners are unions of two bands with a rounded fillet,
convex corners (the corners of a rock block) their intersection with a
rounded tip. What fills the rest of a tile is water (transparent: the play
background shows through), air, or the water surface under air.
"""
import math

import numpy as np
from PIL import Image

import gfx

T = 200
BASE = 46.0
S2 = 2      # mask supersampling
PAD = 16    # pixels of context around the tile for the rim shading


def f_top(x):
    return BASE + 8 * np.sin(2 * np.pi * x / T) + 5 * np.sin(6 * np.pi * x / T)


def f_bottom(x):
    return BASE + 7 * np.sin(4 * np.pi * x / T) - 6 * np.sin(2 * np.pi * x / T)


def f_left(y):
    return BASE + 9 * np.sin(2 * np.pi * y / T) - 4 * np.sin(6 * np.pi * y / T)


def f_right(y):
    return BASE - 7 * np.sin(2 * np.pi * y / T) + 5 * np.sin(4 * np.pi * y / T)


def waterline(x):
    return 150 + 4 * np.sin(2 * np.pi * x / T) + 2 * np.sin(4 * np.pi * x / T + 1.0)


# Which rock shape and which fill each tile id has.
#   shape: none, all, T, B, L, R (one band), TL TR BL BR (two bands, concave
#   corner), cTL cTR cBL cBR (convex corner: rock only in that quadrant)
#   fill: water, air, surface
TILES = {
    0: ("none", "water"), 1: ("none", "water"), 2: ("none", "water"),
    3: ("none", "water"), 4: ("none", "water"),
    5: ("none", "surface"), 6: ("none", "surface"),
    7: ("TR", "water"), 8: ("TR", "air"),
    9: ("BR", "water"), 10: ("BR", "air"),
    11: ("TL", "water"), 12: ("TL", "air"),
    13: ("BL", "water"), 14: ("BL", "air"),
    15: ("R", "water"), 16: ("R", "air"), 17: ("R", "surface"),
    18: ("L", "water"), 19: ("L", "air"), 20: ("L", "surface"),
    21: ("T", "water"), 22: ("T", "air"),
    23: ("B", "water"), 24: ("B", "air"),
    25: ("cBR", "water"), 26: ("cBL", "water"), 27: ("cTR", "water"), 28: ("cTL", "water"),
    29: ("cBR", "air"), 30: ("cBL", "air"), 31: ("cTR", "air"), 32: ("cTL", "air"),
    33: ("all", "water"), 34: ("none", "air"),
}

FILES = ["000", "001", "002", "003", "004", "005", "006", "010", "011", "020", "021",
         "030", "031", "040", "041", "050", "051", "052", "060", "061", "062", "070",
         "071", "080", "081", "090", "091", "092", "093", "094", "095", "096", "097",
         "100", "101"]


def rock_mask(shape, X, Y):
    t = Y < f_top(X)
    b = Y > T - f_bottom(X)
    l = X < f_left(Y)
    r = X > T - f_right(Y)
    F, R = BASE, 34.0
    if shape == "none":
        return np.zeros_like(X, bool)
    if shape == "all":
        return np.ones_like(X, bool)
    if shape in ("T", "B", "L", "R"):
        return {"T": t, "B": b, "L": l, "R": r}[shape]
    if shape in ("TL", "TR", "BL", "BR"):
        m = {"T": t, "B": b}[shape[0]] | {"L": l, "R": r}[shape[1]]
        # fillet in the inner corner: a square minus a circle
        u = X if shape[1] == "L" else T - X
        v = Y if shape[0] == "T" else T - Y
        fil = (u < F + R) & (v < F + R) & ((u - F - R) ** 2 + (v - F - R) ** 2 > R * R)
        return m | fil
    # convex corner: intersection with a rounded tip
    vert, hor = shape[1], shape[2]
    m = {"T": t, "B": b}[vert] & {"L": l, "R": r}[hor]
    u = X if hor == "L" else T - X      # distance from the rock's side wall
    v = Y if vert == "T" else T - Y
    Rc = 24.0
    # the tip sits at (u, v) = (F, F); cut the part outside a circle there
    cx, cy = F - Rc, F - Rc
    tip = (u > cx) & (v > cy) & ((u - cx) ** 2 + (v - cy) ** 2 > Rc * Rc)
    return m & ~tip


def _distance(mask, steps):
    """Approximate distance (in mask pixels) to the nearest pixel outside `mask`."""
    d = np.zeros(mask.shape, np.float32)
    cur = mask.copy()
    for k in range(steps):
        d += cur
        p = np.pad(cur, 1, mode="edge")
        if k % 2 == 0:
            cur = cur & p[:-2, 1:-1] & p[2:, 1:-1] & p[1:-1, :-2] & p[1:-1, 2:]
        else:
            cur = (cur & p[:-2, 1:-1] & p[2:, 1:-1] & p[1:-1, :-2] & p[1:-1, 2:]
                   & p[:-2, :-2] & p[2:, 2:] & p[:-2, 2:] & p[2:, :-2])
        if not cur.any():
            break
    return d


_ROCK_TEX = None
_AIR_TEX = None


def _textures():
    global _ROCK_TEX, _AIR_TEX
    if _ROCK_TEX is None:
        n = T * S2
        noise = gfx.periodic_noise(n, 101, ((5, 1.0), (10, 0.6), (20, 0.35), (40, 0.2)))
        yy = np.arange(n)[:, None] / S2
        xx = np.arange(n)[None, :] / S2
        strata = 0.5 + 0.5 * np.sin(2 * np.pi * (yy + 14 * noise + 4 * np.sin(2 * np.pi * xx / T)) / 50)
        v = np.clip(0.55 * noise + 0.3 * strata ** 3 + 0.1, 0, 1)
        cracks = gfx.periodic_noise(n, 202, ((8, 1.0), (16, 0.5)))
        v = v - 0.35 * (np.abs(cracks - 0.5) < 0.015)
        _ROCK_TEX = np.clip(v, 0, 1)
        _AIR_TEX = gfx.periodic_noise(n, 303, ((4, 1.0), (8, 0.5), (16, 0.3)))
    return _ROCK_TEX, _AIR_TEX


def render_tile(tid):
    shape, fill = TILES[tid]
    n = (T + 2 * PAD) * S2
    coords = (np.arange(n) + 0.5) / S2 - PAD
    X, Y = np.meshgrid(coords, coords)
    rock = rock_mask(shape, X, Y)
    rock_tex, air_tex = _textures()
    # texture lookup with wrap-around keeps it periodic across cells
    ti = (np.floor((Y % T) * S2).astype(int)) % (T * S2)
    tj = (np.floor((X % T) * S2).astype(int)) % (T * S2)
    rt = rock_tex[ti, tj]
    at = air_tex[ti, tj]

    out = np.zeros((n, n, 4), np.float32)
    # the non-rock fill
    if fill == "air" or fill == "surface":
        air = np.array(gfx.AIR, np.float32)[None, None, :] * (0.85 + 0.3 * at[..., None])
        out[..., :3] = air
        out[..., 3] = 255
    if fill == "surface":
        wl = waterline(X)
        below = Y > wl
        # light on the cave air just above the water
        near = np.clip(1 - (wl - Y) / 40.0, 0, 1) * (~below)
        out[..., :3] += near[..., None] * np.array([30, 44, 52], np.float32)
        depth = Y - wl
        band = np.exp(-np.clip(depth, 0, None) / 16.0) * below
        out[..., :3] = np.where(below[..., None], np.array(gfx.FOAM, np.float32), out[..., :3])
        out[..., 3] = np.where(below, 110 * band, out[..., 3])
        line = (np.abs(depth) < 1.6)
        out[..., :3] = np.where(line[..., None], np.array([225, 250, 255], np.float32), out[..., :3])
        out[..., 3] = np.where(line, 235, out[..., 3])
    # shade of the open side next to rock (air or water)
    dist_out = _distance(~rock, 14 * S2) / S2
    shade = np.clip(1 - dist_out / 12.0, 0, 1) * (~rock)
    if fill == "water":
        out[..., :3] = np.where(shade[..., None] > 0, 0, out[..., :3])
        out[..., 3] = np.maximum(out[..., 3], 120 * shade ** 2)
    else:
        out[..., :3] *= (1 - 0.45 * shade[..., None])
    # rock body
    lo = np.array(gfx.ROCK_DARK, np.float32)
    hi = np.array(gfx.ROCK_LIGHT, np.float32)
    col = lo[None, None, :] * (1 - rt[..., None]) + hi[None, None, :] * rt[..., None]
    d_in = _distance(rock, 12 * S2) / S2
    rim = (d_in > 2.5) & (d_in < 7.0)
    rim_col = np.array(gfx.RIM if fill != "air" else gfx.AIR_LIGHT, np.float32)
    col = np.where(rim[..., None], col * 0.55 + rim_col * 0.45, col)
    col = np.where((d_in <= 2.5)[..., None], lo * 0.7, col)
    out[..., :3] = np.where(rock[..., None], col, out[..., :3])
    out[..., 3] = np.where(rock, 255, out[..., 3])

    # back to 1x: crop the context and average the supersamples
    c = PAD * S2
    out = out[c:c + T * S2, c:c + T * S2]
    a = out[..., 3:4] / 255.0
    pre = out[..., :3] * a
    pre = pre.reshape(T, S2, T, S2, 3).mean(axis=(1, 3))
    a = a.reshape(T, S2, T, S2, 1).mean(axis=(1, 3))
    rgb = np.where(a > 1e-6, pre / np.maximum(a, 1e-6), 0)
    arr = np.concatenate([rgb, a * 255], axis=2)
    img = Image.fromarray(np.clip(np.round(arr), 0, 255).astype(np.uint8), "RGBA")
    return decorate(tid, img)


def decorate(tid, img):
    """Small things floating in open water; kept off the cell's border."""
    if tid not in (1, 2, 3, 4, 5, 6):
        return img
    rng = np.random.default_rng(1000 + tid)
    c = gfx.Canvas(T, T)
    if tid == 1:      # marine snow
        for _ in range(14):
            x, y = rng.uniform(20, 180, 2)
            c.circle(x, y, rng.uniform(0.8, 1.8), (220, 240, 250, int(rng.uniform(60, 130))))
    elif tid == 2:    # a few small bubbles
        x0, y0 = rng.uniform(50, 150, 2)
        for k in range(5):
            r = rng.uniform(2, 5)
            x = x0 + rng.uniform(-14, 14)
            y = y0 - k * 12
            c.circle(x, y, r, None, (200, 240, 255, 110), 1)
            c.circle(x - r * 0.3, y - r * 0.3, r * 0.3, (240, 255, 255, 120))
    elif tid == 3:    # a drifting glow mote
        x, y = rng.uniform(50, 150, 2)
        g = gfx.glow(T, T, x, y, 26, (140, 230, 220), 0.35)
        img = gfx.layer_over(img, g)
        c.circle(x, y, 2.2, (210, 255, 240, 200))
    elif tid == 4:    # plankton strands
        for _ in range(4):
            x, y = rng.uniform(30, 170, 2)
            a = rng.uniform(0, math.pi)
            pts = [(x + k * 4 * math.cos(a) + 2 * math.sin(k), y + k * 4 * math.sin(a)) for k in range(5)]
            c.line(pts, (170, 220, 200, 90), 1.2)
    elif tid in (5, 6):  # glints on the water line
        xs = (52, 128) if tid == 5 else (86, 166)
        for x in xs:
            y = float(waterline(np.array([x]))[0]) + 6
            c.line([(x - 9, y), (x + 9, y)], (240, 255, 255, 150), 1.4)
    return gfx.layer_over(img, c.result())


def make_all(out_dir):
    for tid, name in enumerate(FILES):
        gfx.save_png(render_tile(tid), f"{out_dir}/pic/map/{name}.png")
