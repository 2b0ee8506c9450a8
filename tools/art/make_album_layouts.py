#!/usr/bin/env python3
"""Writes the sticker album's window templates under assets/Prefabs/:

  pasterPage.json       the album page of the home screen's paged view
  pasterLayer.json      one album page in detail with its 12 stickers and its box
  pasterReward.json     the sticker pack window (pack, cards, OK button)
  startPasterPack.json  the free starter pack
  recoverlayer.json     recycling duplicates into stars and lives

The pictures they name are drawn by make_art.py (paster/...) or already in assets/.
Standard library only; the output is the same on every run.  python3 tools/art/make_album_layouts.py
"""


from layout_kit import PREFABS, image, node, text, write

PAGE_NAMES = ["Orchard", "Under the Sea", "Sky and Weather", "Workshop", "Birds"]


def button():
    return {"type": "Button"}


def dim(name="bg", alpha=0.8, blocker=True):
    comps = [image("", raycast=False)]
    if blocker:
        comps.append({"type": "InputBlocker", "fullScreen": True})
    return node(name, size=(1600, 3000), color=[0, 0, 0, alpha], comps=comps)


def label(name, pos, size, s, font=32, **kw):
    return node(name, pos, size, [text(s, font)], **kw)


def bar(name, pos, w, h, start_text, font=24, fill_name="bar", bg_name="barbg", text_name="Text"):
    """A progress bar as three siblings under `name`: its backdrop, its fill and its text."""
    return node(name, pos, (w, h), children=[
        node(bg_name, size=(w, h), comps=[image("map/bar_bg")]),
        node(fill_name, size=(w - 6, h - 6), comps=[image("map/bar_fill", fill=0)]),
        node(text_name, size=(w, h), comps=[text(start_text, font)]),
    ])


def green_button(name, pos, size, word, font=38, **kw):
    return node(name, pos, size, [image("ui/results/btn_green", raycast=True), button()],
                [label("Text", (0, 4), (size[0] - 30, size[1] - 40), word, font)], **kw)


def badge(name, pos, start="0", size=44, font=24, **kw):
    return node(name, pos, (size, size), [image("ui/badge_num")], [label("Text", (0, 1), (size, size), start, font)], **kw)


# --------------------------------------------------------------------------- album page

def paster_page():
    children = [
        # taller and wider than the canvas, so that a tall screen or a neighbour page never shows past it
        node("bg", size=(720, 2800), comps=[image("paster/album_bg")]),
        node("title", (0, 548), (520, 104), [image("ui/results/ribbon")],
             [label("Text", (0, 8), (420, 60), "Sticker Album", 42)]),
        node("infoBtn", (300, 556), (64, 64), [image("paster/info", raycast=True), button()]),
        node("resetTime", (0, 470), (320, 50), [image("paster/timer_bg")],
             [node("icon", (-130, 0), (40, 40), [image("paster/clock")]),
              label("Label", (-38, 0), (150, 40), "Ends in", 22),
              label("Text", (78, 0), (120, 40), "27d 00h", 24)]),
        node("complete", (0, 400), (600, 60), [image("paster/complete_bg")],
             [node("barbg", (40, 0), (440, 30), [image("map/bar_bg")]),
              node("bar", (40, 0), (434, 24), [image("map/bar_fill", fill=0)]),
              label("Text", (40, 0), (200, 30), "0%", 24),
              label("Label", (-230, 0), (120, 40), "Album", 26)]),
    ]
    # Five groups and the recycling button, two to a row.
    spots = [(-168, 200), (168, 200), (-168, -85), (168, -85), (-168, -370)]
    for k, (x, y) in enumerate(spots, start=1):
        children.append(node("group%d" % k, (x, y), (310, 240), [image("paster/group_bg", raycast=True), button()], [
            node("cover", (0, 18), (150, 176), [image("paster/%d/%dka1" % (k, k))]),
            label("name", (0, -96), (290, 36), PAGE_NAMES[k - 1], 26, color="#6a4a1e"),
            node("new", (112, 92), (84, 40), [image("paster/new")], active=False),
        ]))
        children.append(bar("pasterJd_%d" % k, (x, y - 140), 240, 32, "0/12", 22))
    children.append(node("recycleBtn", (168, -370), (310, 240), [image("paster/group_bg", raycast=True), button()], [
        node("icon", (0, 22), (130, 130), [image("paster/recycle")]),
        label("name", (0, -96), (290, 36), "Recycle", 28, color="#6a4a1e"),
        badge("addbtn", (118, 96), "0", 52, 26),
    ]))
    children.append(node("lock2", size=(720, 1280), active=False,
                         comps=[image("paster/lock_bg", raycast=True), {"type": "InputBlocker"}], children=[
        node("icon", (0, 90), (150, 170), [image("paster/lock")]),
        label("Text", (0, -60), (600, 50), "The season is closing", 38),
        label("Text2", (0, -120), (600, 40), "A new album opens in a few days", 28),
    ]))
    children.append(node("lock", size=(720, 1280), active=False,
                         comps=[image("paster/lock_bg", raycast=True), {"type": "InputBlocker"}], children=[
        node("icon", (0, 90), (150, 170), [image("paster/lock")]),
        label("Text", (0, -60), (600, 50), "Sticker Album", 40),
        label("Text2", (0, -120), (600, 40), "Opens at level 13", 30),
    ]))
    return node("pasterPage", size=(720, 1280), comps=[{"type": "PasterPage"}], children=children,
                _about="The album page of the home screen (page 2 of the paged view): five page groups with progress, "
                       "the album's completion, the season countdown, recycling; 'lock' below level 13, 'lock2' in "
                       "the season's closing days.")


