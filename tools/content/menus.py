"""Menu and window pictures: title, options, gallery, pause menu, message
window and its buttons, the end overlays and the window icon.

Sizes follow where the screens draw them:
  title items at x = 320, y = 480 + 50 i            -> 384 x 44
  options bars at x 401.., rows y 140-190, 210-255, 355-402 (drawn under
      option.png, which leaves them open)
  gallery frames at (55, 82 + 94 i), mouse box x+20..x+420, y+5..y+80 -> 440 x 85;
      thumbnails are drawn at the same corner; back button at (860, 24),
      mouse box 861..996 x 25..97
  pause window at (100, 100), items at x 127/130, y 117/153/189 -> 230 x 30
  message window at (50, 556) down to the bottom edge -> 924 x 212;
      buttons in 123 x 30 slots at y = 737
  end overlays come to rest at y = -18 -> 1024 x 786
"""
import gfx
import scenes
import sprites
import swimmer
from swimmer import Pen

# Every word on these pictures, by language: "ja" is the game's own content
# in bin/, any other an overlay in bin/lang/NAME that holds only the pictures
# with words.
WORDS = {
    "ja": {
        "title items": ["つづきから", "はじめから", "ギャラリー", "オプション", "おわる"],
        "pause items": ["セーブする", "タイトルへもどる", "ゲームにもどる"],
        # file number: label; the hover image is number + 10 (20/22: + 1)
        "buttons": {"01": "次へ", "02": "戻る", "03": "隠す", "04": "スキップ", "20": "はい", "22": "いいえ"},
        "scene titles": {
            0: "旅立ち", 1: "壁の文字", 2: "泡の泉", 3: "暗い深みへ", 4: "古いランプ", 6: "光の群れ",
            7: "長老ガメ", 8: "ウツボの牙", 9: "ランタン魚", 10: "息が尽きて", 11: "鐘の音", 12: "歌う貝",
            13: "水門", 15: "深みの手", 16: "水の心臓",
        },
        "subtitle": "トラヴァイン  ―  水の心臓",
        "options": "オプション",
        # the last row's label names it in English too, for a player who
        # cannot read the rest
        "option rows": ["BGM の音量", "効果音の音量", "ウィンドウの濃さ", "言語  Language"],
        "options footer": "決定・キャンセルで保存してタイトルへ",
        "gallery": "ギャラリー",
        "back": "もどる",
        "not seen": "まだ見ていない場面",
        "the end": "おしまい",
        "fin line": "泉に、水がもどった。",
        "thanks": "Tollavine  ―  遊んでくれてありがとう",
        "game over line": "ミオの旅は、ここで終わった……",
        "press a button": "ボタンを押してタイトルへ",
    },
    "en": {
        "title items": ["Continue", "New Game", "Gallery", "Options", "Quit"],
        "pause items": ["Save", "Back to Title", "Resume"],
        "buttons": {"01": "Next", "02": "Back", "03": "Hide", "04": "Skip", "20": "Yes", "22": "No"},
        "scene titles": {
            0: "Setting Out", 1: "Words on the Wall", 2: "Bubble Spring", 3: "Into the Dark",
            4: "The Old Lantern", 6: "Swarm of Lights", 7: "The Elder Turtle", 8: "The Eel's Fangs",
            9: "The Lantern Fish", 10: "Out of Breath", 11: "The Bell", 12: "The Singing Clam",
            13: "The Water Gate", 15: "The Hand of the Deep", 16: "The Heart of Water",
        },
        "subtitle": "The Heart of Water",
        "options": "Options",
        "option rows": ["Music volume", "Effects volume", "Window opacity", "Language"],
        "options footer": "Decide or Cancel saves and returns to the title",
        "gallery": "Gallery",
        "back": "Back",
        "not seen": "Not seen yet",
        "the end": "The End",
        "fin line": "Water has returned to the springs.",
        "thanks": "Tollavine  ―  Thank you for playing",
        "game over line": "Mio's journey ended here...",
        "press a button": "Press a button to return to the title",
    },
}
LANGUAGES = list(WORDS)
W = WORDS["ja"]  # the language being drawn; make_all sets it


def title_background():
    c = scenes.title_art()
    c.text(512 + 3, 150 + 4, "Tollavine", 96, (0, 0, 0, 160), anchor="mm")
    c.text(512, 150, "Tollavine", 96, (230, 250, 255, 255), anchor="mm", stroke=3,
           stroke_fill=(20, 90, 120, 255))
    c.text(512, 232, W["subtitle"], 30, (200, 240, 250, 255), anchor="mm", stroke=2,
           stroke_fill=(0, 30, 50, 255))
    # a calm panel behind the menu items
    c.rect((300, 466, 724, 736), (4, 16, 30, 150), (120, 200, 220, 120), 2, 16)
    return scenes.finish(c)


