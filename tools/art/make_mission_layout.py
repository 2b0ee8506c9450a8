#!/usr/bin/env python3
"""Writes the daily missions window's template, assets/Prefabs/page4.json: the three open
rows (View/miss1..3) and their completed looks (View/complete1..3), the countdown (time),
the day's bar with its three sticker packs (Progress/kabao1..3), the "clear" note of a
finished day and the season's lock (lock2).

The pictures it names are drawn by make_art.py (missions/...) or already in assets/.
Standard library only; the output is the same on every run.  python3 tools/art/make_mission_layout.py
"""


from layout_kit import image, node, text, write

ROW_Y = [190, 30, -130]
BAR_W = 580
PACK_AT = [4, 10, 15]
INK = "#5a3a14"


def open_row(i):
    kids = [node("icon", (-225, 0), (96, 96), [image("missions/icon_1")]),
            node("Text", (-20, 32), (310, 40), [text("Mission", 22, True, "left")], color=INK),
            node("bar", (-40, -12), (260, 26), [image("missions/bar_bg")],
                 children=[node("fill", None, (260, 26), [image("missions/bar_fill", fill=0)])]),
            node("Text2", (-40, -46), (260, 30), [text("0/30", 22, True)], color=INK),
            node("btn", (215, -4), (130, 80), [image("ui/results/btn_blue", raycast=True), {"type": "Button"}],
                 children=[node("coin", (-38, 2), (34, 34), [image("ui/coin")]),
                           node("num", (14, 3), (84, 40), [text("750", 26)])])]
    if i == 2:
        kids.append(node("reward", (128, -22), (54, 54), [image("ui/reward/life")]))
    return node("miss%d" % (i + 1), (0, ROW_Y[i]), (600, 140), [image("missions/row")], children=kids)


def done_row(i):
    return node("complete%d" % (i + 1), (0, ROW_Y[i]), (600, 140), [image("missions/row_done")], active=False, children=[
        node("icon", (-225, 0), (96, 96), [image("missions/icon_1")]),
        node("Text", (-20, 14), (300, 40), [text("Mission", 26, True, "left")], color="#2f6a1e"),
        node("done", (-20, -28), (300, 34), [text("Completed", 22, True, "left")], color="#3f8a2a"),
        node("gou", (215, 0), (90, 90), [image("missions/check")])])


def progress():
    kids = [node("label", (0, 62), (560, 40), [text("Today's missions", 28)], color=INK),
            node("bar", (0, 0), (BAR_W, 34), [image("missions/day_bar_bg")],
                 children=[node("fill", None, (BAR_W, 34), [image("missions/day_bar_fill", fill=0)])])]
    for k, at in enumerate(PACK_AT):
        x = at / 15.0 * BAR_W - BAR_W / 2
        kids.append(node("kabao%d" % (k + 1), (round(x - (22 if at == 15 else 0), 2), 8), (70, 86), [image("missions/pack")],
                         children=[node("num", (0, -60), (60, 30), [text(str(at), 22)], color=INK)]))
    kids.append(node("num", (0, -78), (200, 36), [text("0/15", 26)], color=INK))
    return node("Progress", (0, -330), (640, 200), children=kids)


def page4():
    view = node("View", (0, 40), (640, 520),
                children=[open_row(i) for i in range(3)] + [done_row(i) for i in range(3)] +
                [node("clear", (0, 30), (600, 300), active=False, children=[
                    node("gou", (0, 60), (90, 90), [image("missions/check")]),
                    node("Text", (0, -30), (560, 50), [text("All done for today!", 38)], color="#2f6a1e"),
                    node("Text2", (0, -80), (560, 36), [text("New missions come tomorrow", 26, False)], color=INK)])])
    lock = node("lock2", (0, 40), (620, 500), [image("missions/row_done")], active=False, color=[0.85, 0.85, 0.9, 0.96],
                children=[node("icon", (0, 60), (120, 140), [image("missions/lock")]),
                          node("Text", (0, -70), (560, 80), [text("Missions rest while the album season closes", 26)],
                               color=INK)])
    return node("page4", None, (720, 1280), [{"type": "TaskPage", "iconSps": ["missions/icon_%d" % k for k in range(1, 14)],
                                             "packTemplate": "Prefabs/pasterReward"}],
                children=[node("mask", None, (1600, 3000), [image(""), {"type": "InputBlocker", "fullScreen": True}],
                               color=[0, 0, 0, 0.75]),
                          node("bghg", (0, -20), (680, 1040), [image("missions/panel")]),
                          node("title", (0, 470), (560, 110), [image("ui/results/ribbon")],
                               children=[node("label", (0, 10), (440, 70), [text("Daily Missions", 44)])]),
                          node("closeBtn", (300, 478), (68, 68), [image("ui/results/close", raycast=True), {"type": "Button"}]),
                          node("time", (0, 372), (300, 56), [image("missions/time_bg")],
                               children=[node("Text", (18, 0), (240, 44), [text("00h 00m", 30)])]),
                          view, progress(), lock],
                _about="The daily missions. TaskPage finds its parts by these names: the three open rows View/miss1..3 "
                       "(title Text, count Text2, icon, bar/fill, the change button btn with its cost btn/num, and on "
                       "the third the life reward), their completed looks View/complete1..3 (check mark gou), the "
                       "countdown time/Text, the day's bar Progress/bar/fill with its packs Progress/kabao1..3, the "
                       "note View/clear and the season's lock lock2. As laid out it shows three open rows.")


if __name__ == "__main__":
    write("page4", page4())