# --------------------------------------------------------------------------- one page in detail

STICKER_W, STICKER_H = 160, 190


def paster_layer():
    grid = []
    for j in range(12):
        col, row = j % 3, j // 3
        grid.append(node("p%d" % j, (-200 + 200 * col, 318 - 212 * row), (STICKER_W, STICKER_H),
                         [image("paster/kuang_1", raycast=True), button()], [
            badge("kuang", (62, 80), "2", 48, 24, active=False),
            node("new", (-46, 86), (78, 38), [image("paster/new")], active=False),
        ]))
    glow_clips = {"spin": {"duration": 6, "tracks": [{"property": "rotation", "keys": [[0, 0], [6, 360]]}]},
                  "stop": {"duration": 0.05, "tracks": [{"property": "rotation", "keys": [[0, 0]]}]}}
    root = node("sheet", size=(720, 1280), children=[
        node("frame", (0, 10), (690, 1150), [image("paster/page_frame")]),
        node("title", (0, 520), (500, 104), [image("paster/title_1")]),
        node("pasters", children=grid),
        node("bottom", (0, -500), (640, 120), children=[
            node("guang", (232, 0), (200, 200), [image("ui/bring_rays"), {"type": "Animator", "clips": glow_clips}],
                 active=False),
            node("barbg", (-70, 10), (400, 36), [image("map/bar_bg")]),
            node("bar", (-70, 10), (394, 30), [image("map/bar_fill", fill=0)]),
            label("Text", (-70, 10), (200, 36), "0/12", 26),
            label("completreward", (-70, -34), (420, 30), "Fill the page to open its box", 22, color="#6a4a1e"),
            label("completed", (-70, 0), (400, 50), "Page complete!", 36, active=False, color="#6a4a1e"),
            node("xiang", (232, 0), (130, 124), [image("ui/results/chest", raycast=True), button()]),
        ]),
        node("closeBtn", (306, 540), (72, 72), [image("ui/results/close", raycast=True), button()]),
        node("panel", size=(1600, 3000), color=[0, 0, 0, 0.75], active=False,
             comps=[image("", raycast=True), button()]),
    ])
    return node("pasterLayer", size=(720, 1280), comps=[{"type": "PasterLayer", "boxReward": "Prefabs/boxReward",
                                                          "boxSp2": "ui/results/chest_open"}],
                children=[dim("bg", 0.85), root],
                _about="One album page in detail: 12 stickers (p0..p11, a frame by rarity until held), the page's "
                       "progress and its box (bottom/xiang) once all 12 are held; a held sticker enlarges over "
                       "the panel.")


# --------------------------------------------------------------------------- the pack window

def pack_clips():
    clips = {}
    for n in range(1, 6):
        clips["entering0%d" % n] = {"duration": 0.5, "tracks": [
            {"path": "body", "property": "sprite", "keys": [[0, "paster/pack_%d" % (n - 1)]]},
            {"path": "top", "property": "sprite", "keys": [[0, "paster/pack_top_%d" % (n - 1)]]},
            {"path": "top", "property": "position", "keys": [[0, [0, 166]]]},
            {"path": "top", "property": "rotation", "keys": [[0, 0]]},
            {"path": "top", "property": "alpha", "keys": [[0, 1]]},
            {"property": "scale", "keys": [[0, 0.2], [0.3, 1.12], [0.5, 1]]},
            {"property": "position", "keys": [[0, [0, 420]], [0.3, [0, 40]], [0.5, [0, 60]]]},
        ]}
        clips["tear0%d" % n] = {"duration": 0.6, "tracks": [
            {"path": "top", "property": "position", "keys": [[0, [0, 166]], [0.25, [40, 230]], [0.6, [150, 330]]]},
            {"path": "top", "property": "rotation", "keys": [[0, 0], [0.25, 14], [0.6, 40]]},
            {"path": "top", "property": "alpha", "keys": [[0, 1], [0.35, 1], [0.6, 0]]},
            {"path": "body", "property": "scale", "keys": [[0, 1], [0.12, [1.06, 0.94]], [0.3, 1]]},
        ]}
    return clips