def title_item(label, on):
    c = gfx.Canvas(384, 44)
    if on:
        c.rect((4, 4, 380, 40), (40, 130, 160, 150), (200, 245, 255, 255), 2, 12)
        c.circle(26, 22, 8, (190, 240, 255, 120), (255, 255, 255, 255), 1.5)
        c.circle(23, 19, 2.5, (255, 255, 255, 255))
        c.text(192, 23, label, 26, (255, 255, 255, 255), anchor="mm", stroke=2, stroke_fill=(0, 40, 60, 255))
    else:
        c.text(192, 23, label, 26, (150, 180, 196, 255), anchor="mm", stroke=2, stroke_fill=(0, 20, 30, 200))
    return c.result()


# the bars' rows, then the language row, whose box the game writes the
# language's name in
OPTION_ROWS = [(140, 190), (210, 255), (355, 402), (430, 475)]
BAR_ROWS = 3
BAR_X0, BAR_X1 = 401, 401 + 286


def options_background():
    c = scenes.underwater((10, 60, 86), (4, 20, 36), seed=12)
    c.text(512, 70, W["options"], 40, (230, 250, 255, 255), anchor="mm", stroke=2, stroke_fill=(0, 40, 60, 255))
    for row, (y0, y1) in enumerate(OPTION_ROWS):
        c.rect((90, y0 - 8, 740, y1 + 8), (4, 16, 30, 170), (120, 200, 220, 150), 2, 10)
        c.text(120, (y0 + y1) / 2, W["option rows"][row], 24, (230, 245, 250, 255), anchor="lm", stroke=2,
               stroke_fill=(0, 20, 30, 255))
        c.rect((BAR_X0 - 4, y0 - 4, BAR_X1 + 4, y1 + 4), None, (230, 250, 255, 255), 2, 4)
        if row >= BAR_ROWS:  # left and right change the language
            m = (y0 + y1) / 2
            c.poly([(BAR_X0 + 16, m - 9), (BAR_X0 + 6, m), (BAR_X0 + 16, m + 9)], (230, 250, 255, 255))
            c.poly([(BAR_X1 - 16, m - 9), (BAR_X1 - 6, m), (BAR_X1 - 16, m + 9)], (230, 250, 255, 255))
    c.text(512, 522, W["options footer"], 20, (200, 230, 240, 255), anchor="mm",
           stroke=2, stroke_fill=(0, 20, 30, 255))
    img = c.img.resize((1024, 768), resample=1)
    # open the bar boxes: the bars are drawn before this picture
    px = img.load()
    for y0, y1 in OPTION_ROWS[:BAR_ROWS]:
        for y in range(y0 - 2, y1 + 2):
            for x in range(BAR_X0 - 2, BAR_X1 + 2):
                px[x, y] = (0, 0, 0, 0)
    return img


def options_row_overlay(row):
    c = gfx.Canvas(1024, 768)
    y0, y1 = OPTION_ROWS[row]
    c.rect((86, y0 - 11, 744, y1 + 11), None, (255, 236, 150, 255), 3, 12)
    c.poly([(60, (y0 + y1) / 2 - 12), (78, (y0 + y1) / 2), (60, (y0 + y1) / 2 + 12)], (255, 236, 150, 255))
    return c.result()


def gallery_background():
    c = scenes.underwater((10, 40, 64), (2, 10, 22), seed=14)
    c.text(60, 40, W["gallery"], 36, (230, 250, 255, 255), anchor="lm", stroke=2, stroke_fill=(0, 40, 60, 255))
    c.line([(60, 66), (800, 66)], (120, 200, 220, 180), 2)
    return scenes.finish(c)


def back_button(on):
    # kept above y = 82, where the first frame of the right column starts
    c = gfx.Canvas(140, 56)
    fill = (60, 150, 180, 230) if on else (8, 30, 50, 220)
    c.rect((2, 2, 137, 53), fill, (230, 250, 255, 255) if on else (120, 200, 220, 255), 2.5, 14)
    c.text(70, 28, W["back"], 26, (255, 255, 255, 255), anchor="mm", stroke=2, stroke_fill=(0, 30, 40, 255))
    return c.result()


def scene_frame(unlocked, on):
    c = gfx.Canvas(440, 85)
    if unlocked:
        fill = (16, 60, 86, 230) if on else (8, 30, 50, 220)
        edge = (255, 236, 150, 255) if on else (120, 200, 220, 255)
    else:
        fill = (50, 54, 60, 220) if on else (30, 32, 38, 210)
        edge = (200, 200, 200, 255) if on else (90, 94, 100, 255)
    c.rect((18, 3, 422, 82), fill, edge, 3 if on else 2, 12)
    c.rect((24, 7, 148, 79), (0, 0, 0, 180), edge, 1.5, 4)
    return c.result()


