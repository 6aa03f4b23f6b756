#!/usr/bin/python3
"""The page in headless Chromium, served on 127.0.0.1 only:
the title is drawn (nearer the native tool's title than its other pictures),
Z reaches the opening scene, a save survives a reload, and Escape leaves
the "ended" page with its offer to start again.

    page_test.py --page DIR --tool NATIVE_TOOL --bin BIN_DIR [--shots DIR]

Needs Debian's chromium, chromium-driver, python3-selenium, python3-pil and
python3-numpy. Every wait is bounded; the whole run takes about a minute.
"""
import argparse
import functools
import http.server
import io
import os
import pathlib
import subprocess
import sys
import tempfile
import threading
import time

import numpy
from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

GALLERY = "/tollavine/bin/dat/galary.dat"
FAILURES = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        FAILURES.append(what)
    return ok


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream"}

    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def native_shots(tool, bin_dir, out):
    """The native tool's title and opening scene, as the reference pictures."""
    shots = {}
    for name, script, frame in (("title", "150 -\n", 150),
                                ("opening", "150 -\n1 z\n200 -\n", 340)):
        recording = out / f"{name}.txt"
        recording.write_text(script)
        png = out / f"native-{name}.png"
        subprocess.run([tool, "sim", "--seed", "1", "--input", str(recording), "--frames",
                        str(frame), "--shot", f"{frame}:{png}", "--bin", bin_dir],
                       check=True, timeout=300, stdout=subprocess.DEVNULL)
        shots[name] = picture(png.read_bytes())
    return shots


def picture(png_bytes):
    """A picture as small RGB floats: the comparison looks at what is drawn
    where, not at single pixels a scaling may move."""
    image = Image.open(io.BytesIO(png_bytes)).convert("RGB").resize((128, 96), Image.BILINEAR)
    return numpy.asarray(image, dtype=numpy.float32)


def distance(a, b):
    return float(numpy.abs(a - b).mean())


def canvas_shot(driver, out, name):
    png = driver.find_element(By.ID, "canvas").screenshot_as_png
    (out / f"page-{name}.png").write_bytes(png)
    return picture(png)


def nearest(shot, references):
    return min(references, key=lambda name: distance(shot, references[name]))


def wait_for(driver, seconds, script, what):
    try:
        return WebDriverWait(driver, seconds, poll_frequency=0.2).until(
            lambda d: d.execute_script(script))
    except Exception:
        check(False, f"{what} within {seconds} s")
        return None


def wait_for_title(driver, references, out, seconds=60):
    """Waits until the canvas shows the title (the start shows white)."""
    if not wait_for(driver, seconds, "return !document.getElementById('stage').hidden",
                    "the page loads and the game starts"):
        return None
    deadline = time.monotonic() + seconds
    shot = None
    while time.monotonic() < deadline:
        shot = canvas_shot(driver, out, "title")
        if nearest(shot, references) == "title" and distance(shot, references["title"]) < 12:
            # Once more after the fade, to compare what stays.
            time.sleep(1.0)
            return canvas_shot(driver, out, "title")
        time.sleep(0.5)
    return shot


def press(driver, key):
    canvas = driver.find_element(By.ID, "canvas")
    ActionChains(driver).move_to_element(canvas).key_down(key, canvas).perform()
    time.sleep(0.15)
    # Released wherever the focus is now: the key may have ended the game.
    ActionChains(driver).key_up(key).perform()


def read_gallery(driver):
    return driver.execute_script(
        "try { return Array.from(Module.FS.readFile(arguments[0])); } catch (e) { return null; }",
        GALLERY)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--shots")
    args = parser.parse_args()
    out = pathlib.Path(args.shots or tempfile.mkdtemp(prefix="tollavine-page-"))
    out.mkdir(parents=True, exist_ok=True)
    references = native_shots(args.tool, args.bin, out)
    references["white"] = numpy.full_like(references["title"], 255.0)
    references["black"] = numpy.zeros_like(references["title"])

    server = serve(args.page)
    url = f"http://127.0.0.1:{server.server_address[1]}/tollavine.html"
    profile = tempfile.mkdtemp(prefix="tollavine-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage",
                 "--window-size=1024,768", f"--user-data-dir={profile}",
                 "--autoplay-policy=no-user-gesture-required", "--lang=ja"):
        options.add_argument(flag)
    # The page starts in the browser's language: Japanese, as the tool's
    # references are drawn.
    options.add_experimental_option("prefs", {"intl.accept_languages": "ja"})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_page_load_timeout(60)
    driver.set_script_timeout(30)
    try:
        driver.get(url)
        shot = wait_for_title(driver, references, out)
        if shot is not None:
            check(nearest(shot, references) == "title" and distance(shot, references["title"]) < 12,
                  "the title is drawn like the native title (distance %.1f, to the opening %.1f)"
                  % (distance(shot, references["title"]), distance(shot, references["opening"])))
        check(driver.execute_script("return document.activeElement.id") == "canvas",
              "the canvas has the keyboard's focus")

        press(driver, "z")
        time.sleep(4.0)
        shot = canvas_shot(driver, out, "opening")
        check(nearest(shot, references) == "opening",
              "Z reaches the opening scene (distance %.1f, to the title %.1f)"
              % (distance(shot, references["opening"]), distance(shot, references["title"])))
        # The opening unlocks its gallery picture and writes galary.dat;
        # the browser's storage has it once the write-back is done.
        wait_for(driver, 10, "const s = Module.tollavineSaves; return s && !s.busy;",
                 "the saves are written back")
        before = read_gallery(driver)
        check(before is not None and before[:4] == [1, 0, 0, 0],
              "the opening is unlocked in galary.dat: %s" % (before[:8] if before else before))

        driver.refresh()
        wait_for_title(driver, references, out)
        after = read_gallery(driver)
        check(after == before and after is not None, "galary.dat survives a reload")

        press(driver, "\ue00c")  # Escape
        ended = wait_for(driver, 10, "return !document.getElementById('ended').hidden && "
                         "document.getElementById('stage').hidden", "Escape leaves the game")
        if ended:
            text = driver.find_element(By.ID, "ended").text
            check("The game has ended." in text and "Start again" in text,
                  "the ended page says so and offers to start again")
        for entry in driver.get_log("browser"):
            if entry.get("level") == "SEVERE":
                print("console: " + entry.get("message", ""), flush=True)
    finally:
        driver.quit()
        server.shutdown()
    print(f"page_test: {'FAILED: ' + str(len(FAILURES)) if FAILURES else 'all passed'} "
          f"(pictures in {out})")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