def paster_reward():
    card = node("rewardItem", (0, -150), (180, 236), active=False, children=[
        node("reward", size=(180, 236), comps=[image("paster/1/1back_1")]),
        node("new", (50, 104), (84, 40), [image("paster/new")], active=False),
    ])
    root = node("sheet", size=(720, 1280), children=[
        label("title", (0, 560), (600, 60), "Sticker Pack", 44),
        node("box", (0, 60), (300, 400), [{"type": "Animator", "clips": pack_clips()}], children=[
            node("body", size=(300, 400), comps=[image("paster/pack_1")]),
            node("top", (0, 166), (300, 70), comps=[image("paster/pack_top_1")]),
        ]),
        card,
        green_button("okBtn", (0, -380), (250, 100), "OK", active=False),
    ])
    return node("pasterReward", size=(720, 1280), comps=[{"type": "PasterReward"}], children=[dim("bg", 0.85), root],
                _about="A sticker pack opening: the pack (box) drops in (entering0N), shakes and tears (tear0N), "
                       "its cards (copies of rewardItem) jump to their slots and flip; N = pack level + 1.")


def start_paster_pack():
    return node("startPasterPack", size=(720, 1280), comps=[{"type": "StartPasterPack"}], children=[
        dim("bg", 0.8), node("sheet", size=(720, 1280), children=[
        node("panel", (0, 20), (600, 720), [image("ui/results/panel")]),
        node("title", (0, 340), (520, 104), [image("ui/results/ribbon")],
             [label("Text", (0, 8), (420, 60), "Free Pack!", 44)]),
        node("pack", (0, 60), (240, 320), [image("paster/pack_1")]),
        label("detail", (0, -170), (520, 44), "Start your sticker album", 30, color="#6a4a1e"),
        green_button("freeBtn", (0, -270), (280, 104), "Open", 40),
    ])], _about="The free starter pack the home guide offers once; its button opens a level-1 pack.")


def recover_layer():
    adds = []
    for r in range(1, 6):
        # the duplicates of rarity r: that rarity's back, the count on a badge
        adds.append(node("addbtn%d" % r, (-224 + 112 * (r - 1), 150), (96, 126), [image("paster/1/1back_%d" % r)], [
            node("badge", (34, 52), (44, 44), [image("ui/badge_num")]),
            label("Text", (34, 53), (44, 44), "0", 22)]))
    bg = node("bg", (0, 0), (620, 780), [image("ui/results/panel")], [
        node("title", (0, 350), (520, 104), [image("ui/results/ribbon")],
             [label("Text", (0, 8), (440, 60), "Recycle", 44)]),
        label("detail", (0, 250), (560, 40), "Each duplicate gives stars by its rarity", 24, color="#6a4a1e"),
        *adds,
        node("star", (-200, 20), (70, 70), [image("ui/star_full")]),
        label("totalText", (-120, 20), (120, 50), "0", 40, color="#6a4a1e"),
        node("bar", (20, -70), (400, 40), [image("map/bar_bg")], [
            node("fill", size=(394, 34), comps=[image("map/bar_fill", fill=0)]),
            label("Text", (0, 0), (400, 40), "0/40", 26),
        ]),
        node("free", (248, -70), (84, 76), [image("map/heart")]),
        label("freeText", (248, -128), (110, 40), "", 32, color="#6a4a1e"),
        label("hint", (0, -150), (560, 36), "40 stars give a life", 26, color="#6a4a1e"),
        green_button("recoveryBtn", (0, -270), (280, 104), "Recycle", 38),
        node("closeBtn", (276, 360), (72, 72), [image("ui/results/close", raycast=True), button()]),
    ])
    return node("recoverlayer", size=(720, 1280), comps=[{"type": "RecoveryLayer"}],
                children=[dim("Panel", 0.8), node("sheet", size=(720, 1280), children=[bg])],
                _about="Recycling: duplicates by rarity (addbtn1..5), the stars they are worth (totalText), the "
                       "star bar (bar) that wraps into lives (free, freeText).")


if __name__ == "__main__":
    write("pasterPage", paster_page())
    write("pasterLayer", paster_layer())
    write("pasterReward", paster_reward())
    write("startPasterPack", start_paster_pack())
    write("recoverlayer", recover_layer())
    print("wrote 5 album templates under %s" % PREFABS)