def scene_thumbnail(event, picture):
    c = gfx.Canvas(440, 85)
    small = picture.resize((120, 90), resample=1).crop((0, 6, 120, 74)).convert("RGBA")
    img = c.result()
    img.alpha_composite(small, (26, 9))
    t = gfx.Canvas(440, 85)
    label = f"{event:02d}  {W['scene titles'][event]}"
    size = 24
    # a long title is set smaller, to stay inside the frame (it ends at 418)
    while size > 16 and gfx.font(size).getlength(label) > 418 - 164 - 4:
        size -= 1
    t.text(164, 42, label, size, (240, 250, 255, 255), anchor="lm", stroke=2,
           stroke_fill=(0, 20, 30, 255))
    img.alpha_composite(t.result())
    return img


def locked_thumbnail():
    c = gfx.Canvas(440, 85)
    c.rect((26, 9, 146, 77), (20, 22, 28, 255))
    c.text(86, 44, "？", 40, (120, 124, 130, 255), anchor="mm")
    c.text(164, 42, W["not seen"], 22, (150, 154, 160, 255), anchor="lm", stroke=2, stroke_fill=(0, 0, 0, 255))
    return c.result()


def pause_window():
    c = gfx.Canvas(260, 134)
    c.rect((2, 2, 258, 132), (6, 22, 40, 235), (150, 220, 235, 255), 3, 14)
    c.rect((8, 8, 252, 126), None, (60, 120, 140, 200), 1, 10)
    return c.result()


def pause_item(label, on):
    c = gfx.Canvas(220, 30)
    if on:
        c.rect((0, 2, 218, 28), (50, 140, 170, 200), (230, 250, 255, 255), 1.5, 8)
        c.poly([(8, 8), (18, 15), (8, 22)], (255, 236, 150, 255))
        c.text(28, 15, label, 20, (255, 255, 255, 255), anchor="lm", stroke=2, stroke_fill=(0, 30, 40, 255))
    else:
        c.text(28, 15, label, 20, (170, 200, 214, 255), anchor="lm", stroke=2, stroke_fill=(0, 20, 30, 255))
    return c.result()


def message_window():
    c = gfx.Canvas(924, 212)
    c.rect((2, 2, 922, 210), (6, 20, 38, 240), (150, 220, 235, 255), 3, 18)
    c.rect((10, 10, 914, 202), None, (60, 120, 140, 200), 1.5, 14)
    c.circle(24, 24, 4, (150, 220, 235, 255))
    c.circle(900, 24, 4, (150, 220, 235, 255))
    return c.result()


def window_button(label, hover):
    c = gfx.Canvas(123, 30)
    fill = (90, 190, 215, 255) if hover else (14, 44, 70, 255)
    edge = (255, 255, 255, 255) if hover else (120, 200, 220, 255)
    c.rect((3, 1, 120, 29), fill, edge, 1.8, 9)
    c.text(61.5, 15.5, label, 17, (255, 255, 255, 255) if not hover else (10, 30, 44, 255), anchor="mm")
    return c.result()


def end_overlay(final):
    h = 786
    if final:
        c = gfx.Canvas(1024, h, ss=2)
        c.img = gfx.vgradient(1024 * 2, h * 2, (120, 210, 235), (10, 60, 100))
        c.d = __import__("PIL.ImageDraw", fromlist=["ImageDraw"]).Draw(c.img)
        g = gfx.glow(1024, h, 512, 330, 420, (255, 255, 240), 0.8)
        c.img.alpha_composite(g.resize(c.img.size))
        lay = gfx.Canvas(1024, h, ss=2)
        sprites.heart_of_water(Pen(lay, 512, 300, 1.2))
        c.img.alpha_composite(lay.img)
        c.text(512, 470, W["the end"], 72, (255, 255, 255, 255), anchor="mm", stroke=4, stroke_fill=(20, 80, 110, 255))
        c.text(512, 550, W["fin line"], 30, (240, 250, 255, 255), anchor="mm", stroke=2,
               stroke_fill=(10, 50, 70, 255))
        c.text(512, 690, W["thanks"], 22, (230, 245, 250, 255), anchor="mm", stroke=2,
               stroke_fill=(10, 50, 70, 255))
    else:
        c = gfx.Canvas(1024, h, ss=2)
        c.img = gfx.vgradient(1024 * 2, h * 2, (10, 4, 12), (60, 10, 24))
        c.d = __import__("PIL.ImageDraw", fromlist=["ImageDraw"]).Draw(c.img)
        lay = gfx.Canvas(1024, h, ss=2)
        swimmer.draw_idle(Pen(lay, 512, 260, 1.4, 0.9), 0, 0)
        c.img.alpha_composite(lay.img)
        c.text(512, 440, "GAME OVER", 80, (240, 70, 80, 255), anchor="mm", stroke=4, stroke_fill=(20, 0, 0, 255))
        c.text(512, 530, W["game over line"], 30, (230, 210, 214, 255), anchor="mm", stroke=2,
               stroke_fill=(0, 0, 0, 255))
        c.text(512, 690, W["press a button"], 22, (200, 180, 186, 255), anchor="mm", stroke=2,
               stroke_fill=(0, 0, 0, 255))
    return c.result().convert("RGB")


