"""The eleven sound effects and two looping tracks, synthesized and encoded
to Ogg Vorbis with a fixed stream serial so that every run gives the same
bytes.

The tracks loop without a click: every note is laid onto a circular
timeline (a note that runs past the end continues at the start) and every
held tone has a whole number of cycles in the loop.
"""
import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100


def t_axis(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def env(n, attack, release, sustain=1.0):
    e = np.ones(n) * sustain
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    e[:a] = np.linspace(0, sustain, a)
    e[-r:] *= np.linspace(1, 0, r) ** 2
    return e


def tone(freq, seconds, decay=6.0, harmonics=((1, 1.0),), attack=0.004):
    t = t_axis(seconds)
    f = np.asarray(freq) if np.ndim(freq) else np.full_like(t, freq)
    phase = 2 * np.pi * np.cumsum(f) / RATE
    s = sum(a * np.sin(h * phase) for h, a in harmonics)
    s *= np.exp(-decay * t)
    return s * env(len(t), attack, min(0.02, seconds / 4))


def lowpass(x, cutoff):
    a = np.exp(-2 * np.pi * cutoff / RATE)
    y = np.empty_like(x)
    acc = 0.0
    for i, v in enumerate(x):
        acc = (1 - a) * v + a * acc
        y[i] = acc
    return y


def noise(seconds, seed):
    return np.random.default_rng(seed).uniform(-1, 1, int(seconds * RATE))


def bandnoise(seconds, seed, lo, hi):
    n = noise(seconds, seed)
    return lowpass(n, hi) - lowpass(n, lo)


def cat(*parts, gap=0.0):
    out = []
    for p in parts:
        out.append(p)
        if gap:
            out.append(np.zeros(int(gap * RATE)))
    return np.concatenate(out)


def mix_at(total, parts):
    out = np.zeros(int(total * RATE))
    for start, s in parts:
        i = int(start * RATE)
        n = min(len(s), len(out) - i)
        out[i:i + n] += s[:n]
    return out


def norm(x, peak=0.8):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


BELL = ((1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.06))


def effects():
    se = {}
    se["select"] = norm(tone(1250, 0.07, 40, ((1, 1), (2, 0.2))), 0.5)
    se["enter"] = norm(mix_at(0.26, [(0, tone(660, 0.12, 18, BELL)), (0.07, tone(990, 0.19, 14, BELL))]), 0.6)
    se["cancel"] = norm(mix_at(0.26, [(0, tone(700, 0.12, 18, BELL)), (0.07, tone(470, 0.19, 14, BELL))]), 0.55)
    n = bandnoise(0.5, 11, 250, 1400)
    t = t_axis(0.5)
    se["swim"] = norm(n * np.sin(np.pi * t / 0.5) ** 2 * (0.6 + 0.4 * np.sin(2 * np.pi * 3 * t)), 0.6)
    tick = bandnoise(0.12, 12, 1500, 6000) * np.exp(-t_axis(0.12) * 50)
    se["page"] = norm(tick + 0.5 * tone(180, 0.12, 40), 0.5)
    se["pose"] = norm(mix_at(0.5, [(0, tone(659, 0.45, 7, BELL)), (0.09, tone(988, 0.4, 7, BELL))]), 0.55)
    se["save"] = norm(mix_at(0.9, [(0.1 * k, tone(f, 0.6, 5, BELL)) for k, f in
                                   enumerate((523, 659, 784, 1047))]), 0.6)
    t = t_axis(0.16)
    sweep = 300 + 900 * (t / 0.16) ** 1.5
    b1 = tone(sweep, 0.16, 22, ((1, 1.0), (2, 0.15)))
    se["bub1"] = norm(mix_at(0.3, [(0, b1), (0.09, 0.6 * tone(300 + 1400 * (t / 0.16), 0.16, 30))]), 0.55)
    t = t_axis(0.06)
    se["bub2"] = norm(tone(900 + 2500 * t / 0.06, 0.06, 50) + 0.3 * bandnoise(0.06, 13, 2000, 8000)
                      * np.exp(-t * 80), 0.45)
    t = t_axis(0.8)
    inhale = bandnoise(0.8, 14, 600, 3200) * np.clip(np.sin(np.pi * t / 0.62), 0, None) ** 1.5
    inhale[t > 0.62] = 0
    splash = bandnoise(0.8, 15, 800, 7000) * np.exp(-np.clip(t - 0.02, 0, None) * 14) * (t > 0.02)
    se["ikitsugi"] = norm(0.9 * inhale + 0.5 * splash, 0.6)
    notes = [(0.0, 440), (0.45, 349), (0.9, 294), (1.35, 220)]
    parts = [(s, tone(f, 1.0, 2.5, ((1, 1), (2, 0.3), (3, 0.1)))) for s, f in notes]
    parts.append((0.0, 0.4 * tone(110, 2.4, 0.8, ((1, 1), (2, 0.5)))))
    se["gameover"] = norm(mix_at(2.5, parts), 0.7)
    return se


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def loop_track(seconds, pads, notes, seed):
    """pads: (midi note, gain) held through the loop; notes: (start, midi, length, gain)."""
    total = int(seconds * RATE)
    t = np.arange(total) / RATE
    out = np.zeros(total)
    for m, g in pads:
        f = round(midi(m) * seconds) / seconds       # whole cycles per loop
        lfo = 0.75 + 0.25 * np.sin(2 * np.pi * t / seconds * 2)
        out += g * lfo * (np.sin(2 * np.pi * f * t) + 0.3 * np.sin(2 * np.pi * 2 * f * t))
    for start, m, length, g in notes:
        s = tone(midi(m), length, 3.0 / length, BELL, attack=0.01) * g
        i0 = int(start * RATE)
        idx = (np.arange(len(s)) + i0) % total        # runs past the end: wraps to the start
        np.add.at(out, idx, s)
    return norm(out, 0.7)


def title_track():
    # A minor, eight bars of four at 60 beats a minute: Am F C G
    seconds = 32.0
    chords = [(57, 60, 64), (53, 57, 60), (48, 52, 55), (55, 59, 62)]
    pads = [(45, 0.18), (52, 0.12), (57, 0.08)]
    notes = []
    for bar in range(8):
        ch = chords[(bar // 2) % 4]
        for beat in range(4):
            for k, m in enumerate(ch):
                notes.append((bar * 4 + beat + k * 0.33, m + 12, 1.6, 0.22))
        if bar % 2 == 1:
            notes.append((bar * 4 + 2.0, ch[2] + 24, 2.5, 0.15))
    return loop_track(seconds, pads, notes, 1)


def event_track():
    # D dorian, a slow music-box tune over a soft drone, 80 beats a minute
    seconds = 24.0
    beat = 60 / 80.0
    tune = [74, 76, 77, 81, 79, 77, 76, 74, 72, 74, 76, 72, 74, 69, 71, 72,
            74, 76, 77, 79, 81, 79, 77, 76, 74, 72, 71, 72, 74, 74, 69, 74]
    notes = [(i * beat, m, 1.4, 0.3) for i, m in enumerate(tune)]
    bass = [50, 50, 48, 48, 46, 46, 45, 45]
    notes += [(i * 4 * beat, m, 2.6, 0.35) for i, m in enumerate(bass)]
    pads = [(38, 0.16), (45, 0.1), (53, 0.06)]
    return loop_track(seconds, pads, notes, 2)


def write_ogg(samples, path, serial, quality):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    pcm = np.clip(np.round(samples * 32767), -32768, 32767).astype("<i2")
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "s.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        subprocess.run(["oggenc", "--quiet", "--serial", str(serial), "-q", str(quality),
                        "-o", path, wav], check=True)


SE_ORDER = ["enter", "cancel", "select", "swim", "page", "pose", "save", "bub1", "bub2", "ikitsugi",
            "gameover"]


def make_all(out):
    se = effects()
    for i, name in enumerate(SE_ORDER):
        write_ogg(se[name], f"{out}/sound/se/{name}.ogg", 7001 + i, 3)
    write_ogg(title_track(), f"{out}/sound/bgm/title.ogg", 7101, 3)
    write_ogg(event_track(), f"{out}/sound/bgm/event.ogg", 7102, 3)