def icon(size=256):
    """The window and desktop icon, drawn at its full size: the desktop's
    smaller sizes are scaled down from it, none up."""
    k = size / 64  # the layout is in a 64-pixel square
    c = gfx.Canvas(size, size, ss=4)
    c.circle(32 * k, 32 * k, 30 * k, (20, 96, 130, 255), (200, 240, 255, 255), 2.5 * k)
    lay = gfx.Canvas(size, size, ss=4)
    swimmer.draw_idle(Pen(lay, 34 * k, 34 * k, 0.2 * k, -0.35), 1, 1)
    c.img.alpha_composite(lay.img)
    c.circle(46 * k, 16 * k, 4 * k, None, (230, 250, 255, 255), 1.2 * k)
    c.circle(52 * k, 8 * k, 2.5 * k, None, (230, 250, 255, 255), 1 * k)
    return c.result()


def make_all(out, scene_firsts):
    make_language(out, scene_firsts, "ja")
    for lang in LANGUAGES[1:]:
        make_language(f"{out}/lang/{lang}", scene_firsts, lang)
    gfx.save_png(options_row_overlay(BAR_ROWS), f"{out}/pic/opt/opt03.png")
    # the pictures without words are the same in every language
    p = f"{out}/pic"
    for r in range(BAR_ROWS):
        gfx.save_png(options_row_overlay(r), f"{p}/opt/opt0{r}.png")
    s = f"{p}/sys"
    gfx.save_png(scene_frame(True, True), f"{s}/sceneEnaOn.png")
    gfx.save_png(scene_frame(True, False), f"{s}/sceneEnaOff.png")
    gfx.save_png(scene_frame(False, True), f"{s}/sceneDisOn.png")
    gfx.save_png(scene_frame(False, False), f"{s}/sceneDisOff.png")
    gfx.save_png(pause_window(), f"{s}/windowCmd.png")
    gfx.save_png(message_window(), f"{s}/window.png")
    gfx.save_png(icon(), f"{p}/icon.png")


def make_language(out, scene_firsts, lang):
    """The pictures with words, in one language."""
    global W
    W = WORDS[lang]
    p = f"{out}/pic"
    gfx.save_png(title_background(), f"{p}/tit/title.png")
    for i, label in enumerate(W["title items"]):
        gfx.save_png(title_item(label, True), f"{p}/tit/menu0{i}on.png")
        gfx.save_png(title_item(label, False), f"{p}/tit/menu0{i}off.png")
    gfx.save_png(options_background(), f"{p}/opt/option.png")
    s = f"{p}/sys"
    gfx.save_png(gallery_background(), f"{s}/gback.png")
    gfx.save_png(back_button(True), f"{s}/backOn.png")
    gfx.save_png(back_button(False), f"{s}/backOff.png")
    for ev in W["scene titles"]:
        pic = scene_firsts.get(ev)
        if pic is None:   # events without a scene of their own get a still of their creature
            pic = creature_still(ev)
        gfx.save_png(scene_thumbnail(ev, pic), f"{s}/scene{ev:02d}.png")
    gfx.save_png(locked_thumbnail(), f"{s}/scene99.png")
    for i, label in enumerate(W["pause items"]):
        gfx.save_png(pause_item(label, True), f"{s}/poseCmd{i}on.png")
        gfx.save_png(pause_item(label, False), f"{s}/poseCmd{i}off.png")
    for num, label in W["buttons"].items():
        hover = f"{int(num) + 10:02d}" if int(num) < 10 else f"{int(num) + 1:02d}"
        gfx.save_png(window_button(label, False), f"{s}/winbtn{num}.png")
        gfx.save_png(window_button(label, True), f"{s}/winbtn{hover}.png")
    gfx.save_png(end_overlay(False), f"{s}/gameover.png")
    gfx.save_png(end_overlay(True), f"{s}/fin.png")
    W = WORDS["ja"]


def creature_still(ev):
    c = scenes.underwater(seed=40 + ev)
    scenes.cave_edges(c, 50 + ev)
    if ev == 2:
        scenes.creature(c, lambda p: sprites.air_spring(p, 1), 512, 330, 2.6)
    else:
        scenes.creature(c, lambda p: sprites.fireflies(p, 1, 2.0), 512, 300, 1.8)
    return scenes.finish(c)
