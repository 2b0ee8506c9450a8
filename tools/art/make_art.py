#!/usr/bin/env python3
"""Draws Tarnvale's own vector art as small SVG files under assets/.

What it draws:
  card/  the 52 suit faces (fang_ Diamonds, mei_ Clubs, ai_ Hearts, hei_ Spades, ranks 1-13),
         the colour cards red_1..13 and black_1..13, wild, add2 (+2), the coin, hammer, red
         wild and black wild cards, the double-rank faces plus_1..6, the back pai_bg, the drop
         shadow, the chain overlay (whole and broken), ice and double-ice overlays, the rank arrows and their backdrop.
  bg/    six table backgrounds (meadow, lake, forest, dusk, snow, desert), the start screen
         and the scene-change cover.
  ui/    top and bottom bars, coin counter, gear, combo meter parts, stock slot, tool buttons
         and their badges, video box, stars, win plate and ribbons, guide overlay parts, hint
         arrow, win-streak backdrop, the win-streak window (ui/streak/: panel, bar and its fill,
         step dot, stage medallions grey and reached, reward rows and the four stage rewards),
         start-screen logo and its two corner fans of cards
         (start_fan_left, start_fan_right), loading bar, play button and the social login
         button's two looks; the chest windows' chests in parts (ui/rewards/chest_*,
         star_chest_*, chest_inside) and their item plate.
  paster/ the sticker album: 60 sticker faces on five themed pages (K/Kka1..12: orchard, sea
         life, weather, tools, birds), their backs by rarity (K/Kback_1..5), empty slots by
         rarity (kuang_1..5), page titles, the "new" badge, the five packs and their torn
         strips (pack_N, pack_top_N), and the album page's backdrop, plates, lock and icons.
  garden/ the golden garden: its panel, field and plots, the golden plant in four stages
         (plant_grown, plant_sown, plant_sprout, plant_bud), the corner bush and its butterfly
         (ready and growing looks), the waiting and speed-up buttons, the countdown pill and
         the home button's bar (bar_growing, bar_ready).
  fx/    particle and effect pictures: glow, sparkle, dust, wild swirl, claw streak,
         firework, rocket and spark, hammer, ice shards, burst and broken slab, coin, chain
         link, confetti and streamer bits, streak flame.
  ui/reward/  the reward popup: title banner, glow rays, item plate and the icons of the five
         reward kinds (coins, life, wild, undo, add5).

Where things sit (for the layouts that use these pictures):
  - A card is 100 x 140. card/shadow (112 x 152) goes centred under it, nudged (+2, -3).
  - card/plus_N is stored at 77.69 x 105.74: at the board's stretch of (1.2872341, 1.3239436)
    it covers a card exactly. N = 1..3 are black A+K, Q+K, J+Q; 4..6 the same in red.
  - card/chain (124 x 164) is centred on its card; the chains run past the card's edges and
    cross low, leaving the top-left index clear. card/ice and card/ice2 (the double ice,
    drawn over the back) are card-sized and centred.
  - card/arrow_bg is card-sized; its track runs at x = +31.5 from the card's centre, where
    card/arrow and card/sha_hongxia (34 x 30, pointing up) ride.
  - bg/table_0..5 are the six table backgrounds in page-family order: meadow, lake, forest,
    dusk, snow, desert. bg/cover is the scene-change cover.
  - ui/combo_bg_K (K = meter kind, 64 high): the dot row starts 28 points in from the left
    edge at mid-height, so dot k's centre is at x = 28 + (k - 1) x spacing + offset; the
    reward icon ui/combo_reward_K (52 x 52) sits in the round socket centred 30 points in
    from the right edge. ui/combo_glow goes behind the meter.
  - ui/coin_counter: coin on the left, shop plus on the right, the amount between x = 52
    and 160. ui/badge_coin: coin on the left, the price between x = 32 and 90.
  - ui/guide_hole (256 square) is clear in the middle and the dim colour at its edges:
    stretch it to the highlight size and cover the rest of the screen with ui/guide_dim
    stretched, pieces overlapping by a point so no seam shows. ui/guide_arrow points down
    and to the left, its tip at the picture's lower-left corner; ui/hint_arrow points down.
  - The reward popup: an item is ui/reward/plate (180 square) with its kind's icon (coins 140 x 120,
    life 120 x 116, wild, undo and add5 120 square) centred 6 points above the plate's middle and the
    amount below it; ui/reward/rays (600 square) is the glow behind a coin reward, ui/reward/banner
    (520 x 150) the title.
  - ui/loading_fill sits centred in ui/loading_frame and is drawn with a horizontal fill.
  - ui/start_fan_left and _right (350 x 290) go at canvas (-245, -535) and (245, -535), over
    bg/start and outside the node that the wide-screen rule grows.
  - ui/streak/bar_fill (500 x 28) sits centred in ui/streak/bar_bg (520 x 48) and is drawn
    with a horizontal fill; step k of 7 sits at x = -250 + 500 k / 7 from the bar's centre,
    where bar_bg has faint marks for the steps without a stage (2, 4, 5). The stage
    medallions ui/streak/stage_off and reached_0..3 (100 square) serve both as the bar's
    stage dots and as the reward rows' badges; ui/streak/reward_K (150 x 104) is what stage K
    gives a round: extra stock cards (+N) and board cards cleared (-N).
  - Particle pictures: glow1 uses fx/glow (and fx/sparkle), dis fx/dust, wild fx/wild_swirl,
    zhuaheng fx/scratch. The hammer blow is fx/hammer, the ice breaking fx/ice_burst with
    fx/ice_shard_1..3, flying coins fx/coin, chain pieces fx/chain_link, the win fireworks
    fx/firework_1 and _2 with fx/spark and the rising fx/rocket. The broken ice slab is
    fx/ice_half_1 and _2 (card-sized, laid over the card), the win's confetti fx/confetti and
    fx/streamer (near-white, tinted by their effect), the win-streak row fx/flame.

The game rasterises these with a small SVG renderer that knows paths, basic shapes,
strokes, fills, opacity, gradients and transforms, and nothing else: every letter and digit
is drawn here as a stroked path (the glyph table below), soft light is a radial gradient,
and gradients use user-space coordinates. Sizes are the sprite's native size in canvas
points (the canvas is 720 x 1280); a card is 100 x 140.

Standard library only. Run from anywhere:  python3 tools/art/make_art.py
It rewrites every file it owns and leaves the rest of assets/ alone.
"""

import math
import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

CARD_W, CARD_H = 100, 140
# A double-rank face is drawn on the board at this scale of its own size, so its native
# size is the card size divided by it and the face fills a card once scaled.
PLUS_SX, PLUS_SY = 1.2872341, 1.3239436

RED, RED_DARK, RED_LIGHT = "#d42a3c", "#a51b2c", "#ee5b68"
INK, INK_DARK, INK_LIGHT = "#1f2633", "#10141c", "#46526a"
GOLD, GOLD_DARK, GOLD_LIGHT = "#e8b33a", "#a8731c", "#ffe08a"
CREAM = "#fffdf8"

written = []


# ----------------------------------------------------------------------------- basics

def n(v):
    """A number as short text: two decimals at most, no trailing zeros."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, n(v) if isinstance(v, (int, float)) else v))
    return " ".join(out)


def el(tag, **kw):
    return "<%s %s/>" % (tag, attrs(**kw))


def group(body, **kw):
    a = attrs(**kw)
    return "<g%s>%s</g>" % (" " + a if a else "", "".join(body) if isinstance(body, list) else body)


def rect(x, y, w, h, rx=0, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx if rx else None, **kw)


def circle(cx, cy, r, **kw):
    return el("circle", cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **kw)


def path(d, **kw):
    return el("path", d=d, **kw)


def poly(points, **kw):
    return el("polygon", points=" ".join("%s,%s" % (n(x), n(y)) for x, y in points), **kw)


class Defs:
    """Gradients of one file, each written once, ids local to the file."""

    def __init__(self):
        self.items = []
        self.keys = {}

    def _add(self, key, text_fn):
        if key in self.keys:
            return self.keys[key]
        gid = "g%d" % len(self.items)
        self.keys[key] = gid
        self.items.append(text_fn(gid))
        return gid

    @staticmethod
    def _stops(stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else None
            out.append(el("stop", offset=off, stop_color=col, stop_opacity=op))
        return "".join(out)

    def linear(self, x1, y1, x2, y2, stops):
        key = ("l", x1, y1, x2, y2, tuple(map(tuple, stops)))
        return "url(#%s)" % self._add(key, lambda gid: '<linearGradient id="%s" gradientUnits="userSpaceOnUse" %s>%s</linearGradient>' % (
            gid, attrs(x1=x1, y1=y1, x2=x2, y2=y2), self._stops(stops)))

    def radial(self, cx, cy, r, stops):
        key = ("r", cx, cy, r, tuple(map(tuple, stops)))
        return "url(#%s)" % self._add(key, lambda gid: '<radialGradient id="%s" gradientUnits="userSpaceOnUse" %s>%s</radialGradient>' % (
            gid, attrs(cx=cx, cy=cy, r=r), self._stops(stops)))

    def radial_ellipse(self, cx, cy, rx, ry, stops):
        key = ("e", cx, cy, rx, ry, tuple(map(tuple, stops)))
        return "url(#%s)" % self._add(key, lambda gid: (
            '<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="1" '
            'gradientTransform="translate(%s %s) scale(%s %s)">%s</radialGradient>' % (
                gid, n(cx), n(cy), n(rx), n(ry), self._stops(stops))))

    def text(self):
        return "<defs>%s</defs>" % "".join(self.items) if self.items else ""


def save(name, w, h, body, defs=None):
    """Writes assets/<name>.svg with its native size in points and a matching viewBox."""
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">%s%s</svg>\n'
           % (n(w), n(h), n(w), n(h), defs.text() if defs else "", "".join(body) if isinstance(body, list) else body))
    write(name, svg)


def save_scaled(name, w, h, vw, vh, body, defs=None):
    """A sprite whose drawing is laid out in a vw x vh box but whose native size is w x h."""
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s" preserveAspectRatio="none">%s%s</svg>\n'
           % (n(w), n(h), n(vw), n(vh), defs.text() if defs else "", "".join(body) if isinstance(body, list) else body))
    write(name, svg)


def write(name, svg):
    p = os.path.join(ASSETS, name + ".svg")
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "w", encoding="utf-8", newline="\n") as f:
        f.write(svg)
    written.append(name)


# ----------------------------------------------------------------------------- glyphs
# Stroke glyphs on a cap height of 100, y down, from x = 0 to the advance width. Drawn
# as round-capped strokes, so the visible letter grows by half the stroke on every side.
# Commands: M/L (x, y), C (x1 y1 x2 y2 x y), Q (x1 y1 x y), Z, E (cx cy rx ry: an ellipse).

GLYPHS = {
    "A": (72, [("M", 0, 100), ("L", 36, 0), ("L", 72, 100), ("M", 14, 64), ("L", 58, 64)]),
    "J": (50, [("M", 50, 0), ("L", 50, 68), ("C", 50, 90, 40, 100, 25, 100), ("C", 10, 100, 1, 91, 0, 76)]),
    "Q": (78, [("E", 39, 50, 39, 50), ("M", 48, 72), ("L", 80, 104)]),
    "K": (64, [("M", 0, 0), ("L", 0, 100), ("M", 62, 0), ("L", 2, 64), ("M", 22, 43), ("L", 66, 100)]),
    "1": (34, [("M", 2, 20), ("L", 28, 0), ("L", 28, 100)]),
    "2": (62, [("M", 2, 22), ("C", 6, 7, 18, 0, 32, 0), ("C", 50, 0, 61, 12, 61, 28), ("C", 61, 46, 47, 57, 30, 72),
               ("L", 2, 100), ("L", 64, 100)]),
    "3": (60, [("M", 3, 14), ("C", 10, 5, 20, 0, 31, 0), ("C", 47, 0, 57, 10, 57, 25), ("C", 57, 40, 45, 48, 28, 48),
               ("C", 47, 48, 61, 58, 61, 74), ("C", 61, 91, 47, 100, 30, 100), ("C", 18, 100, 7, 95, 0, 85)]),
    "4": (66, [("M", 48, 100), ("L", 48, 0), ("L", 0, 70), ("L", 66, 70)]),
    "5": (60, [("M", 57, 0), ("L", 11, 0), ("L", 5, 45), ("C", 13, 39, 21, 37, 31, 37), ("C", 49, 37, 61, 50, 61, 68),
               ("C", 61, 88, 47, 100, 30, 100), ("C", 18, 100, 7, 95, 0, 86)]),
    "6": (62, [("M", 54, 6), ("C", 48, 2, 42, 0, 34, 0), ("C", 13, 0, 0, 21, 0, 56), ("C", 0, 84, 12, 100, 32, 100),
               ("C", 50, 100, 62, 87, 62, 68), ("C", 62, 49, 50, 38, 32, 38), ("C", 17, 38, 5, 47, 1, 60)]),
    "7": (60, [("M", 0, 0), ("L", 60, 0), ("L", 20, 100)]),
    "8": (62, [("M", 31, 47), ("C", 16, 47, 6, 38, 6, 24), ("C", 6, 10, 17, 0, 31, 0), ("C", 45, 0, 56, 10, 56, 24),
               ("C", 56, 38, 46, 47, 31, 47), ("C", 14, 47, 2, 58, 2, 74), ("C", 2, 90, 14, 100, 31, 100),
               ("C", 48, 100, 60, 90, 60, 74), ("C", 60, 58, 48, 47, 31, 47), ("Z",)]),
    "9": (62, [("M", 8, 94), ("C", 14, 98, 20, 100, 28, 100), ("C", 49, 100, 62, 79, 62, 44), ("C", 62, 16, 50, 0, 30, 0),
               ("C", 12, 0, 0, 13, 0, 32), ("C", 0, 51, 12, 62, 30, 62), ("C", 45, 62, 57, 53, 61, 40)]),
    "0": (60, [("E", 30, 50, 30, 50)]),
    "+": (60, [("M", 0, 52), ("L", 60, 52), ("M", 30, 22), ("L", 30, 82)]),
    "-": (44, [("M", 0, 52), ("L", 44, 52)]),
    "T": (64, [("M", 0, 0), ("L", 64, 0), ("M", 32, 0), ("L", 32, 100)]),
    "R": (62, [("M", 0, 100), ("L", 0, 0), ("L", 33, 0), ("C", 51, 0, 61, 12, 61, 28), ("C", 61, 44, 51, 56, 33, 56),
               ("L", 0, 56), ("M", 30, 56), ("L", 62, 100)]),
    "N": (64, [("M", 0, 100), ("L", 0, 0), ("L", 64, 100), ("L", 64, 0)]),
    "V": (70, [("M", 0, 0), ("L", 35, 100), ("L", 70, 0)]),
    "L": (52, [("M", 0, 0), ("L", 0, 100), ("L", 52, 100)]),
    "E": (52, [("M", 54, 0), ("L", 0, 0), ("L", 0, 100), ("L", 54, 100), ("M", 0, 50), ("L", 44, 50)]),
    "W": (100, [("M", 0, 0), ("L", 22, 100), ("L", 50, 26), ("L", 78, 100), ("L", 100, 0)]),
    "I": (0, [("M", 0, 0), ("L", 0, 100)]),
    "D": (64, [("M", 0, 0), ("L", 0, 100), ("L", 24, 100), ("C", 48, 100, 64, 80, 64, 50), ("C", 64, 20, 48, 0, 24, 0), ("Z",)]),
    "F": (52, [("M", 54, 0), ("L", 0, 0), ("L", 0, 100), ("M", 0, 50), ("L", 44, 50)]),
    "P": (60, [("M", 0, 100), ("L", 0, 0), ("L", 32, 0), ("C", 50, 0, 60, 13, 60, 30), ("C", 60, 47, 50, 60, 32, 60), ("L", 0, 60)]),
    "Y": (68, [("M", 0, 0), ("L", 34, 52), ("L", 68, 0), ("M", 34, 52), ("L", 34, 100)]),
    "O": (80, [("E", 40, 50, 40, 50)]),
    "S": (60, [("M", 57, 13), ("C", 50, 4, 40, 0, 30, 0), ("C", 14, 0, 3, 9, 3, 25), ("C", 3, 41, 16, 46, 30, 50),
               ("C", 46, 54, 60, 60, 60, 76), ("C", 60, 92, 46, 100, 30, 100), ("C", 18, 100, 6, 95, 0, 85)]),
    "G": (74, [("M", 68, 14), ("C", 60, 5, 50, 0, 39, 0), ("C", 17, 0, 0, 20, 0, 50), ("C", 0, 80, 17, 100, 39, 100),
               ("C", 58, 100, 72, 89, 74, 70), ("L", 74, 56), ("L", 44, 56)]),
    "U": (66, [("M", 0, 0), ("L", 0, 64), ("C", 0, 86, 13, 100, 33, 100), ("C", 53, 100, 66, 86, 66, 64), ("L", 66, 0)]),
    "!": (0, [("M", 0, 0), ("L", 0, 62), ("M", 0, 98), ("L", 0, 98.5)]),
    "C": (70, [("M", 68, 16), ("C", 60, 5, 50, 0, 39, 0), ("C", 17, 0, 0, 20, 0, 50), ("C", 0, 80, 17, 100, 39, 100),
               ("C", 50, 100, 60, 95, 68, 84)]),
    "H": (64, [("M", 0, 0), ("L", 0, 100), ("M", 64, 0), ("L", 64, 100), ("M", 0, 50), ("L", 64, 50)]),
    "B": (60, [("M", 0, 50), ("L", 30, 50), ("C", 46, 50, 56, 40, 56, 25), ("C", 56, 10, 46, 0, 30, 0), ("L", 0, 0),
               ("L", 0, 100), ("L", 32, 100), ("C", 50, 100, 62, 90, 62, 75), ("C", 62, 60, 50, 50, 32, 50)]),
    " ": (34, []),
}
RANK_TEXT = {1: "A", 11: "J", 12: "Q", 13: "K"}
KAPPA = 0.5523


def rank_text(r):
    return RANK_TEXT.get(r, str(r))


def text_width(s, cap, track, condense=1.0):
    k = cap / 100.0
    return sum(GLYPHS[c][0] * k * condense for c in s) + track * max(0, len(s) - 1)


def text_d(s, x, y, cap, track, condense=1.0, bend=0.0):
    """Path data of `s` with its first glyph's left edge at x and its cap top at y.
    A positive `bend` arches the line: the middle rises by that many points and each
    glyph leans with the curve."""
    k = cap / 100.0
    total = text_width(s, cap, track, condense)
    out = []
    cx = x
    for ch in s:
        adv, cmds = GLYPHS[ch]
        gw = adv * k * condense
        mid = cx + gw / 2 - x
        u = (mid / total) * 2 - 1 if total else 0
        dy = bend * (u * u - 1)
        ang = math.atan(bend * 2 * u * 2 / total) if total else 0
        ca, sa = math.cos(ang), math.sin(ang)
        ox, oy = cx + gw / 2, y + cap / 2 + dy

        def P(px, py):
            lx, ly = px * k * condense - gw / 2, py * k - cap / 2
            return ox + lx * ca - ly * sa, oy + lx * sa + ly * ca

        for c in cmds:
            op = c[0]
            if op in "ML":
                X, Y = P(c[1], c[2])
                out.append("%s%s %s" % (op, n(X), n(Y)))
            elif op == "C":
                pts = [P(c[1], c[2]), P(c[3], c[4]), P(c[5], c[6])]
                out.append("C" + " ".join("%s %s" % (n(a), n(b)) for a, b in pts))
            elif op == "Q":
                pts = [P(c[1], c[2]), P(c[3], c[4])]
                out.append("Q" + " ".join("%s %s" % (n(a), n(b)) for a, b in pts))
            elif op == "Z":
                out.append("Z")
            elif op == "E":
                ecx, ecy, rx, ry = c[1:]
                segs = [(ecx + rx, ecy), (ecx, ecy + ry), (ecx - rx, ecy), (ecx, ecy - ry)]
                X, Y = P(*segs[0])
                out.append("M%s %s" % (n(X), n(Y)))
                for i in range(4):
                    a0, a1 = segs[i], segs[(i + 1) % 4]
                    # control points of a quarter ellipse from a0 to a1
                    if i == 0:
                        c1, c2 = (ecx + rx, ecy + ry * KAPPA), (ecx + rx * KAPPA, ecy + ry)
                    elif i == 1:
                        c1, c2 = (ecx - rx * KAPPA, ecy + ry), (ecx - rx, ecy + ry * KAPPA)
                    elif i == 2:
                        c1, c2 = (ecx - rx, ecy - ry * KAPPA), (ecx - rx * KAPPA, ecy - ry)
                    else:
                        c1, c2 = (ecx + rx * KAPPA, ecy - ry), (ecx + rx, ecy - ry * KAPPA)
                    pts = [P(*c1), P(*c2), P(*a1)]
                    out.append("C" + " ".join("%s %s" % (n(a), n(b)) for a, b in pts))
                out.append("Z")
        cx += gw + track
    return "".join(out)


def stroke_d(d, colour, width, opacity=None):
    return path(d, fill="none", stroke=colour, stroke_width=width, stroke_linecap="round",
                stroke_linejoin="round", stroke_opacity=opacity)


def fit_cap(s, cap, track, width):
    """The largest cap height up to `cap` at which `s` fits in `width`."""
    while cap > 4 and text_width(s, cap, track) > width:
        cap -= 0.5
    return cap


def label(s, cx, top, cap, sw, layers, track=None, condense=1.0, bend=0.0):
    """Centred stroked text; `layers` is a list of (colour, extra width[, opacity, dy])."""
    track = sw * 1.15 if track is None else track
    w = text_width(s, cap, track, condense)
    out = []
    for layer in layers:
        col, extra = layer[0], layer[1]
        op = layer[2] if len(layer) > 2 else None
        dy = layer[3] if len(layer) > 3 else 0
        out.append(stroke_d(text_d(s, cx - w / 2, top + dy, cap, track, condense, bend), col, sw + extra, op))
    return "".join(out)


# ----------------------------------------------------------------------------- suit pips
# Each pip fits a 100 x 100 box centred on (0, 0), y down.

PIP = {
    "heart": "M0 47C-7 37-48 11-48-19C-48-37-36-47-24-47C-12-47-4-40 0-30C4-40 12-47 24-47C36-47 48-37 48-19C48 11 7 37 0 47Z",
    "diamond": "M0-50Q13-19 38 0Q13 19 0 50Q-13 19-38 0Q-13-19 0-50Z",
    "spade": ("M0-50C9-34 48-15 48 11C48 28 36 37 24 37C15 37 8 33 4 27C5 37 9 44 17 50L-17 50C-9 44-5 37-4 27"
              "C-8 33-15 37-24 37C-36 37-48 28-48 11C-48-15-9-34 0-50Z"),
    "club": ("M0-49A21 21 0 0 1 16-14A21 21 0 1 1 4 23C5 35 9 43 17 50L-17 50C-9 43-5 35-4 23A21 21 0 1 1-16-14"
             "A21 21 0 0 1 0-49Z"),
}
SUITS = {  # file prefix: (pip, colour family)
    "fang_": ("diamond", "red"),
    "mei_": ("club", "black"),
    "ai_": ("heart", "red"),
    "hei_": ("spade", "black"),
}


def family_colours(fam):
    return (RED, RED_DARK, RED_LIGHT) if fam == "red" else (INK, INK_DARK, INK_LIGHT)


def pip(kind, cx, cy, size, fill, rot=0, **kw):
    t = "translate(%s %s)" % (n(cx), n(cy))
    if rot:
        t += " rotate(%s)" % n(rot)
    t += " scale(%s)" % n(size / 100.0)
    return path(PIP[kind], transform=t, fill=fill, **kw)


def pip_fill(defs, fam):
    base, dark, light = family_colours(fam)
    return defs.linear(0, -50, 0, 50, [(0, light), (0.45, base), (1, dark)])


def star_points(cx, cy, r_out, r_in, count=5, rot=-90):
    pts = []
    for i in range(count * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / count)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_star_d(cx, cy, r_out, r_in, count=5, rot=-90, round_=0.18):
    """A star whose points and notches are softened with quadratic corners."""
    pts = star_points(cx, cy, r_out, r_in, count, rot)
    m = len(pts)
    d = []
    for i in range(m):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % m]
        a = (p1[0] + (p0[0] - p1[0]) * round_, p1[1] + (p0[1] - p1[1]) * round_)
        b = (p1[0] + (p2[0] - p1[0]) * round_, p1[1] + (p2[1] - p1[1]) * round_)
        d.append(("M" if i == 0 else "L") + "%s %s" % (n(a[0]), n(a[1])))
        d.append("Q%s %s %s %s" % (n(p1[0]), n(p1[1]), n(b[0]), n(b[1])))
    return "".join(d) + "Z"


# ----------------------------------------------------------------------------- card parts

def card_body(defs, top="#ffffff", bottom="#f2ede3", border="#aaa294", inner="#e7e0d3", w=CARD_W, h=CARD_H):
    g = defs.linear(0, 0, 0, h, [(0, top), (1, bottom)])
    out = [rect(0.75, 0.75, w - 1.5, h - 1.5, 9, fill=g, stroke=border, stroke_width=1.5)]
    if inner:
        out.append(rect(3.6, 3.6, w - 7.2, h - 7.2, 6.6, fill="none", stroke=inner, stroke_width=1))
    return out


def index_rank(r, colour, cx=20.5, top=10.5, cap=29, sw=6.6, outline=None):
    s = rank_text(r)
    condense, track = 1.0, 0
    if len(s) > 1:  # "10": narrower glyphs with room between them, one step right
        condense, track, cx, sw = 0.7, 7.4, cx + 1, sw * 0.94
    layers = [(outline, 3.2)] if outline else []
    layers.append((colour, 0))
    return label(s, cx, top, cap, sw, layers, track=track, condense=condense)


def index_block(defs, r, kind, fam):
    base = family_colours(fam)[0]
    return [index_rank(r, base), pip(kind, 20.5, 57.5, 22, pip_fill(defs, fam))]


def gloss(defs, kind, cx, cy, size):
    """A soft highlight on the upper left of a big pip."""
    hx, hy = cx - size * 0.2, cy - size * 0.2
    g = defs.radial(hx, hy, size * 0.16, [(0, "#ffffff", 0.42), (1, "#ffffff", 0)])
    return ellipse(hx, hy, size * 0.15, size * 0.1, fill=g, transform="rotate(-35 %s %s)" % (n(hx), n(hy)))


def number_face(prefix, r):
    d = Defs()
    save("card/%s%d" % (prefix, r), CARD_W, CARD_H, face_body(d, prefix, r), d)


def face_body(d, prefix, r):
    """The drawing of one suit face, for its own file or for a scene that shows cards."""
    kind, fam = SUITS[prefix]
    if r >= 11:
        return card_body(d) + index_block(d, r, kind, fam) + court_figure(d, r, kind, fam)
    body = card_body(d)
    body += index_block(d, r, kind, fam)
    base, dark, light = family_colours(fam)
    if r == 1:
        ring = d.radial(58, 94, 36, [(0, "#ffffff", 0), (0.8, GOLD_LIGHT, 0.0), (0.92, GOLD_LIGHT, 0.45), (1, GOLD_LIGHT, 0)])
        body.append(circle(58, 94, 36, fill=ring))
        body.append(circle(58, 94, 33, fill="none", stroke=GOLD, stroke_width=1.6, stroke_opacity=0.8))
        body.append(circle(58, 94, 29.5, fill="none", stroke=GOLD, stroke_width=0.8, stroke_opacity=0.6))
        body.append(pip(kind, 58, 94, 44, pip_fill(d, fam)))
        body.append(gloss(d, kind, 58, 94, 44))
    else:
        body.append(pip(kind, 60, 97, 52, pip_fill(d, fam)))
        body.append(gloss(d, kind, 60, 97, 52))
    return body


def court_figure(d, r, kind, fam, px=39, py=9, pw=53.5, ph=122.5):
    """A stylised half-length portrait in a framed panel: king, queen or jack."""
    base, dark, light = family_colours(fam)
    if fam == "red":
        tint = d.linear(0, py, 0, py + ph, [(0, "#fff1ea"), (1, "#f6cfc2")])
        robe = d.linear(0, 86, 0, 131, [(0, "#e04654"), (1, "#9c1a2a")])
    else:
        tint = d.linear(0, py, 0, py + ph, [(0, "#eef3f9"), (1, "#c7d3e2")])
        robe = d.linear(0, 86, 0, 131, [(0, "#3d5275"), (1, "#18233a")])
    gold = d.linear(0, 20, 0, 60, [(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)])
    cx = px + pw / 2
    right, bottom = px + pw, py + ph
    out = [rect(px, py, pw, ph, 6, fill=tint, stroke=GOLD_DARK, stroke_width=1.1, stroke_opacity=0.9)]
    # soft halo behind the head
    halo = d.radial(cx, 62, 30, [(0, "#ffffff", 0.85), (1, "#ffffff", 0)])
    out.append(circle(cx, 62, 30, fill=halo))
    head_y = 66
    hair = {11: "#7a4a22", 12: "#c98a2c", 13: "#8a8f99"}[r]
    if r == 12:  # long hair falling to the shoulders, behind the head
        out.append(path("M%s 60C%s 44 %s 44 %s 60L%s 98L%s 98Z" % (
            n(cx - 15), n(cx - 15), n(cx + 15), n(cx + 15), n(cx + 18), n(cx - 18)), fill=hair))
    # robe with rounded foot matching the panel corners
    out.append(path("M%s %sL%s 104C%s 93 %s 87 %s 87C%s 87 %s 93 %s 104L%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ" % (
        n(px + 1.5), n(bottom - 6), n(px + 1.5), n(px + 1.5), n(cx - 12), n(cx), n(cx + 12), n(right - 1.5),
        n(right - 1.5), n(right - 1.5), n(bottom - 6), n(right - 1.5), n(bottom - 0.8), n(right - 7), n(bottom - 0.8),
        n(px + 7), n(bottom - 0.8), n(px + 1.5), n(bottom - 0.8), n(px + 1.5), n(bottom - 6)), fill=robe))
    # collar and front trim in gold
    out.append(path("M%s 88L%s 101L%s 88" % (n(cx - 10), n(cx), n(cx + 10)), fill="none", stroke=gold, stroke_width=2.6,
                    stroke_linejoin="round", stroke_linecap="round"))
    out.append(path("M%s 101L%s %s" % (n(cx), n(cx), n(bottom - 1)), stroke=gold, stroke_width=3.2))
    out.append(pip(kind, cx, 116, 15, "#ffffff", stroke=GOLD_DARK, stroke_width=4))
    # neck and head
    skin = d.linear(0, 52, 0, 80, [(0, "#f9dcc0"), (1, "#eab48d")])
    out.append(rect(cx - 4.5, 74, 9, 12, 3, fill="#e8b08a"))
    out.append(ellipse(cx, head_y, 12, 13.5, fill=skin, stroke="#c98c64", stroke_width=0.7))
    # face
    out.append(ellipse(cx - 4.6, head_y - 0.5, 1.5, 1.9, fill="#3a2a20"))
    out.append(ellipse(cx + 4.6, head_y - 0.5, 1.5, 1.9, fill="#3a2a20"))
    out.append(circle(cx - 7.5, head_y + 4.5, 2.6, fill="#ee8f86", fill_opacity=0.45))
    out.append(circle(cx + 7.5, head_y + 4.5, 2.6, fill="#ee8f86", fill_opacity=0.45))
    if r == 13:
        # beard and moustache
        out.append(path("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
            n(cx - 12), n(head_y + 1), n(cx - 12), n(head_y + 14), n(cx - 6), n(head_y + 21), n(cx), n(head_y + 22),
            n(cx + 6), n(head_y + 21), n(cx + 12), n(head_y + 14), n(cx + 12), n(head_y + 1),
            n(cx + 6), n(head_y + 9), n(cx - 6), n(head_y + 9), n(cx - 12), n(head_y + 1)), fill="#e9ecef", stroke="#b7bcc4",
            stroke_width=0.7))
        out.append(path("M%s %sQ%s %s %s %sQ%s %s %s %s" % (
            n(cx - 7), n(head_y + 7.5), n(cx - 3), n(head_y + 4.5), n(cx), n(head_y + 6.5), n(cx + 3), n(head_y + 4.5),
            n(cx + 7), n(head_y + 7.5)), fill="none", stroke="#aab0b9", stroke_width=2.2, stroke_linecap="round"))
        # crown
        out.append(path("M%s 55L%s 39L%s 47L%s 35L%s 47L%s 39L%s 55Z" % (
            n(cx - 12.5), n(cx - 13), n(cx - 6.5), n(cx), n(cx + 6.5), n(cx + 13), n(cx + 12.5)), fill=gold,
            stroke=GOLD_DARK, stroke_width=0.9, stroke_linejoin="round"))
        out.append(rect(cx - 13, 51.5, 26, 5, 1.5, fill=gold, stroke=GOLD_DARK, stroke_width=0.8))
        out.append(circle(cx, 54, 1.8, fill=RED))
        out.append(circle(cx - 7.5, 54, 1.3, fill="#2f7de1"))
        out.append(circle(cx + 7.5, 54, 1.3, fill="#2f7de1"))
        for x in (-13, 0, 13):
            out.append(circle(cx + x, 35 if x == 0 else 39, 1.7, fill=GOLD_LIGHT, stroke=GOLD_DARK, stroke_width=0.6))
    elif r == 12:
        out.append(path("M%s %sQ%s %s %s %s" % (n(cx - 3), n(head_y + 7), n(cx), n(head_y + 9.5), n(cx + 3), n(head_y + 7)),
                        fill="none", stroke="#c0394a", stroke_width=1.6, stroke_linecap="round"))
        # fringe
        out.append(path("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
            n(cx - 12.5), n(head_y - 2), n(cx - 12), n(head_y - 14), n(cx - 4), n(head_y - 15), n(cx), n(head_y - 14),
            n(cx + 6), n(head_y - 15), n(cx + 13), n(head_y - 12), n(cx + 12.5), n(head_y - 2),
            n(cx + 6), n(head_y - 9), n(cx - 4), n(head_y - 10), n(cx - 12.5), n(head_y - 2)), fill=hair))
        # tiara
        out.append(path("M%s 53Q%s 46 %s 42Q%s 46 %s 53Z" % (n(cx - 11), n(cx - 6), n(cx), n(cx + 6), n(cx + 11)), fill=gold,
                        stroke=GOLD_DARK, stroke_width=0.8, stroke_linejoin="round"))
        out.append(circle(cx, 48, 2, fill=RED if fam == "black" else "#2f7de1"))
        for x in (-7, 7):
            out.append(circle(cx + x, 50, 1.3, fill=GOLD_LIGHT, stroke=GOLD_DARK, stroke_width=0.5))
    else:
        out.append(path("M%s %sQ%s %s %s %s" % (n(cx - 3.5), n(head_y + 6.5), n(cx), n(head_y + 9.5), n(cx + 3.5), n(head_y + 6.5)),
                        fill="none", stroke="#8a4a38", stroke_width=1.5, stroke_linecap="round"))
        # short hair under a cap with a feather
        out.append(path("M%s %sC%s %s %s %s %s %s" % (n(cx - 12), n(head_y - 1), n(cx - 12), n(head_y - 8), n(cx + 12),
                        n(head_y - 8), n(cx + 12), n(head_y - 1)), fill=hair))
        cap_fill = d.linear(0, 44, 0, 60, [(0, light), (1, dark)])
        out.append(path("M%s 59C%s 46 %s 43 %s 44C%s 45 %s 50 %s 59Z" % (
            n(cx - 15), n(cx - 13), n(cx - 2), n(cx + 4), n(cx + 12), n(cx + 16), n(cx + 15)), fill=cap_fill,
            stroke=GOLD_DARK, stroke_width=0.8))
        out.append(rect(cx - 15, 56.5, 30, 4, 2, fill=gold, stroke=GOLD_DARK, stroke_width=0.6))
        out.append(path("M%s 50C%s 40 %s 30 %s 27C%s 33 %s 42 %s 52Z" % (
            n(cx + 8), n(cx + 11), n(cx + 16), n(cx + 23), n(cx + 21), n(cx + 18), n(cx + 11)), fill="#f7f2e4",
            stroke="#c8bfa8", stroke_width=0.7))
    return out


def faces():
    for prefix in SUITS:
        for r in range(1, 14):
            number_face(prefix, r)


# ----------------------------------------------------------------------------- colour, wild and tool cards

PAIRS = {"red": ("heart", "diamond"), "black": ("spade", "club")}


def colour_face(fam, r):
    """A colour card: plays as any suit of one colour, so it shows both suits of it."""
    d = Defs()
    base, dark, light = family_colours(fam)
    if fam == "red":
        body = card_body(d, "#fff3f2", "#f7cfd2", "#c9727d", "#f2c0c5")
        band = "#f3b3ba"
    else:
        body = card_body(d, "#f3f6fa", "#ccd5e2", "#7f8ca3", "#c3cddb")
        band = "#b5c1d3"
    a, b = PAIRS[fam]
    # a soft diagonal band behind the art marks the card as a colour card
    body.append(path("M2.2 106L97.8 48L97.8 88L2.2 128Z", fill=band, fill_opacity=0.45))
    body.append(index_rank(r, base))
    body.append(pip(a, 13.5, 57.5, 15, pip_fill(d, fam), stroke="#ffffff", stroke_width=6))
    body.append(pip(b, 27.5, 57.5, 15, pip_fill(d, fam), stroke="#ffffff", stroke_width=6))
    body.append(pip(a, 52, 88, 40, pip_fill(d, fam), stroke="#ffffff", stroke_width=7))
    body.append(pip(b, 71, 107, 40, pip_fill(d, fam), stroke="#ffffff", stroke_width=7))
    body.append(gloss(d, a, 52, 88, 40))
    body.append(gloss(d, b, 71, 107, 40))
    save("card/%s_%d" % (fam, r), CARD_W, CARD_H, body, d)


def special_body(d, top, bottom, border, frame=GOLD):
    g = d.linear(0, 0, 0, CARD_H, [(0, top), (1, bottom)])
    return [rect(0.75, 0.75, CARD_W - 1.5, CARD_H - 1.5, 9, fill=g, stroke=border, stroke_width=1.5),
            rect(4, 4, CARD_W - 8, CARD_H - 8, 6.5, fill="none", stroke=frame, stroke_width=1.4, stroke_opacity=0.9)]


def rays(cx, cy, r, count, colour, opacity, rot=0):
    out = []
    for i in range(count):
        a0 = math.radians(rot + i * 360.0 / count)
        a1 = math.radians(rot + (i + 0.5) * 360.0 / count)
        out.append((cx, cy, cx + r * math.cos(a0), cy + r * math.sin(a0), cx + r * math.cos(a1), cy + r * math.sin(a1)))
    d = "".join("M%s %sL%s %sL%s %sZ" % tuple(n(v) for v in t) for t in out)
    return path(d, fill=colour, fill_opacity=opacity)


def clipped_rays(cx, cy, count, colour, opacity, x0, y0, x1, y1, rot=0):
    """Rays from (cx, cy) cut to a rectangle, so no clip path is needed."""
    def to_edge(a):
        dx, dy = math.cos(a), math.sin(a)
        ts = []
        if dx > 1e-9: ts.append((x1 - cx) / dx)
        if dx < -1e-9: ts.append((x0 - cx) / dx)
        if dy > 1e-9: ts.append((y1 - cy) / dy)
        if dy < -1e-9: ts.append((y0 - cy) / dy)
        t = min(ts)
        return cx + dx * t, cy + dy * t

    parts = []
    for i in range(count):
        a0 = math.radians(rot + i * 360.0 / count)
        a1 = math.radians(rot + (i + 0.5) * 360.0 / count)
        p0, p1 = to_edge(a0), to_edge(a1)
        pts = [(cx, cy), p0]
        # walk the rectangle's corners between the two edge points
        for corner in ((x1, y1), (x0, y1), (x0, y0), (x1, y0)):
            ca = math.atan2(corner[1] - cy, corner[0] - cx)
            lo, hi = a0 % (2 * math.pi), a1 % (2 * math.pi)
            cc = ca % (2 * math.pi)
            inside = lo < cc < hi if lo < hi else (cc > lo or cc < hi)
            if inside:
                pts.append(corner)
        if len(pts) > 3:  # order the corner by angle
            pts = pts[:2] + sorted(pts[2:], key=lambda q: (math.atan2(q[1] - cy, q[0] - cx) - a0) % (2 * math.pi))
        pts.append(p1)
        parts.append("M" + "L".join("%s %s" % (n(x), n(y)) for x, y in pts) + "Z")
    return path("".join(parts), fill=colour, fill_opacity=opacity)


def coin_art(d, cx, cy, r, star=True):
    face = d.radial(cx - r * 0.3, cy - r * 0.35, r * 1.3, [(0, "#fff3b0"), (0.45, "#f7c844"), (1, "#d08a1a")])
    rim = d.linear(0, cy - r, 0, cy + r, [(0, "#ffe27a"), (1, "#b46a12")])
    out = [circle(cx, cy + r * 0.08, r, fill="#8a4d0c", fill_opacity=0.5),
           circle(cx, cy, r, fill=rim, stroke="#8a5210", stroke_width=max(0.8, r * 0.06)),
           circle(cx, cy, r * 0.8, fill=face, stroke="#b87414", stroke_width=max(0.6, r * 0.05))]
    if star:
        out.append(path(rounded_star_d(cx, cy + r * 0.03, r * 0.5, r * 0.22), fill="#fff6c8", stroke="#c17f18",
                        stroke_width=max(0.5, r * 0.05), stroke_linejoin="round"))
    out.append(ellipse(cx - r * 0.38, cy - r * 0.42, r * 0.22, r * 0.12, fill="#ffffff", fill_opacity=0.7,
                       transform="rotate(-40 %s %s)" % (n(cx - r * 0.38), n(cy - r * 0.42))))
    return out


def star_badge(d, cx, cy, r, fill_top=GOLD_LIGHT, fill_bottom=GOLD_DARK, outline="#7a4a0e"):
    g = d.linear(0, cy - r, 0, cy + r, [(0, fill_top), (0.55, GOLD), (1, fill_bottom)])
    return [path(rounded_star_d(cx, cy, r, r * 0.48), fill=g, stroke=outline, stroke_width=max(0.8, r * 0.09),
                 stroke_linejoin="round"),
            path(rounded_star_d(cx - r * 0.06, cy - r * 0.1, r * 0.42, r * 0.2), fill="#ffffff", fill_opacity=0.35)]


def rainbow_ring(cx, cy, r, w):
    cols = ["#ff5a5f", "#ffc53d", "#4cd37b", "#3fa7ff", "#a46bff"]
    out = []
    for i, c in enumerate(cols):
        a0 = math.radians(-90 + i * 72 + 2)
        a1 = math.radians(-90 + (i + 1) * 72 - 2)
        x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
        x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
        out.append(path("M%s %sA%s %s 0 0 1 %s %s" % (n(x0), n(y0), n(r), n(r), n(x1), n(y1)), fill="none", stroke=c,
                        stroke_width=w, stroke_linecap="round"))
    return out


def wild_label(cx, top, cap=13, fill="#ffffff", outline="#2a1c5a"):
    return label("WILD", cx, top, cap, 3.4, [(outline, 3.6), (fill, 0)], track=4.2)


def wild_card():
    d = Defs()
    body = special_body(d, "#4a36a0", "#1c1347", "#120c33")
    glow = d.radial(50, 70, 44, [(0, "#b9a4ff", 0.6), (1, "#b9a4ff", 0)])
    body.append(circle(50, 70, 44, fill=glow))
    body.append(rays(50, 70, 46, 16, "#ffffff", 0.07, rot=4))
    body += rainbow_ring(50, 70, 29, 6.5)
    body += star_badge(d, 50, 71, 22)
    body += star_badge(d, 19, 20, 11)
    body.append(wild_label(50, 112))
    save("card/wild", CARD_W, CARD_H, body, d)


def colour_wild(fam, name):
    d = Defs()
    if fam == "red":
        body = special_body(d, "#f2575a", "#a0172a", "#6e0e1c")
        outline = "#6e0e1c"
    else:
        body = special_body(d, "#4f5b78", "#161b27", "#0b0e15")
        outline = "#0b0e15"
    a, b = PAIRS[fam]
    glow = d.radial(50, 70, 44, [(0, "#ffffff", 0.35), (1, "#ffffff", 0)])
    body.append(circle(50, 70, 44, fill=glow))
    body.append(rays(50, 70, 46, 16, "#ffffff", 0.08, rot=4))
    body.append(circle(50, 72, 28, fill="#ffffff", stroke=GOLD, stroke_width=3))
    body.append(pip(a, 39.5, 77, 22, pip_fill(d, fam)))
    body.append(pip(b, 60.5, 77, 22, pip_fill(d, fam)))
    body += star_badge(d, 50, 56, 10)
    body += star_badge(d, 19, 19, 10)
    body.append(pip(a, 13.5, 40, 12, "#ffffff"))
    body.append(pip(b, 25.5, 40, 12, "#ffffff"))
    body.append(wild_label(50, 112, outline=outline))
    save("card/" + name, CARD_W, CARD_H, body, d)


def mini_back(d, cx, cy, w, h, rot):
    g = d.linear(0, cy - h / 2, 0, cy + h / 2, [(0, "#3f7fd0"), (1, "#1c4a8c")])
    t = "rotate(%s %s %s)" % (n(rot), n(cx), n(cy))
    return group([rect(cx - w / 2, cy - h / 2, w, h, 4, fill=g, stroke="#ffffff", stroke_width=1.6),
                  rect(cx - w / 2 + 3.5, cy - h / 2 + 3.5, w - 7, h - 7, 2.5, fill="none", stroke="#9cc3f2", stroke_width=0.8),
                  pip("diamond", cx, cy, min(w, h) * 0.35, "#9cc3f2")], transform=t)


def add2_card():
    d = Defs()
    body = special_body(d, "#38c9ae", "#0f7a69", "#08493f", frame="#c8fff2")
    glow = d.radial(50, 66, 44, [(0, "#e9fff8", 0.55), (1, "#e9fff8", 0)])
    body.append(circle(50, 66, 44, fill=glow))
    body.append(mini_back(d, 41, 62, 30, 42, -14))
    body.append(mini_back(d, 59, 60, 30, 42, 12))
    body.append(label("+2", 50, 84, 30, 7, [("#064036", 6), ("#ffffff", 0)], track=9))
    body.append(label("+2", 21, 11, 17, 4.6, [("#064036", 3), ("#ffffff", 0)], track=5.5))
    save("card/add2", CARD_W, CARD_H, body, d)


def coin_card():
    d = Defs()
    body = special_body(d, "#ffc95a", "#d9761c", "#8a4306", frame="#fff1c4")
    body.append(clipped_rays(50, 74, 18, "#ffffff", 0.14, 4, 4, 96, 136, rot=3))
    glow = d.radial(50, 74, 40, [(0, "#fff8d8", 0.9), (1, "#fff8d8", 0)])
    body.append(circle(50, 74, 40, fill=glow))
    body += coin_art(d, 50, 74, 27)
    body += coin_art(d, 19, 20, 10.5, star=False)
    for x, y, s in ((24, 104, 5), (79, 46, 6), (78, 112, 4)):
        body.append(sparkle_shape(x, y, s, "#ffffff", 0.9))
    save("card/gongneng_coincard", CARD_W, CARD_H, body, d)


def sparkle_shape(cx, cy, r, colour, opacity=1.0):
    w = r * 0.28
    dd = "M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
        n(cx), n(cy - r), n(cx + w), n(cy - w), n(cx + r), n(cy), n(cx + w), n(cy + w), n(cx), n(cy + r),
        n(cx - w), n(cy + w), n(cx - r), n(cy), n(cx - w), n(cy - w), n(cx), n(cy - r))
    return path(dd, fill=colour, fill_opacity=opacity)


def hammer_art(d, cx, cy, size, rot):
    """A mallet: wooden handle and a steel head with gold bands; size is its length."""
    k = size / 100.0
    handle = d.linear(-6, 0, 6, 0, [(0, "#c98a4a"), (0.5, "#e8b277"), (1, "#8c5526")])
    head = d.linear(0, -22, 0, 22, [(0, "#e9eef5"), (0.45, "#a9b4c4"), (1, "#5f6b7d")])
    band = d.linear(0, -24, 0, 24, [(0, GOLD_LIGHT), (1, GOLD_DARK)])
    parts = [rect(-6, -20, 12, 72, 5, fill=handle, stroke="#5a3414", stroke_width=2),
             rect(-7.5, 40, 15, 12, 4, fill="#5a3414"),
             rect(-42, -42, 84, 40, 9, fill=head, stroke="#3a4352", stroke_width=2.4),
             rect(-30, -44, 9, 44, 3, fill=band, stroke="#7a4a0e", stroke_width=1.4),
             rect(21, -44, 9, 44, 3, fill=band, stroke="#7a4a0e", stroke_width=1.4),
             rect(-38, -38, 76, 8, 4, fill="#ffffff", fill_opacity=0.45)]
    return group(parts, transform="translate(%s %s) rotate(%s) scale(%s)" % (n(cx), n(cy), n(rot), n(k)))


def ice_chip(cx, cy, r, rot, opacity=0.9):
    pts = [(0, -1), (0.8, -0.3), (0.55, 0.8), (-0.45, 0.9), (-0.9, -0.1)]
    a = math.radians(rot)
    q = [(cx + r * (x * math.cos(a) - y * math.sin(a)), cy + r * (x * math.sin(a) + y * math.cos(a))) for x, y in pts]
    return poly(q, fill="#e8f8ff", fill_opacity=opacity, stroke="#7cc4ea", stroke_width=0.9, stroke_linejoin="round")


def snowflake(cx, cy, r, colour, width, opacity=None):
    dd = []
    for i in range(6):
        a = math.radians(i * 60 - 90)
        x1, y1 = cx + r * math.cos(a), cy + r * math.sin(a)
        dd.append("M%s %sL%s %s" % (n(cx), n(cy), n(x1), n(y1)))
        for s in (-1, 1):
            bx, by = cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a)
            b = a + s * math.radians(45)
            dd.append("M%s %sL%s %s" % (n(bx), n(by), n(bx + r * 0.3 * math.cos(b)), n(by + r * 0.3 * math.sin(b))))
    return stroke_d("".join(dd), colour, width, opacity)


def hammer_card():
    d = Defs()
    body = special_body(d, "#a9e4ff", "#3d8fd6", "#1d4f86", frame="#ffffff")
    glow = d.radial(50, 70, 44, [(0, "#ffffff", 0.6), (1, "#ffffff", 0)])
    body.append(circle(50, 70, 44, fill=glow))
    body.append(snowflake(76, 24, 10, "#ffffff", 2, 0.7))
    body.append(snowflake(24, 116, 8, "#ffffff", 1.8, 0.55))
    body.append(hammer_art(d, 50, 74, 58, -32))
    for x, y, r, a in ((72, 104, 6, 10), (80, 92, 4, 50), (64, 114, 3.5, 80)):
        body.append(ice_chip(x, y, r, a))
    body.append(hammer_art(d, 19, 21, 22, -32))
    save("card/gongneng_hammer", CARD_W, CARD_H, body, d)


PLUS_RANKS = {1: (1, 13, "black"), 2: (12, 13, "black"), 3: (11, 12, "black"),
              4: (1, 13, "red"), 5: (12, 13, "red"), 6: (11, 12, "red")}


def plus_face(k):
    """A double-rank card: laid out on the 100 x 140 card box, stored at the size that the
    board's stretch turns back into a card."""
    r1, r2, fam = PLUS_RANKS[k]
    base, dark, light = family_colours(fam)
    d = Defs()
    body = card_body(d, "#fffaf0", "#f3e6c8", "#a88a4a", None)
    body.append(rect(3.6, 3.6, 92.8, 132.8, 6.6, fill="none", stroke=GOLD, stroke_width=1.6))
    # index: both ranks, one above the other, joined by a small plus
    body.append(index_rank(r1, base, cap=24, sw=5.8, top=9.5))
    body.append(label("+", 20.5, 37.2, 9, 2.6, [(GOLD_DARK, 0)]))
    body.append(index_rank(r2, base, cap=24, sw=5.8, top=49))
    # two fanned little cards, each with its rank in its own top corner, carry the pair
    for (cx, cy, rot, r) in ((55, 90, -10, r1), (74, 103, 9, r2)):
        g = d.linear(0, cy - 26, 0, cy + 26, [(0, "#ffffff"), (1, "#efe9dc")])
        inner = [rect(cx - 17, cy - 24, 34, 48, 5, fill=g, stroke=base, stroke_width=2),
                 index_rank(r, base, cx=cx - 6.5, top=cy - 18.5, cap=16, sw=4.6),
                 pip("diamond" if fam == "red" else "spade", cx + 4, cy + 10, 14, pip_fill(d, fam))]
        body.append(group(inner, transform="rotate(%s %s %s)" % (n(rot), n(cx), n(cy))))
    save_scaled("card/plus_%d" % k, CARD_W / PLUS_SX, CARD_H / PLUS_SY, CARD_W, CARD_H, body, d)


def lattice(x0, y0, x1, y1, step, colour, width, opacity):
    """Two families of diagonal lines, cut to a rectangle."""
    segs = []
    span = (x1 - x0) + (y1 - y0)
    for sgn in (1, -1):
        c = -span
        while c <= span * 2:
            # line: y = sgn * x + c  (in rect-local coordinates)
            pts = []
            for x in (0, x1 - x0):
                y = sgn * x + c
                if 0 <= y <= y1 - y0:
                    pts.append((x, y))
            for y in (0, y1 - y0):
                x = (y - c) * sgn
                if 0 <= x <= x1 - x0:
                    pts.append((x, y))
            pts = sorted(set((round(px, 3), round(py, 3)) for px, py in pts))
            if len(pts) >= 2:
                (ax, ay), (bx, by) = pts[0], pts[-1]
                if abs(ax - bx) + abs(ay - by) > 0.5:
                    segs.append("M%s %sL%s %s" % (n(ax + x0), n(ay + y0), n(bx + x0), n(by + y0)))
            c += step
    return path("".join(segs), fill="none", stroke=colour, stroke_width=width, stroke_opacity=opacity)


def card_back():
    d = Defs()
    save("card/pai_bg", CARD_W, CARD_H, back_body(d), d)


def back_body(d):
    g = d.linear(0, 0, 0, CARD_H, [(0, "#2f6fc0"), (1, "#143b73")])
    body = [rect(0.75, 0.75, CARD_W - 1.5, CARD_H - 1.5, 9, fill=g, stroke="#0b2750", stroke_width=1.5),
            rect(5.5, 5.5, 89, 129, 5.5, fill="none", stroke="#ffffff", stroke_width=1.6, stroke_opacity=0.9),
            lattice(9.5, 9.5, 90.5, 130.5, 11, "#8fbaf0", 1, 0.35)]
    glow = d.radial(50, 70, 34, [(0, "#9fd0ff", 0.5), (1, "#9fd0ff", 0)])
    body.append(circle(50, 70, 34, fill=glow))
    medal = d.linear(0, 48, 0, 92, [(0, "#24579f"), (1, "#0f2f5e")])
    body.append(circle(50, 70, 21, fill=medal, stroke=GOLD, stroke_width=2.6))
    body.append(circle(50, 70, 17, fill="none", stroke=GOLD_LIGHT, stroke_width=0.8, stroke_opacity=0.8))
    body.append(path(rounded_star_d(50, 70, 14, 4.2, count=4, rot=-90, round_=0.1), fill=GOLD_LIGHT))
    body.append(path(rounded_star_d(50, 70, 8, 2.6, count=4, rot=-45, round_=0.1), fill=GOLD, fill_opacity=0.9))
    for x, y in ((14, 14), (86, 14), (14, 126), (86, 126)):
        body.append(path(rounded_star_d(x, y, 4.5, 1.4, count=4, rot=-90, round_=0.1), fill=GOLD_LIGHT, fill_opacity=0.9))
    body.append(path("M9 40Q50 24 91 40", fill="none", stroke="#ffffff", stroke_width=0.8, stroke_opacity=0.25))
    return body


def card_shadow():
    pad = 6
    w, h = CARD_W + 2 * pad, CARD_H + 2 * pad
    body = []
    for i in range(6):
        body.append(rect(i, i, w - 2 * i, h - 2 * i, 9 + pad - i, fill="#000000", fill_opacity=0.055))
    save("card/shadow", w, h, body)


def chain_overlay(broken=False):
    """Two chains crossed over the card with a padlock; larger than the card so the chains
    run past its corners. The broken look has the chains snapped at the crossing, their
    loose ends sagging, and the padlock sprung open."""
    w, h = 124, 164
    d = Defs()
    steel = d.linear(0, 0, 0, h, [(0, "#f1f4f8"), (0.5, "#aeb8c6"), (1, "#6d7888")])
    body = []
    # card corner at (12, 12); the chains cross low on the card so its top-left index stays clear
    ends = (((2, 74), (122, 142)), ((2, 142), (122, 74)))
    cx, cy = 62, 108
    for (ax, ay), (bx, by) in ends:
        length = math.hypot(bx - ax, by - ay)
        ang = math.degrees(math.atan2(by - ay, bx - ax))
        count = int(length // 11)
        dark, light = [], []
        for i in range(count + 1):
            t = i / count
            x, y = ax + (bx - ax) * t, ay + (by - ay) * t
            a = ang
            if broken:
                off = abs(t - 0.5)
                if off < 0.12:
                    continue  # the snapped links near the lock are gone
                # each half droops away from the break
                droop = max(0.0, 0.5 - off) * 2
                y += 14 * droop * droop
                x += (-1 if t < 0.5 else 1) * 6 * droop
                a = ang + (-1 if t < 0.5 else 1) * 25 * droop
            tr = "rotate(%s %s %s)" % (n(a), n(x), n(y))
            if i % 2 == 0:
                dark.append(ellipse(x, y, 8, 5, fill="none", stroke="#2e3540", stroke_width=5.2, transform=tr))
                light.append(ellipse(x, y, 8, 5, fill="none", stroke=steel, stroke_width=3, transform=tr))
            else:
                dark.append(rect(x - 8, y - 2.6, 16, 5.2, 2.6, fill="#2e3540", transform=tr))
                light.append(rect(x - 7, y - 1.5, 14, 3, 1.5, fill=steel, transform=tr))
        body += dark + light
    gold = d.linear(0, cy - 8, 0, cy + 14, [(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)])
    lift = 7 if broken else 0
    shackle = "M%s %sL%s %sA9 9 0 0 1 %s %sL%s %s" % (n(cx - 9), n(cy - 2 - lift), n(cx - 9), n(cy - 10 - lift), n(cx + 9),
                                                   n(cy - 10 - lift), n(cx + 9), n(cy - 2 - lift * 0.3))
    lock = [path(shackle, fill="none", stroke="#2e3540", stroke_width=6.5),
            path(shackle, fill="none", stroke=steel, stroke_width=3.6),
            rect(cx - 15, cy - 4, 30, 24, 5, fill=gold, stroke="#6e430c", stroke_width=1.8),
            circle(cx, cy + 5, 3.2, fill="#5a3608"),
            path("M%s %sL%s %s" % (n(cx), n(cy + 6), n(cx), n(cy + 13)), stroke="#5a3608", stroke_width=2.6,
                 stroke_linecap="round"),
            rect(cx - 12, cy - 1.5, 24, 4, 2, fill="#ffffff", fill_opacity=0.45)]
    if broken:
        body.append(group(lock, transform="rotate(-18 %s %s)" % (n(cx), n(cy + 8))))
        for x, y, r in ((cx - 24, cy - 14, 5), (cx + 26, cy - 10, 4), (cx + 4, cy - 26, 4.5)):
            body.append(sparkle_shape(x, y, r * 1.6, GOLD_LIGHT, 0.95))
    else:
        body += lock
    save("card/chain_broken" if broken else "card/chain", w, h, body, d)


def crack_lines(seed, x0, y0, x1, y1, count, colour, width, opacity):
    rnd = random.Random(seed)
    dd = []
    for _ in range(count):
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        a = rnd.uniform(0, 2 * math.pi)
        pts = [(x, y)]
        for _ in range(3):
            a += rnd.uniform(-0.7, 0.7)
            L = rnd.uniform(6, 13)
            x, y = min(max(x + L * math.cos(a), x0), x1), min(max(y + L * math.sin(a), y0), y1)
            pts.append((x, y))
        dd.append("M" + "L".join("%s %s" % (n(px), n(py)) for px, py in pts))
        bx, by = pts[1]
        b = a + rnd.choice((-1, 1)) * 1.1
        dd.append("M%s %sL%s %s" % (n(bx), n(by), n(bx + 7 * math.cos(b)), n(by + 7 * math.sin(b))))
    return path("".join(dd), fill="none", stroke=colour, stroke_width=width, stroke_opacity=opacity,
                stroke_linecap="round", stroke_linejoin="round")


def frost_edge(seed, colour, opacity, depth):
    """Frosty lumps along the inside of the card's edge."""
    rnd = random.Random(seed)
    out = []
    for i in range(40):
        side = i % 4
        t = rnd.uniform(0.05, 0.95)
        r = rnd.uniform(depth * 0.5, depth)
        x, y = [(t * CARD_W, 2), (CARD_W - 2, t * CARD_H), (t * CARD_W, CARD_H - 2), (2, t * CARD_H)][side]
        out.append(circle(x, y, r, fill=colour, fill_opacity=opacity))
    return out


def ice_overlay(double):
    d = Defs()
    if double:
        g = d.linear(0, 0, CARD_W, CARD_H, [(0, "#e9f9ff", 0.8), (0.5, "#9fdcf6", 0.82), (1, "#5fb6e4", 0.9)])
    else:
        g = d.linear(0, 0, CARD_W, CARD_H, [(0, "#e2f7ff", 0.2), (0.45, "#a8e0f7", 0.45), (1, "#6cbde6", 0.7)])
    body = [rect(0.75, 0.75, CARD_W - 1.5, CARD_H - 1.5, 9, fill=g, stroke="#ffffff", stroke_width=2.6, stroke_opacity=0.95)]
    body += frost_edge(7 if double else 3, "#ffffff", 0.55 if double else 0.4, 6 if double else 4.5)
    if double:
        body.append(rect(7, 7, CARD_W - 14, CARD_H - 14, 6, fill="none", stroke="#ffffff", stroke_width=2.2, stroke_opacity=0.8))
        body.append(path("M6 60L36 38L62 52L94 30", fill="none", stroke="#ffffff", stroke_width=1.6, stroke_opacity=0.8))
        body.append(path("M6 104L30 92L58 108L94 86", fill="none", stroke="#ffffff", stroke_width=1.6, stroke_opacity=0.8))
        body.append(crack_lines(11, 10, 10, 90, 130, 6, "#ffffff", 1.3, 0.85))
        body.append(circle(50, 72, 19, fill="#ffffff", fill_opacity=0.55, stroke="#ffffff", stroke_width=1.5))
        body.append(snowflake(50, 72, 14, "#3d9bd6", 3))
    else:
        body.append(crack_lines(5, 40, 60, 92, 132, 4, "#ffffff", 1.1, 0.85))
    # glints
    body.append(path("M62 10L74 10L30 132L18 132Z", fill="#ffffff", fill_opacity=0.22))
    body.append(path("M80 10L85 10L41 132L36 132Z", fill="#ffffff", fill_opacity=0.18))
    save("card/ice2" if double else "card/ice", CARD_W, CARD_H, body, d)


def arrow_pictures():
    for name, fill, dark in (("card/arrow", "#2a3344", "#10141c"), ("card/sha_hongxia", "#e53a48", "#8e1322")):
        d = Defs()
        g = d.linear(0, 0, 0, 30, [(0, fill), (1, dark)])
        dd = "M17 2L32 17L24 17L24 28L10 28L10 17L2 17Z"
        body = [path(dd, fill=g, stroke="#ffffff", stroke_width=2.4, stroke_linejoin="round"),
                path("M17 6L26 15L17 12L8 15Z", fill="#ffffff", fill_opacity=0.35)]
        save(name, 34, 30, body, d)
    d = Defs()
    g = d.linear(0, 0, 0, CARD_H, [(0, "#ffffff", 0), (0.2, "#ffffff", 0.7), (0.8, "#ffffff", 0.7), (1, "#ffffff", 0)])
    body = [rect(66, 5, 31, 130, 12, fill=g, stroke="#8a96aa", stroke_width=1, stroke_opacity=0.5),
            path("M81.5 14L81.5 126", stroke="#8a96aa", stroke_width=1, stroke_dasharray="3 4", stroke_opacity=0.7)]
    save("card/arrow_bg", CARD_W, CARD_H, body, d)


def cards():
    faces()
    for fam in ("red", "black"):
        for r in range(1, 14):
            colour_face(fam, r)
    wild_card()
    colour_wild("red", "gongneng_pai1")
    colour_wild("black", "gongneng_pai2")
    add2_card()
    coin_card()
    hammer_card()
    for k in range(1, 7):
        plus_face(k)
    card_back()
    card_shadow()
    chain_overlay()
    chain_overlay(broken=True)
    ice_overlay(False)
    ice_overlay(True)
    arrow_pictures()


# ----------------------------------------------------------------------------- table UI

def pill(x, y, w, h, **kw):
    return rect(x, y, w, h, h / 2, **kw)


def button_disc(d, cx, cy, r, top, bottom, rim):
    """A round glossy button face with a darker lip below it."""
    g = d.linear(0, cy - r, 0, cy + r, [(0, top), (1, bottom)])
    gl = d.linear(0, cy - r, 0, cy, [(0, "#ffffff", 0.55), (1, "#ffffff", 0.05)])
    return [circle(cx, cy + 4, r, fill=rim),
            circle(cx, cy, r, fill=g, stroke="#ffffff", stroke_width=3, stroke_opacity=0.9),
            ellipse(cx, cy - r * 0.42, r * 0.68, r * 0.38, fill=gl)]


def bottom_bar():
    d = Defs()
    w, h = 720, 230
    g = d.linear(0, 0, 0, h, [(0, "#0d1426", 0.55), (1, "#0d1426", 0.85)])
    body = [path("M0 30Q0 6 24 6L696 6Q720 6 720 30L720 %sL0 %sZ" % (n(h), n(h)), fill=g),
            path("M0 30Q0 6 24 6L696 6Q720 6 720 30", fill="none", stroke="#7f95cf", stroke_width=2.5, stroke_opacity=0.7)]
    save("ui/bottombar", w, h, body, d)


def top_bar():
    d = Defs()
    w, h = 720, 150
    g = d.linear(0, 0, 0, h, [(0, "#0d1426", 0.92), (1, "#1c2a4d", 0.82)])
    body = [path("M0 0L720 0L720 %s Q720 %s 700 %sL20 %s Q0 %s 0 %sZ" % (n(h - 22), n(h - 2), n(h - 2), n(h - 2), n(h - 2), n(h - 22)),
                 fill=g),
            path("M0 %s Q0 %s 20 %sL700 %s Q720 %s 720 %s" % (n(h - 22), n(h - 2), n(h - 2), n(h - 2), n(h - 2), n(h - 22)),
                 fill="none", stroke="#7f95cf", stroke_width=2.5, stroke_opacity=0.8),
            rect(0, 0, 720, 3, fill="#ffffff", fill_opacity=0.06)]
    save("ui/topbar", w, h, body, d)


def coin_counter():
    d = Defs()
    w, h = 210, 54
    g = d.linear(0, 0, 0, h, [(0, "#0a0f1d", 0.85), (1, "#1d2848", 0.85)])
    body = [pill(2, 5, w - 4, h - 10, fill=g, stroke="#8a9fd6", stroke_width=2, stroke_opacity=0.7)]
    body += coin_art(d, 27, 27, 22)
    # shop plus
    body += button_disc(d, w - 27, 26, 17, "#7ee06b", "#2d9c3a", "#1b6a27")
    body.append(label("+", w - 27, 16.5, 19, 5, [("#ffffff", 0)]))
    save("ui/coin_counter", w, h, body, d)
    d = Defs()
    save("ui/coin", 48, 48, coin_art(d, 24, 23, 21), d)


def gear():
    d = Defs()
    cx = cy = 32
    teeth, ro, ri = 8, 29, 22
    pts = []
    for i in range(teeth):
        a = i * 2 * math.pi / teeth
        for da, r in ((-0.2, ri), (-0.13, ro), (0.13, ro), (0.2, ri)):
            pts.append((cx + r * math.cos(a + da), cy + r * math.sin(a + da)))
    g = d.linear(0, 4, 0, 60, [(0, "#f3f6fb"), (1, "#9aa8c2")])
    body = [poly([(x, y + 2.5) for x, y in pts], fill="#2a3552", stroke="#2a3552", stroke_width=3, stroke_linejoin="round"),
            poly(pts, fill=g, stroke="#3a4768", stroke_width=2.4, stroke_linejoin="round"),
            circle(cx, cy, 10, fill="#3a4768"),
            circle(cx, cy, 6.5, fill="#1c2440")]
    save("ui/gear", 64, 64, body, d)


METER = {0: (4, 27, 3.0, "#b07bff", "#5a2fc0"), 1: (5, 29, 3.2, "#5ec3ff", "#1f63c8"), 2: (6, 26, 3.0, "#ffd35a", "#c27a12")}
METER_DOT_X0, METER_H = 28, 64


def meter_width(kind):
    need, spacing, offset = METER[kind][:3]
    last = METER_DOT_X0 + (need - 1) * spacing + offset
    return last + 22 + 22 + 30


def combo_meter():
    for kind, (need, spacing, offset, accent, deep) in METER.items():
        d = Defs()
        w, h = meter_width(kind), METER_H
        last = METER_DOT_X0 + (need - 1) * spacing + offset
        sock = last + 22 + 22
        g = d.linear(0, 12, 0, 52, [(0, "#0b1222", 0.88), (1, "#1e2b4e", 0.88)])
        body = [pill(4, 13, sock - 4, 38, fill=g, stroke=accent, stroke_width=2.2)]
        for i in range(need):
            x = METER_DOT_X0 + i * spacing + offset
            body.append(circle(x, 32, 11.5, fill="#050913", fill_opacity=0.7, stroke=accent, stroke_width=1.2, stroke_opacity=0.55))
        ring = d.linear(0, 2, 0, 62, [(0, "#ffffff"), (0.35, accent), (1, deep)])
        body.append(circle(sock, 32, 29, fill=ring, stroke="#0b1222", stroke_width=2))
        body.append(circle(sock, 32, 23.5, fill="#0b1222", fill_opacity=0.85))
        save("ui/combo_bg_%d" % kind, w, h, body, d)
    # dots
    for name, light, base, dark in (("red", "#ff9aa3", RED, "#7d0f1c"), ("black", "#9aa6bd", "#2d3749", "#06080d")):
        d = Defs()
        g = d.radial(9.5, 8.5, 15, [(0, light), (0.55, base), (1, dark)])
        body = [circle(12, 12, 10.5, fill=g, stroke="#ffffff", stroke_width=1.6),
                ellipse(9, 8, 4, 2.6, fill="#ffffff", fill_opacity=0.7, transform="rotate(-30 9 8)")]
        save("ui/combo_dot_" + name, 24, 24, body, d)
    # reward icons: a wild card, an extra card, coins
    d = Defs()
    g = d.linear(0, 6, 0, 46, [(0, "#6a4fd0"), (1, "#241a5c")])
    body = [group([rect(13, 5, 26, 38, 4, fill=g, stroke="#ffffff", stroke_width=2)] + rainbow_ring(26, 22, 8.5, 2.6)
                  + star_badge(d, 26, 22.5, 6.5), transform="rotate(-8 26 24)")]
    body.append(label("WILD", 26, 36, 5, 1.6, [("#ffffff", 0)], track=1.6))
    save("ui/combo_reward_0", 52, 52, body, d)
    d = Defs()
    body = [mini_back(d, 23, 25, 24, 34, -10),
            circle(36, 34, 10, fill="#35c24f", stroke="#ffffff", stroke_width=2),
            label("+1", 36, 29.5, 9, 2.6, [("#ffffff", 0)], track=2.6)]
    save("ui/combo_reward_1", 52, 52, body, d)
    d = Defs()
    body = coin_art(d, 19, 33, 12, star=False) + coin_art(d, 33, 33, 12, star=False) + coin_art(d, 26, 20, 13)
    save("ui/combo_reward_2", 52, 52, body, d)
    d = Defs()
    g = d.radial(50, 50, 50, [(0, "#ffe9a0", 0.9), (0.5, "#ffcf4a", 0.45), (1, "#ffb020", 0)])
    save_scaled("ui/combo_glow", 300, 110, 100, 100, [circle(50, 50, 50, fill=g)], d)


def slot():
    body = [rect(2, 2, 100, 140, 10, fill="#000000", fill_opacity=0.18, stroke="#ffffff", stroke_width=2.4,
                 stroke_opacity=0.5, stroke_dasharray="9 6")]
    save("ui/slot", 104, 144, body)


def undo_icon(cx, cy):
    """A U-turn arrow: out to the right along the top, back round, head pointing left."""
    arc = "M%s %sL%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sL%s %s" % (
        n(cx - 12), n(cy - 12), n(cx + 6), n(cy - 12), n(cx + 20), n(cy - 12), n(cx + 26), n(cy - 2), n(cx + 26), n(cy + 7),
        n(cx + 26), n(cy + 17), n(cx + 18), n(cy + 25), n(cx + 6), n(cy + 25), n(cx - 8), n(cy + 25))
    head = "M%s %sL%s %sL%s %sZ" % (n(cx - 28), n(cy - 12), n(cx - 10), n(cy - 26), n(cx - 10), n(cy + 2))
    return [path(arc, fill="none", stroke="#123a78", stroke_width=15, stroke_linecap="round", stroke_linejoin="round"),
            path(head, fill="#123a78", stroke="#123a78", stroke_width=7, stroke_linejoin="round"),
            path(arc, fill="none", stroke="#ffffff", stroke_width=8.5, stroke_linecap="round", stroke_linejoin="round"),
            path(head, fill="#ffffff", stroke="#ffffff", stroke_width=1.5, stroke_linejoin="round")]


def tool_buttons():
    d = Defs()
    body = button_disc(d, 56, 54, 50, "#6cc4ff", "#1f5fc4", "#123a78") + undo_icon(57, 54)
    save("ui/btn_undo", 112, 112, body, d)
    d = Defs()
    body = button_disc(d, 56, 54, 50, "#c08cff", "#5a2fc0", "#35187a")
    g = d.linear(0, 22, 0, 88, [(0, "#6a4fd0"), (1, "#241a5c")])
    body.append(group([rect(38, 24, 36, 56, 6, fill=g, stroke="#ffffff", stroke_width=3)] + rainbow_ring(56, 47, 11, 3.4)
                      + star_badge(d, 56, 47.5, 8.5), transform="rotate(-8 56 52)"))
    body.append(group(wild_label(56, 64, cap=8, outline="#241a5c"), transform="rotate(-8 56 52)"))
    save("ui/btn_wild", 112, 112, body, d)
    d = Defs()
    body = button_disc(d, 56, 54, 50, "#86e66e", "#22963a", "#145c24")
    body.append(mini_back(d, 45, 46, 28, 40, -14))
    body.append(mini_back(d, 64, 44, 28, 40, 10))
    body.append(label("+5", 56, 58, 25, 6.2, [("#0f4a1c", 5), ("#ffffff", 0)], track=7.5))
    save("ui/btn_add5", 112, 112, body, d)
    # badges
    d = Defs()
    g = d.linear(0, 0, 0, 36, [(0, "#20304f"), (1, "#0d1528")])
    body = [pill(1.5, 3, 93, 30, fill=g, stroke=GOLD, stroke_width=2)] + coin_art(d, 17, 18, 13, star=False)
    save("ui/badge_coin", 96, 36, body, d)
    d = Defs()
    g = d.linear(0, 2, 0, 38, [(0, "#ff6b75"), (1, "#c21d2d")])
    save("ui/badge_num", 40, 40, [circle(20, 20, 17.5, fill=g, stroke="#ffffff", stroke_width=3)], d)
    d = Defs()
    g = d.linear(0, 0, 0, 34, [(0, "#7ee06b"), (1, "#23963a")])
    body = [pill(1.5, 2, 81, 30, fill=g, stroke="#ffffff", stroke_width=2.2),
            label("FREE", 42, 10.5, 13, 3.4, [("#0f4a1c", 3), ("#ffffff", 0)], track=4)]
    save("ui/badge_free", 84, 34, body, d)


def video_box():
    d = Defs()
    w, h = 124, 120
    body = []
    glow = d.radial(62, 58, 60, [(0, "#fff3b0", 0.7), (1, "#fff3b0", 0)])
    body.append(circle(62, 58, 60, fill=glow))
    for cx, rot in ((44, -18), (62, -2), (80, 14)):
        body.append(mini_back(d, cx, 40, 30, 42, rot))
    box = d.linear(0, 56, 0, 112, [(0, "#ff6b6b"), (1, "#b0213a")])
    lid = d.linear(0, 48, 0, 64, [(0, "#ff8f8f"), (1, "#d03048")])
    gold = d.linear(0, 48, 0, 112, [(0, GOLD_LIGHT), (1, GOLD_DARK)])
    body += [rect(18, 62, 88, 50, 8, fill=box, stroke="#6e0e1c", stroke_width=2.4),
             rect(12, 50, 100, 18, 6, fill=lid, stroke="#6e0e1c", stroke_width=2.4),
             rect(54, 50, 16, 62, 2, fill=gold, stroke="#7a4a0e", stroke_width=1.6),
             rect(16, 53, 92, 4, 2, fill="#ffffff", fill_opacity=0.4)]
    body += button_disc(d, 98, 94, 18, "#7ee06b", "#23963a", "#145c24")
    body.append(path("M93 85L107 94L93 103Z", fill="#ffffff", stroke="#ffffff", stroke_width=2.5, stroke_linejoin="round"))
    save("ui/video_box", w, h, body, d)


def stars():
    d = Defs()
    body = [path(rounded_star_d(28, 30, 26, 12.5), fill="#5a3406", fill_opacity=0.5)] + star_badge(d, 28, 28, 26)
    save("ui/star_full", 56, 56, body, d)
    body = [path(rounded_star_d(28, 28, 26, 12.5), fill="#0a1020", fill_opacity=0.55, stroke="#8a9fd6", stroke_width=2,
                 stroke_opacity=0.7, stroke_linejoin="round")]
    save("ui/star_empty", 56, 56, body)


def banner(d, cx, cy, w, h, top, bottom, edge):
    """A ribbon banner: a slightly arched band with folded tails."""
    g = d.linear(0, cy - h / 2, 0, cy + h / 2, [(0, top), (1, bottom)])
    tail = d.linear(0, cy - h / 2, 0, cy + h / 2, [(0, bottom), (1, edge)])
    x0, x1 = cx - w / 2, cx + w / 2
    y0, y1 = cy - h / 2, cy + h / 2
    sag = h * 0.25
    out = []
    for sgn in (-1, 1):
        xa = cx + sgn * (w / 2 - 10)
        xb = cx + sgn * (w / 2 + 52)
        out.append(path("M%s %sL%s %sL%s %sL%s %sL%s %sZ" % (
            n(xa), n(y0 + 22), n(xb), n(y0 + 22), n(xb - sgn * 22), n(y0 + 22 + h / 2), n(xb), n(y1 + 22), n(xa), n(y1 + 22)),
            fill=tail, stroke=edge, stroke_width=2.4, stroke_linejoin="round"))
        out.append(path("M%s %sL%s %sL%s %sZ" % (n(xa), n(y1 + 22), n(cx + sgn * (w / 2 - 2)), n(y1 - 2), n(cx + sgn * (w / 2 - 2)),
                        n(y1 + 22)), fill=edge))
    out.append(path("M%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ" % (
        n(x0), n(y0 + sag), n(cx), n(y0 - sag), n(x1), n(y0 + sag), n(x1), n(y1 + sag), n(cx), n(y1 - sag), n(x0), n(y1 + sag)),
        fill=g, stroke=edge, stroke_width=3, stroke_linejoin="round"))
    out.append(path("M%s %sQ%s %s %s %s" % (n(x0 + 8), n(y0 + sag + 7), n(cx), n(y0 - sag + 7), n(x1 - 8), n(y0 + sag + 7)),
                    fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.35, stroke_linecap="round"))
    return out


def win_logo():
    d = Defs()
    w, h = 620, 270
    cx = w / 2
    body = []
    glow = d.radial_ellipse(cx, 150, 300, 118, [(0, "#fff1b8", 0.6), (1, "#fff1b8", 0)])
    body.append(ellipse(cx, 150, 300, 118, fill=glow))
    body += banner(d, cx, 160, 470, 96, "#ff5d6a", "#c51f33", "#6e0e1c")
    gold = d.linear(0, 120, 0, 184, [(0, "#fffbe6"), (0.5, GOLD_LIGHT), (1, GOLD)])
    body.append(label("WELL DONE!", cx, 128, 52, 11, [("#6e0e1c", 10, None, 3), ("#6e0e1c", 9), (gold, 0)], track=13, bend=10))
    for x, y, r in ((cx - 88, 62, 30), (cx, 44, 40), (cx + 88, 62, 30)):
        body += [path(rounded_star_d(x, y + 3, r, r * 0.48), fill="#6e0e1c", fill_opacity=0.4)] + star_badge(d, x, y, r)
    for x, y, s in ((60, 60, 14), (560, 80, 12), (110, 230, 9), (520, 240, 10)):
        body.append(sparkle_shape(x, y, s, "#ffffff", 0.95))
    save("ui/win_logo", w, h, body, d)


def ribbons():
    cols = ["#ff5a5f", "#ffc53d", "#4cd37b", "#3fa7ff", "#a46bff", "#ff7ad1"]
    for k in (1, 2):
        rnd = random.Random(40 + k)
        w, h = 360, 520
        body = []
        for i in range(7):
            x = 30 + i * (w - 60) / 6.0 + rnd.uniform(-12, 12)
            y = rnd.uniform(-30, 60)
            ddd = ["M%s %s" % (n(x), n(y))]
            amp = rnd.uniform(14, 26)
            for j in range(6):
                y2 = y + 60
                ddd.append("Q%s %s %s %s" % (n(x + (amp if j % 2 else -amp)), n(y + 30), n(x), n(y2)))
                y = y2
                x += rnd.uniform(-10, 10)
            body.append(path("".join(ddd), fill="none", stroke=cols[(i + k) % len(cols)], stroke_width=6, stroke_linecap="round",
                             stroke_opacity=0.95))
        for i in range(46):
            x, y = rnd.uniform(6, w - 6), rnd.uniform(6, h - 6)
            c = cols[rnd.randrange(len(cols))]
            if i % 3 == 0:
                body.append(circle(x, y, rnd.uniform(3, 5), fill=c))
            else:
                body.append(rect(x - 5, y - 2.5, 10, 5, 1, fill=c, transform="rotate(%d %s %s)" % (rnd.randrange(180), n(x), n(y))))
        save("ui/ribbon_%d" % k, w, h, body)


def guide_parts():
    dim, dim_op = "#070b16", 0.72
    save("ui/guide_dim", 32, 32, [rect(0, 0, 32, 32, fill=dim, fill_opacity=dim_op)])
    d = Defs()
    g = d.radial(128, 128, 128, [(0, dim, 0), (0.62, dim, 0), (0.8, dim, dim_op * 0.45), (1, dim, dim_op)])
    save("ui/guide_hole", 256, 256, [rect(0, 0, 256, 256, fill=g)], d)
    # the arrow as drawn points down and to the left; its tip is the picture's lower-left corner
    d = Defs()
    g = d.linear(0, 0, 0, 130, [(0, "#fff3a0"), (1, "#ffb21e")])
    shaft = "M112 16C84 22 58 40 44 72"
    head = "M18 112L30 58L70 86Z"
    body = [path(shaft, fill="none", stroke="#6b3a06", stroke_width=25, stroke_linecap="round"),
            path(head, fill="#6b3a06", stroke="#6b3a06", stroke_width=10, stroke_linejoin="round"),
            path(shaft, fill="none", stroke=g, stroke_width=15, stroke_linecap="round"),
            path(head, fill=g, stroke=g, stroke_width=2, stroke_linejoin="round"),
            path("M106 20C84 26 64 40 52 62", fill="none", stroke="#ffffff", stroke_width=4, stroke_opacity=0.6,
                 stroke_linecap="round")]
    save("ui/guide_arrow", 130, 130, body, d)
    d = Defs()
    g = d.linear(0, 0, 0, 180, [(0, "#fffdf5"), (1, "#f1e6cc")])
    body = [rect(6, 10, 608, 164, 26, fill="#000000", fill_opacity=0.25),
            rect(4, 4, 612, 164, 26, fill=g, stroke="#7a5a2a", stroke_width=4),
            rect(14, 14, 592, 144, 18, fill="none", stroke=GOLD, stroke_width=2, stroke_opacity=0.8)]
    save("ui/guide_textbox", 620, 180, body, d)
    # tap-to-continue hint: a fingertip touching a ring
    d = Defs()
    body = [circle(30, 26, 16, fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.8),
            circle(30, 26, 8, fill="#ffffff", fill_opacity=0.5)]
    skin = d.linear(0, 20, 0, 64, [(0, "#ffe0c4"), (1, "#f0b489")])
    body.append(path("M30 28L30 8C30 4 38 4 38 8L38 30C40 28 47 28 47 33C49 31 55 32 55 37L55 48C55 56 50 62 42 62L36 62"
                     "C30 62 26 58 23 53L16 42C14 38 19 35 22 38L30 46Z", fill=skin, stroke="#8a4f2a", stroke_width=2.4,
                     stroke_linejoin="round"))
    save("ui/guide_continue", 64, 64, body, d)
    # the round's own hint arrow over a playable card, pointing down
    d = Defs()
    g = d.linear(0, 0, 0, 72, [(0, "#fff3a0"), (1, "#ff9a1e")])
    dd = "M18 4L38 4L38 36L52 36L28 68L4 36L18 36Z"
    body = [path(dd, fill="#6b3a06", stroke="#6b3a06", stroke_width=6, stroke_linejoin="round", transform="translate(0 2)"),
            path(dd, fill=g, stroke="#ffffff", stroke_width=3, stroke_linejoin="round"),
            rect(21, 8, 6, 26, 3, fill="#ffffff", fill_opacity=0.5)]
    save("ui/hint_arrow", 56, 74, body, d)


def bring_tools():
    d = Defs()
    c = 320
    g = d.radial(c, c, c, [(0, "#fff2b0", 0.75), (0.55, "#ffd24a", 0.35), (1, "#ffb020", 0)])
    body = [rays(c, c, c, 24, g, 1), circle(c, c, c, fill=d.radial(c, c, c * 0.6, [(0, "#fffbe8", 0.8), (1, "#fffbe8", 0)]))]
    save("ui/bring_rays", 640, 640, body, d)
    d = Defs()
    w, h = 440, 190
    flame = d.linear(0, 0, 0, 120, [(0, "#ffe36a"), (0.5, "#ff8a1e"), (1, "#e0361e")])
    body = [path("M220 6C232 34 262 40 262 74C262 98 244 114 220 114C196 114 178 98 178 74C178 56 190 46 196 32"
                 "C202 48 212 50 214 40C216 28 212 18 220 6Z", fill=flame, stroke="#8a2a0a", stroke_width=3, stroke_linejoin="round"),
            path("M220 56C228 68 240 72 240 88C240 100 231 108 220 108C209 108 200 100 200 88C200 78 208 72 220 56Z",
                 fill="#fff3b0")]
    body += banner(d, 220, 140, 330, 64, "#ff7a3a", "#d2401e", "#7a1e08")
    body.append(label("WIN STREAK", 220, 124, 30, 7, [("#7a1e08", 6), ("#ffffff", 0)], track=8, bend=6))
    save("ui/bring_badge", w, h, body, d)


# ----------------------------------------------------------------------------- win streak

STREAK_TIERS = (  # ring top, ring bottom, outline: bronze, silver, gold and ruby
    ("#ffc98a", "#b8642a", "#6e3410"),
    ("#f4f7fb", "#8d99ab", "#4a5566"),
    ("#ffe08a", "#c8861e", "#7a4a0e"),
    ("#ff9db0", "#b0183a", "#5e0a1c"),
)
STREAK_FLAME = "M0 -34C10 -18 26 -12 26 10C26 26 14 36 0 36C-14 36 -26 26 -26 10C-26 -2 -18 -10 -13 -20" \
               "C-9 -8 -3 -7 -2 -13C-1 -21 -5 -27 0 -34Z"
STREAK_CORE = "M0 0C5 8 13 11 13 20C13 28 7 32 0 32C-7 32 -13 28 -13 20C-13 14 -6 10 0 0Z"


def streak_flame(d, cx, cy, scale, lit=True):
    t = "translate(%s %s) scale(%s)" % (n(cx), n(cy), n(scale))
    if not lit:
        return group([path(STREAK_FLAME, fill="#bdb5a8", stroke="#958c7e", stroke_width=3, stroke_linejoin="round")],
                     transform=t)
    g = d.linear(0, -34, 0, 36, [(0, "#ffe36a"), (0.5, "#ff8a1e"), (1, "#e0361e")])
    return group([path(STREAK_FLAME, fill=g, stroke="#8a2a0a", stroke_width=3, stroke_linejoin="round"),
                  path(STREAK_CORE, fill="#fff3b0")], transform=t)


def streak_medallion(name, tier):
    """A stage marker of the streak bar and of its reward row: grey until reached, then a
    ring of the stage's metal with a burning flame and one small star per stage."""
    d = Defs()
    c = 50
    if tier is None:
        body = [circle(c, c + 3, 46, fill="#000000", fill_opacity=0.18),
                circle(c, c, 46, fill="#cfc8bb", stroke="#8f877a", stroke_width=3),
                circle(c, c, 34, fill="#e9e4da", stroke="#b3ab9d", stroke_width=2),
                streak_flame(d, c, c + 2, 0.72, lit=False)]
        save(name, 100, 100, body, d)
        return
    top, bottom, edge = STREAK_TIERS[tier]
    ring = d.linear(0, 4, 0, 96, [(0, top), (1, bottom)])
    inner = d.radial(c, c - 6, 40, [(0, "#fffbe8"), (0.6, "#ffe6a8"), (1, "#ffc25a")])
    body = [circle(c, c + 3, 46, fill="#000000", fill_opacity=0.22),
            circle(c, c, 46, fill=ring, stroke=edge, stroke_width=3),
            circle(c, c, 34, fill=inner, stroke=edge, stroke_width=2, stroke_opacity=0.6),
            streak_flame(d, c, c + 1, 0.78)]
    count = tier + 1
    for i in range(count):
        a = math.radians(90 + (i - (count - 1) / 2.0) * 26)
        body += star_badge(d, c + 41 * math.cos(a), c + 41 * math.sin(a), 8.5)
    body.append(ellipse(c - 18, c - 28, 12, 6, fill="#ffffff", fill_opacity=0.45, transform="rotate(-30 32 22)"))
    save(name, 100, 100, body, d)


def streak_badge_num(d, cx, cy, text, fill, edge):
    return [circle(cx, cy, 17, fill=fill, stroke="#ffffff", stroke_width=3),
            circle(cx, cy, 17, fill="none", stroke=edge, stroke_width=1, stroke_opacity=0.5),
            label(text, cx, cy - 7.5, 15, 3.6, [("#ffffff", 0)], track=2.4)]


def cleared_card(d, cx, cy, rot):
    """A face-up board card struck through by the claw: what the streak takes off the board."""
    w, h = 40, 56
    t = "rotate(%s %s %s)" % (n(rot), n(cx), n(cy))
    g = d.linear(0, cy - h / 2, 0, cy + h / 2, [(0, "#ffffff"), (1, "#efe9dd")])
    body = [rect(cx - w / 2, cy - h / 2, w, h, 5, fill=g, stroke="#a89f90", stroke_width=1.6),
            pip("heart", cx, cy + 2, 20, RED)]
    for off in (-9, 0, 9):
        body.append(path("M%s %sL%s %s" % (n(cx - 14 + off), n(cy + 20), n(cx + 6 + off), n(cy - 22)), fill="none",
                         stroke="#ffffff", stroke_width=5, stroke_linecap="round"))
        body.append(path("M%s %sL%s %s" % (n(cx - 14 + off), n(cy + 20), n(cx + 6 + off), n(cy - 22)), fill="none",
                         stroke="#e0361e", stroke_width=2.6, stroke_linecap="round"))
    return group(body, transform=t)


def streak_reward(k, stock, removed):
    """What a round starts with at stage k: `stock` extra stock cards (backs, with a green
    plus) and `removed` board cards cleared (struck cards, with a red minus)."""
    d = Defs()
    w, h = 150, 104
    body = []
    left = 40 if removed else 75
    for i in range(stock):
        body.append(mini_back(d, left - 8 + i * 16 - (stock - 1) * 4, 54, 42, 60, -12 + i * 14))
    body += streak_badge_num(d, left + 22, 80, "+%d" % stock, "#35c24f", "#1e7a2e")
    if removed:
        for i in range(removed):
            body.append(cleared_card(d, 108 - (removed - 1) * 6 + i * 14, 50, 8 + i * 10))
        body += streak_badge_num(d, 130, 80, "-%d" % removed, "#e0473a", "#8a1a10")
    save("ui/streak/reward_%d" % k, w, h, body, d)


def win_streak():
    # the window's panel: warm cream card with an ember rim
    d = Defs()
    w, h = 640, 940
    g = d.linear(0, 0, 0, h, [(0, "#fff8ea"), (1, "#f6e2c0")])
    rim = d.linear(0, 0, 0, h, [(0, "#ffb25a"), (1, "#c8501e")])
    body = [rect(8, 16, w - 16, h - 20, 44, fill="#000000", fill_opacity=0.25),
            rect(6, 6, w - 12, h - 16, 44, fill=rim, stroke="#7a2a0a", stroke_width=4),
            rect(22, 22, w - 44, h - 48, 32, fill=g, stroke="#e0a060", stroke_width=3)]
    save("ui/streak/panel", w, h, body, d)
    # the bar: a dark groove with faint marks at the steps that have no stage, and its fire fill
    d = Defs()
    w, h = 520, 48
    groove = d.linear(0, 0, 0, h, [(0, "#4a1e0c"), (1, "#7a3416")])
    body = [rect(0, 2, w, h - 2, 24, fill="#000000", fill_opacity=0.2),
            rect(0, 0, w, h - 4, 22, fill=groove, stroke="#3a1406", stroke_width=3)]
    for k in (2, 4, 5):
        body.append(circle(10 + 500 * k / 7.0, (h - 4) / 2, 7, fill="#a0542a", fill_opacity=0.8))
    save("ui/streak/bar_bg", w, h, body, d)
    d = Defs()
    w, h = 500, 28
    fire = d.linear(0, 0, w, 0, [(0, "#ffe36a"), (0.45, "#ff9a2e"), (1, "#e0361e")])
    shine = d.linear(0, 2, 0, 14, [(0, "#ffffff", 0.7), (1, "#ffffff", 0)])
    save("ui/streak/bar_fill", w, h, [rect(0, 0, w, h, 14, fill=fire), rect(8, 3, w - 16, 10, 5, fill=shine)], d)
    # a lit step without a stage
    d = Defs()
    g = d.radial(20, 16, 20, [(0, "#fff6c0"), (0.6, "#ffb23a"), (1, "#e0581e")])
    save("ui/streak/dot", 40, 40, [circle(20, 21, 18, fill="#000000", fill_opacity=0.2),
                                   circle(20, 20, 18, fill=g, stroke="#ffffff", stroke_width=3),
                                   streak_flame(d, 20, 20, 0.34)], d)
    streak_medallion("ui/streak/stage_off", None)
    for tier in range(4):
        streak_medallion("ui/streak/reached_%d" % tier, tier)
    # a stage's reward row and what each stage gives a round
    d = Defs()
    w, h = 540, 136
    g = d.linear(0, 0, 0, h, [(0, "#ffffff"), (1, "#fbefd8")])
    save("ui/streak/row", w, h, [rect(4, 6, w - 8, h - 8, 24, fill="#b07a3a", fill_opacity=0.25),
                                 rect(4, 2, w - 8, h - 8, 24, fill=g, stroke="#e0b878", stroke_width=3)], d)
    for k, (stock, removed) in enumerate(((1, 0), (1, 1), (2, 1), (2, 2))):
        streak_reward(k, stock, removed)


def table_ui():
    top_bar()
    bottom_bar()
    coin_counter()
    gear()
    combo_meter()
    slot()
    tool_buttons()
    video_box()
    stars()
    win_logo()
    ribbons()
    guide_parts()
    bring_tools()
    win_streak()
    chest_ui()


# ----------------------------------------------------------------------------- chest windows
# The chests of the star chest, page box and welcome-back windows are drawn in parts so
# that their clips can open them: a body (220 x 120), a lid (220 x 90, hinged at the middle
# of its lower edge), and the lit inside (180 x 60) that shows once the lid is up. The
# body's top edge is 14 points below the top of its picture; the lid's lower rim sits 6
# points above the bottom of its picture. Item plates (132 x 132) hold the reward icons.

CHEST_LOOKS = {
    # name: (wood top, wood bottom, lid top, lid bottom, band top, band bottom, outline)
    "chest": ("#c9803a", "#7a4216", "#e0a050", "#9a5a22", GOLD_LIGHT, GOLD_DARK, "#4a2608"),
    "star_chest": ("#5b6fe0", "#2a2f8a", "#7a8cf0", "#3a44a8", GOLD_LIGHT, GOLD_DARK, "#171a55"),
}


def chest_body(name, look):
    wood_t, wood_b, _, _, band_t, band_b, ink = look
    d = Defs()
    w, h = 220, 120
    wood = d.linear(0, 14, 0, 112, [(0, wood_t), (1, wood_b)])
    band = d.linear(0, 14, 0, 112, [(0, band_t), (1, band_b)])
    body = [ellipse(110, 112, 100, 8, fill="#000000", fill_opacity=0.3),
            rect(20, 14, 180, 94, 10, fill=wood, stroke=ink, stroke_width=5),
            rect(20, 14, 180, 14, 0, fill=band, stroke=ink, stroke_width=3),
            rect(46, 14, 18, 94, 0, fill=band, stroke=ink, stroke_width=3),
            rect(156, 14, 18, 94, 0, fill=band, stroke=ink, stroke_width=3),
            rect(26, 32, 168, 6, 3, fill="#ffffff", fill_opacity=0.12)]
    # The lock plate.
    body += [rect(92, 18, 36, 42, 6, fill=band, stroke=ink, stroke_width=3.5),
             circle(110, 34, 6, fill=ink), rect(107, 36, 6, 14, 2, fill=ink)]
    if name == "star_chest":
        body += star_badge(d, 110, 80, 17)
    save("ui/rewards/%s_body" % name, w, h, body, d)


def chest_lid(name, look):
    _, _, lid_t, lid_b, band_t, band_b, ink = look
    d = Defs()
    w, h = 220, 90
    lid = d.linear(0, 8, 0, 84, [(0, lid_t), (1, lid_b)])
    band = d.linear(0, 8, 0, 84, [(0, band_t), (1, band_b)])
    dome = "M20 84L20 52Q20 8 110 8Q200 8 200 52L200 84Z"
    body = [path(dome, fill=lid, stroke=ink, stroke_width=5, stroke_linejoin="round"),
            path("M46 84L46 20Q55 16 64 15L64 84Z", fill=band, stroke=ink, stroke_width=3, stroke_linejoin="round"),
            path("M156 15Q165 16 174 20L174 84L156 84Z", fill=band, stroke=ink, stroke_width=3, stroke_linejoin="round"),
            rect(16, 72, 188, 14, 5, fill=band, stroke=ink, stroke_width=3.5),
            path("M36 44Q40 22 96 18", fill="none", stroke="#ffffff", stroke_width=6, stroke_linecap="round",
                 stroke_opacity=0.3)]
    if name == "star_chest":
        for x, y, r in ((88, 44, 8), (132, 40, 10), (110, 56, 6)):
            body += star_badge(d, x, y, r)
    save("ui/rewards/%s_lid" % name, w, h, body, d)


def chest_inside():
    d = Defs()
    w, h = 180, 60
    dark = d.linear(0, 0, 0, 60, [(0, "#2a1606"), (1, "#5a3210")])
    light = d.radial_ellipse(90, 40, 90, 40, [(0, "#fff8c8", 1), (0.5, "#ffe08a", 0.8), (1, "#ffb84a", 0)])
    body = [rect(4, 6, 172, 52, 12, fill=dark), ellipse(90, 40, 88, 34, fill=light)]
    for x in (40, 72, 104, 136):
        body.append(path(rounded_star_d(x, 30, 7, 3), fill="#ffffff", fill_opacity=0.85))
    save("ui/rewards/chest_inside", w, h, body, d)


def item_plate():
    d = Defs()
    w = h = 132
    plate = d.radial(66, 56, 70, [(0, "#fffdf2"), (0.7, "#f6e7c6"), (1, "#e2c68e")])
    body = [circle(66, 70, 58, fill="#8a5a1c", fill_opacity=0.35),
            circle(66, 64, 58, fill=plate, stroke="#b88a3e", stroke_width=5),
            circle(66, 64, 48, fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.7)]
    save("ui/rewards/item_plate", w, h, body, d)


def chest_ui():
    for name, look in CHEST_LOOKS.items():
        chest_body(name, look)
        chest_lid(name, look)
    chest_inside()
    item_plate()


# ----------------------------------------------------------------------------- effects

def effects():
    d = Defs()
    # near-white, so that an effect's own tint decides its colour
    g = d.radial(64, 64, 64, [(0, "#ffffff", 1), (0.25, "#fffdf4", 0.72), (0.6, "#fff8e6", 0.22), (1, "#fff8e6", 0)])
    save("fx/glow", 128, 128, [circle(64, 64, 64, fill=g)], d)
    d = Defs()
    g = d.radial(32, 32, 32, [(0, "#ffffff", 0.9), (0.4, "#fff3c0", 0.35), (1, "#fff3c0", 0)])
    body = [circle(32, 32, 32, fill=g), sparkle_shape(32, 32, 30, "#ffffff"),
            sparkle_shape(32, 32, 16, "#fff6c8", 0.9)]
    save("fx/sparkle", 64, 64, body, d)
    d = Defs()
    body = []
    for x, y, r in ((26, 36, 18), (40, 30, 16), (32, 24, 14), (44, 40, 12)):
        g = d.radial(x, y, r, [(0, "#f4efe6", 0.55), (1, "#f4efe6", 0)])
        body.append(circle(x, y, r, fill=g))
    save("fx/dust", 64, 64, body, d)
    # wild swirl: rainbow arms curling out of a bright centre
    d = Defs()
    body = [circle(64, 64, 64, fill=d.radial(64, 64, 64, [(0, "#ffffff", 0.8), (0.35, "#d9c8ff", 0.35), (1, "#d9c8ff", 0)]))]
    cols = ["#ff5a5f", "#ffc53d", "#4cd37b", "#3fa7ff", "#a46bff"]
    for i, c in enumerate(cols):
        a0 = i * 2 * math.pi / len(cols)
        pts = []
        for j in range(12):
            t = j / 11.0
            r = 8 + 50 * t
            a = a0 + t * 2.4
            pts.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
        dd = "M%s %s" % (n(pts[0][0]), n(pts[0][1])) + "".join(
            "Q%s %s %s %s" % (n(pts[j][0]), n(pts[j][1]), n((pts[j][0] + pts[j + 1][0]) / 2), n((pts[j][1] + pts[j + 1][1]) / 2))
            for j in range(1, 11))
        body.append(path(dd, fill="none", stroke=c, stroke_width=7, stroke_linecap="round", stroke_opacity=0.9))
    body.append(sparkle_shape(64, 64, 16, "#ffffff"))
    save("fx/wild_swirl", 128, 128, body, d)
    # claw streaks: three tapered slashes
    d = Defs()
    g = d.linear(20, 140, 140, 20, [(0, "#ffffff", 0), (0.3, "#fff6d8", 0.95), (0.7, "#ffffff", 1), (1, "#ffffff", 0)])
    body = []
    for off in (-26, 0, 26):
        ax, ay, bx, by = 28 + off, 132 + off * 0.15, 132 + off, 28 + off * 0.15
        mx, my = (ax + bx) / 2 + 10, (ay + by) / 2 + 10
        nx, ny = 0.7071, 0.7071
        wdt = 6
        body.append(path("M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
            n(ax), n(ay), n(mx + nx * wdt), n(my + ny * wdt), n(bx), n(by), n(mx - nx * wdt), n(my - ny * wdt), n(ax), n(ay)),
            fill=g))
    save("fx/scratch", 160, 160, body, d)
    d = Defs()
    save("fx/hammer", 150, 150, [hammer_art(d, 80, 78, 110, -30)], d)
    for k, pts in enumerate(([(4, 14), (14, 2), (28, 8), (22, 26), (8, 28)],
                             [(2, 10), (18, 2), (30, 20), (12, 30)],
                             [(6, 4), (26, 6), (20, 18), (2, 22)]), 1):
        d = Defs()
        g = d.linear(0, 0, 32, 32, [(0, "#ffffff"), (1, "#8fd3f4")])
        body = [poly(pts, fill=g, fill_opacity=0.95, stroke="#4aa6dc", stroke_width=1.4, stroke_linejoin="round"),
                path("M%s %sL%s %s" % (n(pts[0][0] + 3), n(pts[0][1]), n(pts[1][0]), n(pts[1][1] + 3)), stroke="#ffffff",
                     stroke_width=1.5, stroke_linecap="round")]
        save("fx/ice_shard_%d" % k, 32, 32, body, d)
    d = Defs()
    g = d.radial(90, 90, 90, [(0, "#ffffff", 0.95), (0.4, "#c8efff", 0.6), (1, "#8fd3f4", 0)])
    body = [circle(90, 90, 90, fill=g),
            rays(90, 90, 88, 12, d.radial(90, 90, 88, [(0, "#ffffff", 0.7), (0.6, "#ffffff", 0.3), (1, "#ffffff", 0)]), 1, rot=7)]
    for i in range(8):
        a = math.radians(i * 45 + 20)
        body.append(ice_chip(90 + 58 * math.cos(a), 90 + 58 * math.sin(a), 9 if i % 2 else 6, i * 37))
    body.append(snowflake(90, 90, 26, "#ffffff", 4))
    save("fx/ice_burst", 180, 180, body, d)
    d = Defs()
    save("fx/coin", 40, 40, coin_art(d, 20, 19, 18), d)
    d = Defs()
    steel = d.linear(0, 0, 0, 20, [(0, "#f1f4f8"), (1, "#6d7888")])
    save("fx/chain_link", 32, 20, [ellipse(16, 10, 12, 7, fill="none", stroke="#2e3540", stroke_width=5.5),
                                   ellipse(16, 10, 12, 7, fill="none", stroke=steel, stroke_width=3.2)], d)
    for k, (c1, c2) in enumerate((("#fff3a0", "#ffb21e"), ("#ffd0f0", "#ff4fa8")), 1):
        d = Defs()
        body = [circle(128, 128, 128, fill=d.radial(128, 128, 128, [(0, c1, 0.55), (0.4, c2, 0.2), (1, c2, 0)]))]
        ddd = []
        dots = []
        for i in range(20):
            a = math.radians(i * 18 + (9 if k == 2 else 0))
            r0, r1 = 26, 104 if i % 2 == 0 else 84
            ca, sa = math.cos(a), math.sin(a)
            px, py = -sa * 3, ca * 3
            ddd.append("M%s %sL%s %sL%s %sZ" % (n(128 + r0 * ca + px), n(128 + r0 * sa + py), n(128 + r1 * ca), n(128 + r1 * sa),
                                                 n(128 + r0 * ca - px), n(128 + r0 * sa - py)))
            dots.append(circle(128 + (r1 + 9) * ca, 128 + (r1 + 9) * sa, 4.5 if i % 2 == 0 else 3.5, fill=c1))
        g = d.radial(128, 128, 110, [(0, "#ffffff"), (0.5, c1), (1, c2)])
        body.append(path("".join(ddd), fill=g))
        body += dots
        body.append(circle(128, 128, 18, fill="#ffffff", fill_opacity=0.9))
        save("fx/firework_%d" % k, 256, 256, body, d)
    d = Defs()
    g = d.radial(12, 12, 12, [(0, "#ffffff", 1), (0.5, "#fff0b0", 0.6), (1, "#ffd060", 0)])
    save("fx/spark", 24, 24, [circle(12, 12, 12, fill=g), sparkle_shape(12, 12, 11, "#ffffff")], d)
    ice_halves()
    # confetti and streamer bits: near-white, the effect's tint gives each shower its colour
    d = Defs()
    g = d.linear(0, 4, 0, 28, [(0, "#ffffff"), (1, "#e4e4e4")])
    save("fx/confetti", 32, 32, [rect(10, 3, 12, 26, 2, fill=g), rect(12, 5, 3, 22, 1.5, fill="#ffffff", fill_opacity=0.8)], d)
    save("fx/streamer", 32, 32, [path("M6 4Q22 8 14 15Q6 22 24 28", fill="none", stroke="#ffffff", stroke_width=5,
                                      stroke_linecap="round"),
                                 path("M8 5Q20 9 13 15", fill="none", stroke="#f0f0f0", stroke_width=2, stroke_linecap="round")])
    # the firework's rising rocket: a bright head trailing a tapering tail of light
    d = Defs()
    tail = d.linear(0, 120, 0, 14, [(0, "#ffd060", 0), (0.6, "#fff0b0", 0.55), (1, "#ffffff", 0.95)])
    halo = d.radial(20, 16, 20, [(0, "#ffffff", 0.95), (0.45, "#fff3c0", 0.5), (1, "#ffd060", 0)])
    save("fx/rocket", 40, 130, [path("M14 18L26 18L21 128L19 128Z", fill=tail), circle(20, 16, 20, fill=halo),
                                sparkle_shape(20, 16, 12, "#ffffff")], d)
    # one flame of the win-streak row (the same flame as the streak badge's)
    d = Defs()
    flame = d.linear(0, 0, 0, 70, [(0, "#ffe36a"), (0.5, "#ff8a1e"), (1, "#e0361e")])
    save("fx/flame", 56, 72, [path("M28 3C36 20 52 24 52 45C52 60 41 69 28 69C15 69 4 60 4 45C4 34 11 28 15 19"
                                   "C19 29 25 30 26 24C27 16 24 10 28 3Z", fill=flame, stroke="#8a2a0a", stroke_width=2.4,
                                   stroke_linejoin="round"),
                              path("M28 33C33 41 41 44 41 53C41 61 35 65 28 65C21 65 15 61 15 53C15 47 21 43 28 33Z",
                                   fill="#fff3b0")], d)


def ice_halves():
    """The slab of ice left when a hammer breaks a frozen card, in two halves along a jagged
    crack; both are card-sized so that they line up when laid over the same card."""
    crack = [(56, 0), (46, 24), (60, 46), (44, 70), (58, 94), (48, 116), (54, 140)]
    sides = ([(0, 0)] + crack + [(0, 140)], [(100, 0)] + crack + [(100, 140)])
    for k, pts in enumerate(sides, 1):
        d = Defs()
        g = d.linear(0, 0, CARD_W, CARD_H, [(0, "#eefaff", 0.85), (0.5, "#a8e0f7", 0.8), (1, "#6cbde6", 0.88)])
        body = [poly(pts, fill=g, stroke="#ffffff", stroke_width=2.6, stroke_opacity=0.95, stroke_linejoin="round"),
                path("M" + "L".join("%s %s" % (n(x + (3 if k == 1 else -3)), n(y)) for x, y in crack[1:-1]), fill="none",
                     stroke="#4aa6dc", stroke_width=1.6, stroke_opacity=0.7, stroke_linejoin="round")]
        x0, x1 = (8, 40) if k == 1 else (62, 92)
        body.append(crack_lines(20 + k, x0, 12, x1, 128, 3, "#ffffff", 1.2, 0.85))
        glint = (30, 38, 14, 6) if k == 1 else (80, 86, 64, 58)
        body.append(path("M%s 12L%s 12L%s 128L%s 128Z" % tuple(n(v) for v in glint), fill="#ffffff", fill_opacity=0.25))
        save("fx/ice_half_%d" % k, CARD_W, CARD_H, body, d)


# ----------------------------------------------------------------------------- scenery

SCENE_W, SCENE_H = 720, 1280


def smooth_d(pts, start="M"):
    """A smooth curve through the points (Catmull-Rom turned into cubic segments)."""
    out = ["%s%s %s" % (start, n(pts[0][0]), n(pts[0][1]))]
    for i in range(len(pts) - 1):
        p0 = pts[i - 1] if i > 0 else pts[i]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[i + 2] if i + 2 < len(pts) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        out.append("C%s %s %s %s %s %s" % (n(c1[0]), n(c1[1]), n(c2[0]), n(c2[1]), n(p2[0]), n(p2[1])))
    return "".join(out)


def ridge(seed, base, amp, step=60, waves=3):
    rnd = random.Random(seed)
    comps = [(rnd.uniform(0.5, 1.0) / (i + 1), rnd.uniform(0.004, 0.012) * (i + 1), rnd.uniform(0, 6.28)) for i in range(waves)]
    norm = sum(c[0] for c in comps)
    pts = []
    x = -60
    while x <= SCENE_W + 60:
        y = base + amp * sum(a * math.sin(x * f + ph) for a, f, ph in comps) / norm
        pts.append((x, y))
        x += step
    return pts


def land(pts, fill, bottom=SCENE_H + 10, **kw):
    return path(smooth_d(pts) + "L%s %sL%s %sZ" % (n(pts[-1][0]), n(bottom), n(pts[0][0]), n(bottom)), fill=fill, **kw)


def ridge_y(pts, x):
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if x0 <= x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return pts[-1][1]


def peaks(seed, base, lo, hi, count, x0=-80, x1=SCENE_W + 80):
    rnd = random.Random(seed)
    pts = [(x0, base)]
    span = (x1 - x0) / count
    for i in range(count):
        px = x0 + span * (i + 0.5) + rnd.uniform(-span * 0.2, span * 0.2)
        pts.append((px, base - rnd.uniform(lo, hi)))
        if i < count - 1:
            vx = x0 + span * (i + 1)
            pts.append((vx, base - rnd.uniform(lo * 0.25, lo * 0.6)))
    pts.append((x1, base))
    return pts


def mountain_range(pts, fill, shade, snow=None, bottom=SCENE_H + 10):
    out = [poly(pts + [(pts[-1][0], bottom), (pts[0][0], bottom)], fill=fill, stroke=fill, stroke_width=2, stroke_linejoin="round")]
    for i in range(1, len(pts) - 1):
        x, y = pts[i]
        if y < pts[i - 1][1] and y < pts[i + 1][1]:
            rx, ry = pts[i + 1]
            # the shaded right flank
            out.append(poly([(x, y), (rx, ry), (x + (rx - x) * 0.25, ry)], fill=shade, fill_opacity=0.55))
            if snow:
                lx, ly = pts[i - 1]
                t = 0.28
                a = (x + (lx - x) * t, y + (ly - y) * t)
                b = (x + (rx - x) * t, y + (ry - y) * t)
                m1 = (x + (a[0] - x) * 0.4 + 3, a[1] + 6)
                m2 = (x + 2, a[1] - 2 + (b[1] - a[1]) * 0.3)
                m3 = (x + (b[0] - x) * 0.55, b[1] + 5)
                out.append(poly([(x, y), a, m1, m2, m3, b], fill=snow, stroke=snow, stroke_width=1.5, stroke_linejoin="round"))
    return out


def pine(x, y, h, colour, snow=None, trunk="#5a3a22"):
    w = h * 0.42
    out = [rect(x - h * 0.04, y - h * 0.16, h * 0.08, h * 0.18, fill=trunk)]
    for i, (t0, sc) in enumerate(((0.0, 1.0), (0.3, 0.8), (0.56, 0.58))):
        by = y - h * 0.12 - h * t0 * 0.95
        ty = by - h * 0.5
        ww = w * sc
        out.append(poly([(x - ww, by), (x, ty), (x + ww, by)], fill=colour, stroke=colour, stroke_width=1.5,
                        stroke_linejoin="round"))
        if snow:
            out.append(poly([(x - ww * 0.45, ty + h * 0.27), (x, ty), (x + ww * 0.45, ty + h * 0.27),
                             (x + ww * 0.15, ty + h * 0.23), (x - ww * 0.1, ty + h * 0.29)], fill=snow))
    return out


def round_tree(x, y, r, colour, dark, trunk="#6a4426"):
    return [rect(x - r * 0.14, y - r * 0.9, r * 0.28, r * 0.95, r * 0.1, fill=trunk),
            circle(x - r * 0.45, y - r * 1.25, r * 0.7, fill=dark),
            circle(x + r * 0.45, y - r * 1.2, r * 0.72, fill=dark),
            circle(x, y - r * 1.6, r * 0.85, fill=colour),
            circle(x - r * 0.3, y - r * 1.8, r * 0.32, fill="#ffffff", fill_opacity=0.15)]


def cloud(x, y, s, opacity=0.85):
    parts = [(0, 0, 34), (-38, 12, 24), (40, 10, 26), (-14, 16, 26), (18, 18, 24)]
    return group([circle(x + dx * s, y + dy * s, r * s, fill="#ffffff") for dx, dy, r in parts]
                 + [rect(x - 60 * s, y + 14 * s, 122 * s, 22 * s, 11 * s, fill="#ffffff")], opacity=opacity)


def scatter(seed, count, x0, y0, x1, y1, fn):
    rnd = random.Random(seed)
    return [fn(rnd, rnd.uniform(x0, x1), rnd.uniform(y0, y1)) for _ in range(count)]


def sky(d, stops, y1):
    return rect(0, 0, SCENE_W, SCENE_H, fill=d.linear(0, 0, 0, y1, stops))


def glow_disc(d, x, y, r, colour, opacity):
    return circle(x, y, r, fill=d.radial(x, y, r, [(0, colour, opacity), (1, colour, 0)]))


def table_finish(d):
    """What every table has on top of its scene: a darker shelf for the stock row and a
    soft vignette, so the cards stay the brightest thing on the screen."""
    shelf = d.linear(0, 960, 0, SCENE_H, [(0, "#000000", 0), (0.45, "#000000", 0.22), (1, "#000000", 0.38)])
    vig = d.radial(360, 620, 780, [(0, "#000000", 0), (0.62, "#000000", 0), (1, "#000000", 0.42)])
    return [rect(0, 940, SCENE_W, SCENE_H - 940, fill=shelf), rect(0, 0, SCENE_W, SCENE_H, fill=vig)]


def scene_meadow(d):
    b = [sky(d, [(0, "#62b9e6"), (0.6, "#a6dcf0"), (1, "#e6f5dd")], 600)]
    b.append(glow_disc(d, 560, 230, 190, "#fff8d8", 0.9))
    b.append(circle(560, 230, 44, fill="#fff7cf", fill_opacity=0.95))
    b += [cloud(150, 270, 1.0), cloud(470, 360, 0.75), cloud(650, 170, 0.55, 0.7)]
    far = ridge(1, 580, 40)
    b.append(land(far, "#a4d6a9"))
    mid = ridge(2, 660, 46)
    b.append(land(mid, "#7dc06c"))
    for x in (70, 190, 560, 660):
        b += round_tree(x, ridge_y(mid, x) + 8, 20, "#5aa150", "#4a8c44")
    near = ridge(3, 790, 52)
    b.append(land(near, d.linear(0, 720, 0, 960, [(0, "#5fae55"), (1, "#448e41")])))
    ground = ridge(4, 950, 26)
    b.append(land(ground, d.linear(0, 920, 0, SCENE_H, [(0, "#3f8a3d"), (1, "#2a6630")])))
    cols = ["#ffffff", "#ffe066", "#ff9ec2", "#ffffff"]
    b += scatter(5, 70, 0, 800, 720, 1260, lambda r, x, y: circle(x, y, r.uniform(2, 4.5), fill=cols[r.randrange(4)],
                                                                  fill_opacity=0.85))
    return b


def scene_lake(d):
    b = [sky(d, [(0, "#4f9fe0"), (0.6, "#a9d6f2"), (1, "#f3efd9")], 610)]
    b.append(glow_disc(d, 180, 330, 220, "#ffffff", 0.5))
    b += [cloud(520, 230, 0.9, 0.75), cloud(130, 160, 0.6, 0.6)]
    b += mountain_range(peaks(11, 610, 120, 250, 5), "#90aad3", "#6f8cbc", "#f4f8fc")
    b += mountain_range(peaks(12, 630, 60, 140, 6), "#7091c0", "#587aab", "#e8f0f8")
    lake = d.linear(0, 620, 0, 800, [(0, "#9dd6f2"), (1, "#3f86c5")])
    b.append(rect(0, 620, SCENE_W, 190, fill=lake))
    b += scatter(13, 22, 20, 640, 700, 790, lambda r, x, y: rect(x, y, r.uniform(30, 90), 3, 1.5, fill="#ffffff",
                                                                 fill_opacity=r.uniform(0.25, 0.5)))
    shore = ridge(14, 800, 16, step=80)
    b.append(land(shore, "#5c9c57"))
    for x in range(10, 730, 46):
        y = ridge_y(shore, x) + 6
        b += pine(x + (x * 7) % 17, y, 48 + (x * 13) % 30, "#2f6a48")
    ground = ridge(15, 900, 22)
    b.append(land(ground, d.linear(0, 880, 0, SCENE_H, [(0, "#3f7f47"), (1, "#244f34")])))
    b += scatter(16, 26, 0, 1000, 720, 1270, lambda r, x, y: path("M%s %sQ%s %s %s %s" % (
        n(x), n(y), n(x + r.uniform(-4, 4)), n(y - 14), n(x + r.uniform(-8, 8)), n(y - 30)), fill="none", stroke="#6fae5a",
        stroke_width=3, stroke_linecap="round"))
    return b


def scene_forest(d):
    b = [sky(d, [(0, "#8fd0c0"), (0.7, "#d5eed6"), (1, "#eef6dc")], 560)]
    for x0 in (420, 520, 610):
        b.append(poly([(x0, -10), (x0 + 60, -10), (x0 - 240, 900), (x0 - 380, 900)], fill="#ffffff", fill_opacity=0.1))
    far = ridge(21, 560, 30)
    b.append(land(far, "#a3cdb0"))
    for x in range(-10, 740, 30):
        b += pine(x, ridge_y(far, x) + 10, 70 + (x * 7) % 30, "#8dbf9c", trunk="#8dbf9c")
    mid = ridge(22, 660, 34)
    b.append(land(mid, "#6aa57a"))
    for x in range(0, 740, 48):
        b += pine(x + 10, ridge_y(mid, x) + 12, 110 + (x * 11) % 40, "#4f8c63", trunk="#3f6a48")
    near = ridge(23, 800, 30)
    b.append(land(near, "#3f7a55"))
    for x in (30, 150, 600, 700):
        b += pine(x, ridge_y(near, x) + 20, 190, "#2c5f43", trunk="#4a3322")
    ground = ridge(24, 920, 20)
    b.append(land(ground, d.linear(0, 900, 0, SCENE_H, [(0, "#2f6446"), (1, "#17392a")])))

    def mushroom(r, x, y):
        s = r.uniform(0.7, 1.2)
        return group([rect(x - 3 * s, y - 10 * s, 6 * s, 10 * s, 2 * s, fill="#f3e6cf"),
                      path("M%s %sQ%s %s %s %sZ" % (n(x - 11 * s), n(y - 9 * s), n(x), n(y - 26 * s), n(x + 11 * s), n(y - 9 * s)),
                           fill="#e2453e"),
                      circle(x - 3 * s, y - 15 * s, 1.8 * s, fill="#ffffff"), circle(x + 4 * s, y - 13 * s, 1.4 * s, fill="#ffffff")])
    b += scatter(25, 9, 20, 1040, 700, 1250, mushroom)
    b += scatter(26, 24, 0, 500, 720, 1000, lambda r, x, y: glow_disc(d, x, y, 9, "#fff6a0", 0.8))
    return b


def scene_dusk(d):
    b = [sky(d, [(0, "#1d2150"), (0.35, "#4a3577"), (0.7, "#c0577a"), (0.88, "#f4a15e"), (1, "#ffd58e")], 640)]
    b += scatter(31, 60, 0, 0, 720, 420, lambda r, x, y: circle(x, y, r.uniform(0.8, 2.2), fill="#ffffff",
                                                                fill_opacity=r.uniform(0.4, 0.95)))
    b.append(glow_disc(d, 360, 640, 360, "#ffd08a", 0.7))
    b.append(circle(360, 640, 70, fill="#ffe6a8"))
    far = ridge(32, 640, 36)
    b.append(land(far, "#8c4a7c"))
    mid = ridge(33, 710, 44)
    b.append(land(mid, "#5c3368"))
    for x in (60, 170, 540, 640):
        b += round_tree(x, ridge_y(mid, x) + 10, 22, "#45264f", "#3a2046", trunk="#3a2046")
    near = ridge(34, 830, 44)
    b.append(land(near, "#3b2352"))
    ground = ridge(35, 950, 22)
    b.append(land(ground, d.linear(0, 930, 0, SCENE_H, [(0, "#2a1940"), (1, "#140c24")])))
    b += scatter(36, 18, 0, 760, 720, 1200, lambda r, x, y: glow_disc(d, x, y, 8, "#ffe27a", 0.85))
    return b


def scene_snow(d):
    b = [sky(d, [(0, "#3f76b8"), (0.55, "#7fb0de"), (1, "#cfe6f6")], 620)]
    b.append(glow_disc(d, 520, 300, 220, "#ffffff", 0.45))
    b += mountain_range(peaks(41, 630, 140, 280, 5), "#e7f0f8", "#b7cde4", "#ffffff")
    b += mountain_range(peaks(42, 660, 70, 150, 6), "#cfdff0", "#a9c2dc", "#f6fafd")
    hills = ridge(43, 730, 30)
    b.append(land(hills, "#d8e6f3"))
    for x in range(0, 740, 52):
        b += pine(x + (x * 5) % 19, ridge_y(hills, x) + 10, 70 + (x * 7) % 40, "#2f5d5a", snow="#ffffff")
    near = ridge(44, 850, 30)
    b.append(land(near, d.linear(0, 820, 0, SCENE_H, [(0, "#a9c4e0"), (0.5, "#7f9fc6"), (1, "#55769f")])))
    for x in (40, 680):
        b += pine(x, ridge_y(near, x) + 30, 200, "#264f4d", snow="#ffffff")
    b += scatter(45, 90, 0, 0, 720, 1280, lambda r, x, y: circle(x, y, r.uniform(1.5, 4), fill="#ffffff",
                                                                 fill_opacity=r.uniform(0.5, 0.95)))
    return b


def cactus(x, y, h, colour="#4e8a4c", dark="#3a6e3a"):
    w = h * 0.16
    return [rect(x - w / 2, y - h, w, h, w / 2, fill=colour),
            path("M%s %sL%s %sQ%s %s %s %sL%s %s" % (n(x - w / 2), n(y - h * 0.45), n(x - w * 1.5), n(y - h * 0.45),
                 n(x - w * 2), n(y - h * 0.45), n(x - w * 2), n(y - h * 0.6), n(x - w * 2), n(y - h * 0.78)),
                 fill="none", stroke=colour, stroke_width=w * 0.8, stroke_linecap="round", stroke_linejoin="round"),
            path("M%s %sL%s %sQ%s %s %s %sL%s %s" % (n(x + w / 2), n(y - h * 0.6), n(x + w * 1.4), n(y - h * 0.6),
                 n(x + w * 1.9), n(y - h * 0.6), n(x + w * 1.9), n(y - h * 0.72), n(x + w * 1.9), n(y - h * 0.88)),
                 fill="none", stroke=colour, stroke_width=w * 0.8, stroke_linecap="round", stroke_linejoin="round"),
            rect(x - w * 0.12, y - h * 0.95, w * 0.24, h * 0.9, w * 0.12, fill=dark, fill_opacity=0.6)]


def scene_desert(d):
    b = [sky(d, [(0, "#5da8dc"), (0.55, "#b9def0"), (1, "#fbe3b2")], 620)]
    b.append(glow_disc(d, 170, 250, 220, "#fffbe6", 0.85))
    b.append(circle(170, 250, 50, fill="#fffae0"))
    rnd = random.Random(51)
    for x, w, h in ((80, 170, 150), (470, 230, 200), (690, 150, 110)):
        top = 640 - h
        b.append(poly([(x - w / 2 - 30, 650), (x - w / 2, top + 12), (x - w / 2 + 14, top), (x + w / 2 - 14, top),
                       (x + w / 2, top + 12), (x + w / 2 + 30, 650)], fill="#d98a58"))
        b.append(poly([(x + w / 4, top), (x + w / 2 - 14, top), (x + w / 2, top + 12), (x + w / 2 + 30, 650), (x + w / 4 + 20, 650)],
                      fill="#bf6b42", fill_opacity=0.7))
        for k in range(3):
            yy = top + 30 + k * 34 + rnd.uniform(-6, 6)
            b.append(rect(x - w / 2 + 6, yy, w - 12, 4, 2, fill="#b9663e", fill_opacity=0.45))
    dune1 = ridge(52, 690, 34, step=90)
    b.append(land(dune1, "#f0bd7a"))
    dune2 = ridge(53, 800, 42, step=90)
    b.append(land(dune2, "#e3a461"))
    for x in (110, 600):
        b += cactus(x, ridge_y(dune2, x) + 14, 110)
    ground = ridge(54, 930, 26, step=90)
    b.append(land(ground, d.linear(0, 900, 0, SCENE_H, [(0, "#d28f4f"), (1, "#a4612f")])))
    b += scatter(55, 40, 0, 960, 720, 1270, lambda r, x, y: ellipse(x, y, r.uniform(3, 8), r.uniform(1.5, 3), fill="#8a4f26",
                                                                    fill_opacity=0.45))
    return b


TABLES = [scene_meadow, scene_lake, scene_forest, scene_dusk, scene_snow, scene_desert]


def placed_card(d, body, x, y, rot, scale=1.0):
    sh = [rect(3, 5, CARD_W, CARD_H, 10, fill="#000000", fill_opacity=0.25)]
    return group(sh + body, transform="translate(%s %s) rotate(%s) scale(%s) translate(-50 -70)" % (n(x), n(y), n(rot), n(scale)))


def start_scene(d):
    b = [sky(d, [(0, "#2f5fb8"), (0.45, "#73aee6"), (0.85, "#ffd79c"), (1, "#ffeac4")], 760)]
    b.append(rays(360, 770, 900, 18, d.radial(360, 770, 900, [(0, "#fff4cf", 0.5), (1, "#fff4cf", 0)]), 1, rot=-90))
    b.append(glow_disc(d, 360, 770, 300, "#fff1c0", 0.9))
    b += [cloud(120, 520, 0.9, 0.8), cloud(600, 600, 0.8, 0.75), cloud(540, 180, 0.6, 0.5)]
    b += mountain_range(peaks(61, 770, 150, 300, 5), "#93acd8", "#7390c2", "#f7faff")
    b += mountain_range(peaks(62, 790, 70, 160, 6), "#6f8fc6", "#5878b0", "#eaf1fa")
    tarn = d.linear(0, 780, 0, 880, [(0, "#bfe6f8"), (1, "#4a96d6")])
    b.append(ellipse(360, 830, 420, 70, fill=tarn))
    b.append(land(ridge(65, 875, 8), "#6cb85f"))
    b += scatter(63, 12, 120, 800, 600, 860, lambda r, x, y: rect(x, y, r.uniform(30, 80), 3, 1.5, fill="#ffffff",
                                                                  fill_opacity=0.45))
    left = [(-60, 700), (60, 760), (170, 840), (260, 900), (330, 1000), (300, 1300)]
    b.append(path(smooth_d(left) + "L-60 1300Z", fill="#5aa857"))
    right = [(780, 690), (660, 760), (560, 850), (470, 920), (420, 1010), (440, 1300)]
    b.append(path(smooth_d(right) + "L780 1300Z", fill="#4f9c4f"))
    for x, y, h in ((40, 790, 90), (110, 830, 70), (640, 780, 100), (570, 850, 70), (690, 860, 120)):
        b += pine(x, y, h, "#2f6a48")
    ground = ridge(64, 1000, 24)
    b.append(land(ground, d.linear(0, 980, 0, SCENE_H, [(0, "#3f8a3d"), (1, "#1f4d2b")])))
    b.append(glow_disc(d, 360, 330, 330, "#ffffff", 0.35))
    return b


# The fans of cards at the start screen's lower corners are sprites of their own: the
# background grows on wide screens and would push them off the bottom edge.
START_FANS = {
    "left": [("back", None, 60, 1150, -28), ("ai_", 13, 110, 1170, -12), ("hei_", 1, 165, 1200, 4)],
    "right": [("fang_", 12, 560, 1200, -6), ("mei_", 7, 620, 1170, 12), ("back", None, 680, 1150, 28)],
}
FAN_W, FAN_H, FAN_TOP = 350, 290, 1030  # each fan's box, laid out in the scene's coordinates


def start_fans():
    for side, spec in START_FANS.items():
        d = Defs()
        left = -60 if side == "left" else SCENE_W + 60 - FAN_W
        body = [placed_card(d, back_body(d) if kind == "back" else face_body(d, kind, rank), x - left, y - FAN_TOP, rot, 1.3)
                for kind, rank, x, y, rot in spec]
        save("ui/start_fan_" + side, FAN_W, FAN_H, body, d)


def scenery():
    for i, fn in enumerate(TABLES):
        d = Defs()
        save("bg/table_%d" % i, SCENE_W, SCENE_H, fn(d) + table_finish(d), d)
    d = Defs()
    save("bg/start", SCENE_W, SCENE_H, start_scene(d), d)
    start_fans()
    d = Defs()
    g = d.linear(0, 0, 0, SCENE_H, [(0, "#23386a"), (1, "#0d1830")])
    body = [rect(0, 0, SCENE_W, SCENE_H, fill=g), glow_disc(d, 360, 640, 300, "#5c8fe0", 0.35),
            circle(360, 640, 62, fill="none", stroke=GOLD, stroke_width=5, stroke_opacity=0.8),
            path(rounded_star_d(360, 640, 44, 13, count=4, rot=-90, round_=0.1), fill=GOLD_LIGHT, fill_opacity=0.85)]
    save("bg/cover", SCENE_W, SCENE_H, body, d)


# ----------------------------------------------------------------------------- golden garden

def golden_plant(d, cx, base, stage):
    """A golden plant in its plot: stage 0 grown (a coin flower), 1 budding, 2 sprouting, 3 just sown."""
    stem = "#4f8f2a"
    out = []
    if stage == 3:
        # a seed in a small hollow, a hint of green at its tip
        out.append(ellipse(cx, base - 6, 16, 6, fill="#5a3a1e", fill_opacity=0.55))
        out.append(ellipse(cx, base - 9, 8, 6, fill=d.linear(0, base - 15, 0, base - 3, [(0, "#ffe38a"), (1, "#c98a1e")]),
                           stroke="#8a5a12", stroke_width=1.5))
        out.append(path("M%s %sQ%s %s %s %s" % (n(cx), n(base - 14), n(cx + 2), n(base - 22), n(cx + 7), n(base - 24)),
                        fill="none", stroke="#7cc04a", stroke_width=3, stroke_linecap="round"))
        return out
    height = {2: 34, 1: 62, 0: 78}[stage]
    top = base - height
    out.append(path("M%s %sC%s %s %s %s %s %s" % (n(cx), n(base - 4), n(cx - 4), n(base - height * 0.4), n(cx + 4),
                                                  n(base - height * 0.7), n(cx), n(top)),
                    fill="none", stroke=stem, stroke_width=5, stroke_linecap="round"))
    leaf = d.linear(0, top, 0, base, [(0, "#b6ec7a"), (1, "#4f9a2c")])
    sizes = {2: [(0.55, 14)], 1: [(0.7, 17), (0.45, 15)], 0: [(0.72, 19), (0.5, 17)]}[stage]
    for i, (at, size) in enumerate(sizes):
        y = base - height * at
        side = -1 if i % 2 == 0 else 1
        out.append(path("M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
            n(cx), n(y), n(cx + side * size * 0.9), n(y - size * 0.9), n(cx + side * size * 1.6), n(y - size * 0.3),
            n(cx + side * size * 0.8), n(y + size * 0.3), n(cx), n(y)), fill=leaf, stroke="#3d7a22", stroke_width=1.4))
        out.append(path("M%s %sQ%s %s %s %s" % (n(cx), n(y), n(cx + side * size * 0.8), n(y - size * 0.3),
                                             n(cx + side * size * 1.4), n(y - size * 0.3)),
                        fill="none", stroke="#ffffff", stroke_width=1.2, stroke_opacity=0.45))
    if stage == 1:
        bud = d.linear(0, top - 14, 0, top + 6, [(0, "#fff0a8"), (1, "#d8951e")])
        out.append(ellipse(cx, top - 4, 9, 13, fill=bud, stroke="#9a6414", stroke_width=1.5))
        out.append(path("M%s %sL%s %sL%s %s" % (n(cx - 9), n(top + 2), n(cx), n(top + 8), n(cx + 9), n(top + 2)),
                        fill="#5aa22e", stroke="#3d7a22", stroke_width=1.2))
    if stage == 0:
        petal = d.linear(0, top - 30, 0, top + 22, [(0, "#fff6c0"), (0.5, GOLD_LIGHT), (1, "#e09a22")])
        for k in range(8):
            a = math.radians(k * 45)
            px, py = cx + 17 * math.cos(a), top + 17 * math.sin(a)
            out.append(ellipse(px, py, 11, 7, fill=petal, stroke="#b8761a", stroke_width=1.3,
                               transform="rotate(%s %s %s)" % (n(k * 45), n(px), n(py))))
        out += coin_art(d, cx, top, 13)
        out.append(sparkle_shape(cx + 24, top - 22, 6, "#ffffff", 0.9))
    return out


def butterfly(d, cx, cy, open_, colours):
    top, bottom, edge = colours
    g = d.linear(0, cy - 22, 0, cy + 18, [(0, top), (1, bottom)])
    out = []
    if open_:
        for side in (-1, 1):
            out.append(path("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
                n(cx), n(cy - 2), n(cx + side * 8), n(cy - 26), n(cx + side * 30), n(cy - 26), n(cx + side * 28), n(cy - 8),
                n(cx + side * 27), n(cy + 2), n(cx + side * 12), n(cy + 2), n(cx), n(cy)), fill=g, stroke=edge, stroke_width=1.6))
            out.append(path("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
                n(cx), n(cy + 1), n(cx + side * 14), n(cy + 2), n(cx + side * 22), n(cy + 10), n(cx + side * 16), n(cy + 18),
                n(cx + side * 10), n(cy + 22), n(cx + side * 3), n(cy + 12), n(cx), n(cy + 4)), fill=g, stroke=edge, stroke_width=1.6))
            out.append(circle(cx + side * 17, cy - 12, 4, fill="#ffffff", fill_opacity=0.6))
    else:
        out.append(path("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
            n(cx), n(cy + 4), n(cx - 4), n(cy - 18), n(cx + 10), n(cy - 30), n(cx + 20), n(cy - 24),
            n(cx + 22), n(cy - 12), n(cx + 10), n(cy), n(cx), n(cy + 4)), fill=g, stroke=edge, stroke_width=1.6))
        out.append(circle(cx + 12, cy - 18, 3.5, fill="#ffffff", fill_opacity=0.55))
    out.append(ellipse(cx, cy + 4, 3.2, 12, fill="#4a2f16"))
    out.append(path("M%s %sQ%s %s %s %sM%s %sQ%s %s %s %s" % (
        n(cx - 1), n(cy - 7), n(cx - 5), n(cy - 16), n(cx - 9), n(cy - 18), n(cx + 1), n(cy - 7), n(cx + 5), n(cy - 16),
        n(cx + 9), n(cy - 18)), fill="none", stroke="#4a2f16", stroke_width=1.5, stroke_linecap="round"))
    return out


def garden_button(name, w, h, top, mid, bottom, lip):
    d = Defs()
    g = d.linear(0, 6, 0, h - 10, [(0, top), (0.5, mid), (1, bottom)])
    gl = d.linear(0, 8, 0, 46, [(0, "#ffffff", 0.55), (1, "#ffffff", 0.05)])
    r = (h - 18) / 2
    body = [rect(6, 14, w - 12, h - 18, rx=r, fill="#000000", fill_opacity=0.25),
            rect(6, 10, w - 12, h - 18, rx=r, fill=lip),
            rect(6, 4, w - 12, h - 20, rx=r - 1, fill=g, stroke="#ffffff", stroke_width=4),
            rect(24, 11, w - 48, 30, rx=15, fill=gl)]
    save(name, w, h, body, d)


def garden():
    # the window's panel: a wooden frame round a sunny meadow
    d = Defs()
    w, h = 660, 1020
    wood = d.linear(0, 0, 0, h, [(0, "#c98a4a"), (0.5, "#a8672e"), (1, "#7e4a1e")])
    sky = d.linear(0, 30, 0, 420, [(0, "#8fd3ff"), (1, "#e6f7ff")])
    grass = d.linear(0, 300, 0, h - 30, [(0, "#9ad865"), (1, "#4f9a34")])
    body = [rect(0, 8, w, h - 8, rx=44, fill="#000000", fill_opacity=0.3),
            rect(0, 0, w, h - 8, rx=44, fill=wood, stroke="#5e3614", stroke_width=5),
            rect(22, 22, w - 44, h - 52, rx=30, fill=sky),
            path(smooth_d([(22, 330), (140, 290), (300, 320), (460, 280), (638, 315)]) + "L638 %s L22 %s Z" % (n(h - 30), n(h - 30)),
                 fill=grass),
            rect(22, 22, w - 44, h - 52, rx=30, fill="none", stroke="#5e3614", stroke_width=4)]
    body.append(glow_disc(d, 540, 110, 70, "#fff4b0", 0.9))
    body.append(circle(540, 110, 34, fill="#fff1a0"))
    body += cloud(120, 120, 0.9), cloud(380, 90, 0.7)
    for x, y in ((60, 60), (600, 60), (60, h - 70), (600, h - 70)):
        body.append(circle(x, y, 9, fill="#e8c48a", stroke="#5e3614", stroke_width=2))
    save("garden/panel", w, h, body, d)

    # the field: a raised bed of dark soil with furrows
    d = Defs()
    w, h = 600, 700
    soil = d.linear(0, 0, 0, h, [(0, "#8a5a34"), (1, "#5e3a1e")])
    body = [rect(0, 10, w, h - 10, rx=36, fill="#000000", fill_opacity=0.25),
            rect(0, 0, w, h - 10, rx=36, fill="#7a4a22", stroke="#4a2a10", stroke_width=5),
            rect(16, 16, w - 32, h - 42, rx=26, fill=soil)]
    for i in range(6):
        y = 70 + i * 105
        body.append(path("M40 %sQ%s %s %s %s" % (n(y), n(w / 2), n(y + 10), n(w - 40), n(y)), fill="none", stroke="#4a2c14",
                         stroke_width=4, stroke_opacity=0.5, stroke_linecap="round"))
    save("garden/field", w, h, body, d)

    # one plot: a soil mound
    d = Defs()
    g = d.radial(50, 30, 60, [(0, "#a8734a"), (1, "#6a4222")])
    save("garden/plot", 110, 60, [ellipse(55, 34, 52, 22, fill="#3a220e", fill_opacity=0.5),
                                  ellipse(55, 30, 50, 20, fill=g, stroke="#4a2a10", stroke_width=2),
                                  ellipse(44, 24, 20, 6, fill="#ffffff", fill_opacity=0.12)], d)

    # the plants: [0] grown, [1] just sown, [2] sprouting, [3] budding
    for name, stage in (("garden/plant_grown", 0), ("garden/plant_sown", 3), ("garden/plant_sprout", 2),
                        ("garden/plant_bud", 1)):
        d = Defs()
        save(name, 90, 120, golden_plant(d, 45, 116, stage), d)

    # a corner spot: a little bush with flowers where a butterfly rests
    d = Defs()
    leaf = d.radial(50, 40, 50, [(0, "#8fdc5a"), (1, "#3f8a2a")])
    body = [ellipse(50, 70, 44, 10, fill="#000000", fill_opacity=0.2)]
    for x, y, r in ((28, 50, 24), (72, 50, 24), (50, 36, 28)):
        body.append(circle(x, y, r, fill=leaf, stroke="#2f6a1e", stroke_width=2))
    for x, y, c in ((30, 40, "#ff8ab0"), (66, 34, "#ffe066"), (50, 58, "#ffffff"), (78, 56, "#ff8ab0")):
        body += [circle(x, y, 6, fill=c, stroke="#c05a7a", stroke_width=1), circle(x, y, 2, fill="#ffb020")]
    save("garden/spot", 100, 80, body, d)

    d = Defs()
    save("garden/butterfly_ready", 70, 60, butterfly(d, 35, 30, True, ("#fff2a0", "#f0a020", "#8a5210")), d)
    d = Defs()
    save("garden/butterfly_growing", 70, 60, butterfly(d, 30, 34, False, ("#d8ecff", "#7aa8e0", "#3a5a8a")), d)

    # buttons: the collect button waiting (grey), the speed-up video (blue)
    garden_button("garden/btn_wait", 250, 100, "#d6dbe2", "#a4acb8", "#7a8494", "#4e5664")
    garden_button("garden/btn_speed", 250, 100, "#9ad8ff", "#3f9be8", "#1f62b8", "#16407e")

    # the countdown's pill and the home button's bar
    d = Defs()
    g = d.linear(0, 0, 0, 56, [(0, "#3a2410"), (1, "#5e3a1e")])
    save("garden/time_bg", 220, 56, [pill(2, 2, 216, 52, fill=g, stroke="#ffe08a", stroke_width=3)], d)
    d = Defs()
    g = d.linear(0, 0, 0, 34, [(0, "#4a5670"), (1, "#2a3248")])
    save("garden/bar_growing", 120, 34, [pill(2, 2, 116, 30, fill=g, stroke="#ffffff", stroke_width=2.5)], d)
    # the ready bar reads "READY" in the game's own letters
    d = Defs()
    g = d.linear(0, 0, 0, 34, [(0, "#ffe27a"), (1, "#e08a1a")])
    save("garden/bar_ready", 120, 34, [pill(2, 2, 116, 30, fill=g, stroke="#ffffff", stroke_width=2.5),
                                       label("READY", 60, 9, 16, 4, [("#7a3e0a", 3), ("#ffffff", 0)], track=6)], d)


# ----------------------------------------------------------------------------- start screen UI

def start_ui():
    d = Defs()
    w, h = 640, 300
    cx = w / 2
    body = [ellipse(cx, 160, 318, 138, fill=d.radial_ellipse(cx, 160, 318, 138, [(0, "#ffffff", 0.5), (1, "#ffffff", 0)]))]
    for x, rot in ((cx - 60, -20), (cx, -4), (cx + 60, 14)):
        body.append(placed_card(d, back_body(d) if x != cx else face_body(d, "hei_", 1), x, 92, rot, 0.78))
    body.append(placed_card(d, face_body(d, "ai_", 1), cx + 60, 96, 14, 0.78))
    gold = d.linear(0, 150, 0, 240, [(0, "#fffbe6"), (0.4, GOLD_LIGHT), (0.75, GOLD), (1, "#d88a1a")])
    body.append(label("TARNVALE", cx, 156, 76, 19, [("#0f1f44", 22, None, 6), ("#0f1f44", 18), ("#ffffff", 9), (gold, 0),
                                                  ("#ffffff", -13, 0.45, -3)], track=25, bend=14))
    for x, y, s in ((70, 70, 16), (575, 62, 14), (120, 286, 10), (530, 288, 11)):
        body.append(sparkle_shape(x, y, s, "#ffffff"))
    save("ui/logo", w, h, body, d)
    d = Defs()
    g = d.linear(0, 0, 0, 50, [(0, "#0b1328"), (1, "#243661")])
    save("ui/loading_frame", 470, 50, [pill(2, 2, 466, 46, fill=g, stroke="#ffffff", stroke_width=3, stroke_opacity=0.9),
                                       pill(8, 8, 454, 34, fill="#000000", fill_opacity=0.35)], d)
    d = Defs()
    g = d.linear(0, 0, 0, 30, [(0, "#b8f56a"), (0.5, "#5fcf3a"), (1, "#2e9a2a")])
    body = [pill(0, 0, 450, 30, fill=g)]
    stripes = "".join("M%s 2L%s 2L%s 28L%s 28Z" % (n(x), n(x + 14), n(x + 4), n(x - 10)) for x in range(28, 420, 30))
    body.append(path(stripes, fill="#ffffff", fill_opacity=0.16))
    body.append(pill(10, 4, 430, 8, fill="#ffffff", fill_opacity=0.45))
    save("ui/loading_fill", 450, 30, body, d)
    d = Defs()
    w, h = 320, 124
    g = d.linear(0, 6, 0, 110, [(0, "#a6f07a"), (0.5, "#4fc23c"), (1, "#22892c")])
    gl = d.linear(0, 8, 0, 56, [(0, "#ffffff", 0.6), (1, "#ffffff", 0.05)])
    body = [pill(6, 14, w - 12, 104, fill="#000000", fill_opacity=0.25),
            pill(6, 10, w - 12, 104, fill="#165e22"),
            pill(6, 4, w - 12, 102, fill=g, stroke="#ffffff", stroke_width=4),
            pill(24, 12, w - 48, 38, fill=gl),
            label("PLAY", w / 2, 32, 48, 12, [("#165e22", 10, None, 3), ("#165e22", 9), ("#ffffff", 0)], track=16)]
    save("ui/play_btn", w, h, body, d)
    # the social login button's two looks; a plain person badge, no network's mark
    for name, word, top, bottom, lip in (("ui/login_btn", "LOG IN", "#6aa8ff", "#2f5fd0", "#1a3a8a"),
                                         ("ui/logout_btn", "LOG OUT", "#aab4c8", "#5d6980", "#363f52")):
        d = Defs()
        w, h = 260, 84
        g = d.linear(0, 4, 0, 76, [(0, top), (1, bottom)])
        body = [pill(4, 10, w - 8, 70, fill=lip), pill(4, 4, w - 8, 70, fill=g, stroke="#ffffff", stroke_width=3),
                pill(18, 10, w - 36, 24, fill="#ffffff", fill_opacity=0.25),
                circle(42, 39, 22, fill="#ffffff"),
                circle(42, 33, 7.5, fill=bottom),
                path("M29 52C29 44 35 41 42 41C49 41 55 44 55 52Z", fill=bottom),
                label(word, 156, 27 + (24 - fit_cap(word, 24, 8, 160)) / 2, fit_cap(word, 24, 8, 160), 6, [(lip, 5), ("#ffffff", 0)],
                      track=8)]
        save(name, w, h, body, d)


# ----------------------------------------------------------------------------- sticker album
# Five themed pages of twelve stickers, each face a simple silhouette in colour that reads at
# the album grid's small size (160 x 190 on the page). Motifs are drawn in a 100 x 100 box
# centred on (0, 0), y down, and placed on the card. paster/K/Kka1..12 are the faces of page
# K, paster/K/Kback_1..5 the backs by rarity, paster/kuang_1..5 the empty slots by rarity.

STICKER_W, STICKER_H = 180, 220
PAGE_LOOKS = [  # card top, card bottom, rim
    ("#eaf8d6", "#a9dc84", "#5f9c3a"),
    ("#d8f3ff", "#74c6ec", "#2a7fb4"),
    ("#e6edff", "#a2b9f2", "#4d64b8"),
    ("#fbeedb", "#dcb47e", "#9a6a30"),
    ("#ffe9f1", "#f3aac6", "#b64d7c"),
]
RARITY_RIMS = ["#9aa4b2", "#58b65a", "#3d8fe0", "#a35be0", "#f0b52a"]
PAGE_TITLES = ["ORCHARD", "SEA LIFE", "WEATHER", "TOOLS", "BIRDS"]
OUT = "#2b2230"  # the outline every motif shares


def o(w=3.2):
    return {"stroke": OUT, "stroke_width": w, "stroke_linejoin": "round", "stroke_linecap": "round"}


def leaf(x, y, rot, size=1.0, fill="#4caf50"):
    return group(path("M0 0C6 -10 18 -12 26 -6C18 2 8 4 0 0Z", fill=fill, **o(2.4)),
                 transform="translate(%s %s) rotate(%s) scale(%s)" % (n(x), n(y), n(rot), n(size)))


def eye(x, y, r=4.2):
    return circle(x, y, r, fill=OUT) + circle(x - r * 0.35, y - r * 0.35, r * 0.35, fill="#ffffff")


# --- page 1: orchard
def m_apple():
    return [path("M0 -26C14 -38 40 -30 40 -2C40 26 20 42 0 34C-20 42 -40 26 -40 -2C-40 -30 -14 -38 0 -26Z", fill="#e53935", **o()),
            path("M-24 -14C-28 -6 -28 4 -24 12", fill="none", stroke="#ffffff", stroke_width=5, stroke_opacity=0.5, stroke_linecap="round"),
            path("M0 -26C0 -34 2 -40 6 -44", fill="none", **o(4)), leaf(4, -38, -20)]


def m_pear():
    return [path("M0 -36C10 -36 14 -24 14 -14C14 -6 32 4 32 20C32 36 18 44 0 44C-18 44 -32 36 -32 20C-32 4 -14 -6 -14 -14C-14 -24 -10 -36 0 -36Z",
                 fill="#b5cc3a", **o()), path("M0 -36L2 -46", fill="none", **o(4)), leaf(2, -42, -30, 0.9)]


def m_cherries():
    return [path("M-16 10C-12 -10 0 -30 8 -42M18 14C16 -8 12 -26 8 -42", fill="none", stroke="#5d8a2a", stroke_width=4, stroke_linecap="round"),
            circle(-18, 22, 17, fill="#c62834", **o()), circle(18, 24, 17, fill="#d8323f", **o()),
            circle(-24, 16, 4, fill="#ffffff", fill_opacity=0.6), circle(12, 18, 4, fill="#ffffff", fill_opacity=0.6), leaf(8, -42, 10)]


def m_banana():
    return [path("M-40 -18C-30 24 16 40 42 14C44 10 42 6 38 8C14 24 -18 12 -28 -20Z", fill="#ffd54a", **o()),
            path("M-40 -18L-34 -28L-28 -20", fill="#7a5a2a", **o(2.6))]


def m_grapes():
    body = [path("M0 -36L2 -44", fill="none", **o(4)), leaf(2, -40, -10, 1.1)]
    for x, y in ((-16, -22), (0, -22), (16, -22), (-8, -6), (8, -6), (-16, -6), (16, -6), (0, 10), (-8, 24), (8, 10), (0, 36)):
        body.append(circle(x, y, 9.5, fill="#7b3fa0", **o(2.4)))
    return body


def m_strawberry():
    body = [path("M-34 -16C-34 -30 34 -30 34 -16C34 8 10 40 0 42C-10 40 -34 8 -34 -16Z", fill="#e8323c", **o())]
    for x, y in ((-18, -8), (0, -12), (18, -8), (-10, 6), (10, 6), (0, 20), (-20, 10), (20, 10)):
        body.append(ellipse(x, y, 2, 3, fill="#ffe37a"))
    body.append(path("M-24 -22L-12 -30L-6 -40L0 -30L8 -42L12 -30L26 -24L10 -20L0 -16L-12 -20Z", fill="#3f9d3a", **o(2.4)))
    return body


def m_lemon():
    return [path("M-44 0C-36 -34 36 -34 44 0C36 34 -36 34 -44 0Z", fill="#ffe14d", **o()),
            ellipse(-10, -10, 14, 6, fill="#ffffff", fill_opacity=0.45), leaf(18, -26, -30)]


def m_orange():
    body = [circle(0, 4, 38, fill="#ff9a1f", **o()), leaf(0, -34, -40, 1.1), circle(0, -32, 3, fill="#5d4a2a")]
    for x, y in ((-14, -4), (12, 12), (-4, 22), (18, -10), (-20, 16)):
        body.append(circle(x, y, 1.8, fill="#c96a00"))
    return body


def m_watermelon():
    body = [path("M-44 -8L44 -8C44 20 24 40 0 40C-24 40 -44 20 -44 -8Z", fill="#3e9d40", **o()),
            path("M-36 -8L36 -8C36 14 20 30 0 30C-20 30 -36 14 -36 -8Z", fill="#ff5a5f")]
    for x, y in ((-18, 4), (0, 12), (18, 4), (-8, -1), (9, -1)):
        body.append(ellipse(x, y, 2.4, 3.6, fill=OUT))
    return body


def m_pineapple():
    body = [path("M-10 -20L-20 -46L-4 -30L0 -50L4 -30L20 -46L10 -20Z", fill="#3f9d3a", **o(2.6)),
            ellipse(0, 14, 26, 34, fill="#f5b731", **o())]
    body.append(path("M-20 -6L12 38M-8 -18L22 22M-24 14L-2 44M20 -6L-12 38M8 -18L-22 22M24 14L2 44",
                     fill="none", stroke="#b87a12", stroke_width=2.4))
    return body


def m_peach():
    return [path("M0 -28C18 -40 40 -22 38 4C36 28 18 40 0 40C-18 40 -36 28 -38 4C-40 -22 -18 -40 0 -28Z", fill="#ffb08a", **o()),
            path("M0 -28C-8 -10 -8 20 0 40", fill="none", stroke="#e07a5a", stroke_width=3),
            ellipse(-18, -6, 8, 12, fill="#ffffff", fill_opacity=0.35), leaf(2, -30, -60, 1.1)]


def m_avocado():
    return [path("M0 -42C14 -42 18 -22 24 -8C32 8 34 40 0 42C-34 40 -32 8 -24 -8C-18 -22 -14 -42 0 -42Z", fill="#3b7d2a", **o()),
            path("M0 -32C10 -32 12 -16 17 -5C23 8 24 32 0 33C-24 32 -23 8 -17 -5C-12 -16 -10 -32 0 -32Z", fill="#d8e88a"),
            circle(0, 14, 13, fill="#8a5a2e", **o(2.4))]


# --- page 2: sea life
def m_fish():
    return [path("M-30 0C-18 -26 20 -26 30 0C20 26 -18 26 -30 0Z", fill="#ff8a2a", **o()),
            path("M26 0L46 -18L44 18Z", fill="#ff6a1a", **o()), path("M-6 -18C-2 -8 -2 8 -6 18", fill="none", stroke="#ffffff", stroke_width=4),
            eye(-18, -4)]


def m_crab():
    return [path("M-26 16L-40 26M-22 22L-32 34M26 16L40 26M22 22L32 34", fill="none", **o(4)),
            path("M-24 -6L-34 -26M24 -6L34 -26", fill="none", **o(4)),
            path("M-44 -30C-44 -44 -26 -44 -26 -32L-34 -30Z", fill="#e8423a", **o(2.6)),
            path("M44 -30C44 -44 26 -44 26 -32L34 -30Z", fill="#e8423a", **o(2.6)),
            ellipse(0, 8, 30, 20, fill="#e8423a", **o()), path("M-8 -10L-8 -22M8 -10L8 -22", fill="none", **o(3)),
            eye(-8, -24, 4.5), eye(8, -24, 4.5)]


def m_octopus():
    body = []
    for x in (-30, -12, 12, 30):
        body.append(path("M%s 6C%s 24 %s 30 %s 42" % (n(x * 0.7), n(x), n(x * 1.2 - 6), n(x * 1.2)), fill="none",
                         stroke="#9b4fc0", stroke_width=10, stroke_linecap="round"))
    body += [path("M-30 8C-34 -30 34 -30 30 8Z", fill="#b060d6", **o()), eye(-10, -6, 5), eye(10, -6, 5)]
    return body


def m_starfish():
    return [path(rounded_star_d(0, 4, 46, 20, 5, -90, 0.22), fill="#ff9f43", **o()),
            circle(0, 4, 3, fill="#ffdfb0"), circle(-14, -2, 2.4, fill="#ffdfb0"), circle(14, -2, 2.4, fill="#ffdfb0"),
            circle(-8, 16, 2.4, fill="#ffdfb0"), circle(8, 16, 2.4, fill="#ffdfb0")]


def m_shell():
    return [path("M0 36L-40 -4C-34 -30 34 -30 40 -4Z", fill="#ffc9b0", **o()),
            path("M0 36L-24 -22M0 36L-8 -28M0 36L8 -28M0 36L24 -22", fill="none", stroke="#d9826a", stroke_width=3),
            path("M-10 34L10 34L6 44L-6 44Z", fill="#ffb79a", **o(2.4))]


def m_whale():
    return [path("M-40 4C-40 -22 20 -26 32 -4C38 6 46 0 48 -12C52 6 46 20 34 20C20 34 -40 32 -40 4Z", fill="#3b7fd0", **o()),
            path("M-34 12C-14 24 16 24 30 16", fill="none", stroke="#bfe0ff", stroke_width=5, stroke_linecap="round"),
            eye(-22, -2), path("M-10 -26C-14 -36 -18 -40 -24 -42M-10 -26C-6 -38 -2 -42 4 -44", fill="none", stroke="#6ec6ff", stroke_width=4, stroke_linecap="round")]


def m_jellyfish():
    body = []
    for x in (-18, -6, 6, 18):
        body.append(path("M%s 6C%s 18 %s 28 %s 44" % (n(x), n(x + 8), n(x - 8), n(x)), fill="none", stroke="#e98fd8",
                         stroke_width=4, stroke_linecap="round"))
    body += [path("M-32 8C-32 -36 32 -36 32 8C20 2 10 12 0 6C-10 12 -20 2 -32 8Z", fill="#f5a6e6", **o()),
             ellipse(-10, -14, 8, 5, fill="#ffffff", fill_opacity=0.6)]
    return body


def m_puffer():
    body = []
    for i in range(12):
        a = math.radians(i * 30)
        body.append(path("M%s %s L%s %s" % (n(30 * math.cos(a)), n(30 * math.sin(a)), n(42 * math.cos(a)), n(42 * math.sin(a))),
                         fill="none", **o(3.6)))
    body += [circle(0, 0, 32, fill="#ffd84a", **o()), ellipse(0, 14, 20, 10, fill="#fff3c0"), eye(-12, -6, 5), eye(10, -6, 5),
             circle(0, 6, 4, fill="#e0707a")]
    return body


def m_turtle():
    return [ellipse(-36, 4, 10, 8, fill="#7ccf6a", **o(2.6)), ellipse(-18, 24, 8, 6, fill="#7ccf6a", **o(2.4)),
            ellipse(18, 24, 8, 6, fill="#7ccf6a", **o(2.4)), ellipse(30, 10, 5, 4, fill="#7ccf6a", **o(2.2)),
            path("M-26 12C-26 -26 26 -26 26 12Z", fill="#3f8a3a", **o()),
            path("M-8 -8L8 -8L12 4L0 10L-12 4Z", fill="#6fb85e"), eye(-38, 2, 2.6)]


def m_squid():
    body = []
    for x in (-12, -4, 4, 12):
        body.append(path("M%s 14C%s 28 %s 34 %s 46" % (n(x), n(x * 1.5), n(x * 2), n(x * 1.6)), fill="none", stroke="#ff7f6a",
                         stroke_width=5, stroke_linecap="round"))
    body += [path("M0 -46L18 -10L16 16L-16 16L-18 -10Z", fill="#ff9a80", **o()), path("M-18 -10L-30 -22L-16 -26Z", fill="#ff9a80", **o(2.4)),
             path("M18 -10L30 -22L16 -26Z", fill="#ff9a80", **o(2.4)), eye(-7, 4), eye(7, 4)]
    return body


def m_shark():
    return [path("M-46 6C-30 -16 10 -20 34 -4L46 -20L42 6L46 26L32 14C10 26 -30 26 -46 6Z", fill="#8fa3b8", **o()),
            path("M-6 -14L4 -36L14 -12Z", fill="#8fa3b8", **o()), path("M-40 8C-24 18 6 20 28 12", fill="none", stroke="#ffffff", stroke_width=5, stroke_linecap="round"),
            path("M-36 10L-32 14L-28 10L-24 14L-20 10", fill="none", stroke="#ffffff", stroke_width=2), eye(-26, -2, 3.6)]


def m_ray():
    return [path("M0 -30C18 -20 36 -4 46 8C30 10 14 14 0 24C-14 14 -30 10 -46 8C-36 -4 -18 -20 0 -30Z", fill="#4f7ea6", **o()),
            path("M0 24C2 32 6 40 16 46", fill="none", **o(3.4)), eye(-8, -8, 3.4), eye(8, -8, 3.4),
            path("M-6 6C-2 9 2 9 6 6", fill="none", stroke="#c9e2f5", stroke_width=2.4)]


# --- page 3: weather
def m_sun():
    body = []
    for i in range(12):
        a = math.radians(i * 30)
        body.append(path("M%s %s L%s %s" % (n(30 * math.cos(a)), n(30 * math.sin(a)), n(46 * math.cos(a)), n(46 * math.sin(a))),
                         fill="none", stroke="#ffb300", stroke_width=6, stroke_linecap="round"))
    body += [circle(0, 0, 26, fill="#ffd83a", **o()), ellipse(-8, -8, 8, 5, fill="#ffffff", fill_opacity=0.6)]
    return body


def cloud_d(cx, cy, s=1.0):
    def p(x, y):
        return "%s %s" % (n(cx + x * s), n(cy + y * s))
    return ("M%sC%s %s %sC%s %s %sC%s %s %sC%s %s %sZ" % (
        p(-36, 14), p(-48, 14), p(-48, -10), p(-30, -8), p(-30, -30), p(-2, -34), p(4, -16),
        p(12, -32), p(40, -26), p(36, -4), p(52, -4), p(52, 14), p(36, 14)))


def m_cloud():
    return [path(cloud_d(0, 6, 1.05), fill="#ffffff", **o()), ellipse(-14, -8, 10, 5, fill="#e8f0ff")]


def m_rain():
    body = [path(cloud_d(0, -8, 0.95), fill="#cfd8e6", **o())]
    for x, y in ((-22, 22), (0, 30), (22, 22), (-11, 40), (11, 40)):
        body.append(path("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
            n(x), n(y - 8), n(x + 6), n(y), n(x + 5), n(y + 6), n(x), n(y + 6), n(x - 5), n(y + 6), n(x - 6), n(y), n(x), n(y - 8)),
            fill="#3d9df0", **o(2)))
    return body


def m_storm():
    return [path(cloud_d(0, -12, 0.95), fill="#8a94a8", **o()),
            path("M4 4L-12 28L0 28L-8 48L16 18L4 18L12 4Z", fill="#ffd83a", **o(2.8))]


def m_snowflake():
    body = []
    for i in range(6):
        a = math.radians(i * 60 - 90)
        ca, sa = math.cos(a), math.sin(a)
        body.append(path("M0 0L%s %s" % (n(42 * ca), n(42 * sa)), fill="none", stroke="#4aa8e8", stroke_width=7, stroke_linecap="round"))
        for r, w in ((26, 10), (14, 7)):
            b = a + math.radians(90)
            x, y = r * ca, r * sa
            body.append(path("M%s %sL%s %sL%s %s" % (n(x + w * math.cos(b) - 6 * ca), n(y + w * math.sin(b) - 6 * sa), n(x + 4 * ca), n(y + 4 * sa),
                                                   n(x - w * math.cos(b) - 6 * ca), n(y - w * math.sin(b) - 6 * sa)),
                             fill="none", stroke="#4aa8e8", stroke_width=5, stroke_linecap="round", stroke_linejoin="round"))
    body.append(circle(0, 0, 7, fill="#ffffff", **o(2.4)))
    return body


def m_rainbow():
    body = []
    for i, col in enumerate(("#e53935", "#ff9800", "#ffeb3b", "#43a047", "#1e88e5", "#7e57c2")):
        r = 44 - i * 6
        body.append(path("M%s 20A%s %s 0 0 1 %s 20" % (n(-r), n(r), n(r), n(r)), fill="none", stroke=col, stroke_width=6.5))
    body += [path(cloud_d(-34, 24, 0.4), fill="#ffffff", **o(2.4)), path(cloud_d(34, 24, 0.4), fill="#ffffff", **o(2.4))]
    return body


def m_moon():
    return [path("M10 -40C-16 -36 -34 -14 -32 10C-30 34 -6 46 18 40C-4 30 -14 8 -8 -12C-4 -26 4 -36 10 -40Z", fill="#ffe27a", **o()),
            circle(22, -20, 3, fill="#ffe27a"), path(rounded_star_d(28, 10, 9, 4, 5, -90, 0.1), fill="#ffffff")]


def m_star():
    return [path(rounded_star_d(0, 4, 46, 20, 5, -90, 0.12), fill="#ffd23a", **o()),
            path(rounded_star_d(-6, -2, 16, 7, 5, -90, 0.1), fill="#fff3b0")]


def m_umbrella():
    return [path("M0 -2L0 34C0 44 -14 44 -14 34", fill="none", **o(5)),
            path("M-44 -2C-44 -30 -22 -42 0 -42C22 -42 44 -30 44 -2C36 -8 26 -8 22 -2C16 -8 6 -8 0 -2C-6 -8 -16 -8 -22 -2C-26 -8 -36 -8 -44 -2Z",
                 fill="#e53950", **o()), path("M0 -42C-10 -30 -14 -14 -22 -2M0 -42C10 -30 14 -14 22 -2", fill="none", stroke="#ff98a6", stroke_width=3)]


def m_wind():
    return [path("M-40 -20L14 -20C26 -20 30 -36 18 -38C10 -40 6 -32 8 -28", fill="none", stroke="#5aa0d8", stroke_width=7, stroke_linecap="round"),
            path("M-44 0L28 0C42 0 46 18 32 22C24 24 20 16 22 12", fill="none", stroke="#7fb9e6", stroke_width=7, stroke_linecap="round"),
            path("M-34 20L4 20C16 20 18 36 8 38", fill="none", stroke="#5aa0d8", stroke_width=7, stroke_linecap="round")]


def m_tornado():
    body = []
    for i, (y, rx) in enumerate(((-32, 40), (-18, 32), (-4, 24), (10, 17), (24, 11), (36, 6))):
        body.append(ellipse(i * 3 - 6, y, rx, 7, fill="#9aa6b8" if i % 2 == 0 else "#b8c2d2", **o(2.6)))
    return body


def m_thermometer():
    return [path("M-9 -40C-9 -48 9 -48 9 -40L9 14C18 19 22 26 22 32C22 44 12 50 0 50C-12 50 -22 44 -22 32C-22 26 -18 19 -9 14Z",
                 fill="#ffffff", **o()), path("M-3 -10L3 -10L3 20L-3 20Z", fill="#e53935"), circle(0, 32, 13, fill="#e53935"),
            path("M14 -32L20 -32M14 -20L20 -20M14 -8L20 -8", fill="none", **o(2.4))]


# --- page 4: workshop tools
def m_hammer():
    return [path("M-4 -10L6 -10L10 44L-8 44Z", fill="#b77a42", **o()),
            path("M-30 -34L26 -34L30 -24L30 -10L-30 -10L-40 -22Z", fill="#8c98a8", **o())]


def m_wrench():
    return [group(path("M-7 -26L7 -26L7 34C7 42 -7 42 -7 34Z", fill="#9aa8b8", **o()) +
                  path("M-20 -34C-20 -52 20 -52 20 -34C20 -22 12 -16 0 -16C-12 -16 -20 -22 -20 -34Z", fill="#9aa8b8", **o()) +
                  path("M-7 -50L-7 -34L7 -34L7 -50Z", fill=PAGE_LOOKS[3][0], **o(2.6)), transform="rotate(40)")]


def m_screwdriver():
    return [group(path("M-3 -4L3 -4L3 36L0 42L-3 36Z", fill="#b8c4d0", **o(2.6)) +
                  path("M-11 -44C-11 -50 11 -50 11 -44L11 -6L-11 -6Z", fill="#f0b429", **o()) +
                  path("M-4 -40L-4 -12M4 -40L4 -12", fill="none", stroke="#b87a12", stroke_width=2.4), transform="rotate(35)")]


def m_saw():
    return [path("M-30 -8L34 -8L34 16" + "".join("L%s 22L%s 16" % (n(34 - i * 8 - 4), n(34 - i * 8 - 8)) for i in range(8)) + "Z",
                 fill="#c4ccd6", **o(2.8)),
            path("M-30 -16L-48 -16C-52 -16 -52 28 -48 28L-30 28Z", fill="#d9534f", **o()),
            path("M-44 -4L-36 -4L-36 16L-44 16Z", fill=PAGE_LOOKS[3][1]), circle(20, 2, 2.4, fill=OUT)]


def m_brush():
    return [group(path("M-5 -6L5 -6L6 40L-6 40Z", fill="#c0894e", **o()) +
                  path("M-8 -14L8 -14L8 -4L-8 -4Z", fill="#b8c4d0", **o(2.6)) +
                  path("M-8 -14C-10 -30 -6 -42 0 -48C6 -42 10 -30 8 -14Z", fill="#3d8fe0", **o()), transform="rotate(30)")]


def m_axe():
    return [path("M-4 -36L6 -36L8 44L-6 44Z", fill="#b77a42", **o()),
            path("M6 -32C22 -40 38 -34 40 -18C38 -4 22 2 6 -4Z", fill="#9aa8b8", **o()),
            path("M34 -30C40 -22 40 -12 34 -6", fill="none", stroke="#ffffff", stroke_width=3)]


def m_shovel():
    return [path("M-4 -44L4 -44L4 6L-4 6Z", fill="#b77a42", **o()), path("M-12 -48L12 -48L12 -40L-12 -40Z", fill="#b77a42", **o(2.6)),
            path("M-18 6L18 6L18 26C18 38 8 46 0 48C-8 46 -18 38 -18 26Z", fill="#8c98a8", **o())]


def m_ruler():
    marks = "".join("M%s -6L%s %s" % (n(-34 + i * 8.5), n(-34 + i * 8.5), n(6 if i % 2 == 0 else 0)) for i in range(9))
    return [group(path("M-44 -14L44 -14L44 14L-44 14Z", fill="#ffd23a", **o()) + path(marks, fill="none", **o(2.4)),
                  transform="rotate(-30)")]


def m_nut():
    pts = [(36 * math.cos(math.radians(a)), 36 * math.sin(math.radians(a))) for a in range(0, 360, 60)]
    return [poly(pts, fill="#9aa8b8", **o()), circle(0, 0, 15, fill=PAGE_LOOKS[3][0], **o()),
            path("M-20 -24L-8 -30", fill="none", stroke="#ffffff", stroke_width=4, stroke_linecap="round")]


def m_key():
    return [group(circle(0, -26, 18, fill="#f0b429", **o()) + circle(0, -26, 7, fill=PAGE_LOOKS[3][0], **o(2.4)) +
                  path("M-5 -9L5 -9L5 44L-5 44Z", fill="#f0b429", **o()) +
                  path("M5 22L16 22L16 30L5 30M5 36L13 36L13 44L5 44", fill="#f0b429", **o(2.6)), transform="rotate(30)")]


def m_scissors():
    return [path("M-6 -44L12 8M6 -44L-12 8", fill="none", stroke="#9aa8b8", stroke_width=7, stroke_linecap="round"),
            path("M-6 -44L12 8M6 -44L-12 8", fill="none", stroke=OUT, stroke_width=1.6),
            circle(-16, 24, 14, fill="none", stroke="#e53935", stroke_width=7), circle(16, 24, 14, fill="none", stroke="#e53935", stroke_width=7),
            circle(0, -8, 3, fill=OUT)]


def m_toolbox():
    return [path("M-14 -16L-14 -30L14 -30L14 -16", fill="none", **o(5)),
            path("M-42 -16L42 -16L42 36L-42 36Z", fill="#d9534f", **o()), path("M-42 2L42 2", fill="none", **o(3)),
            path("M-8 -2L8 -2L8 8L-8 8Z", fill="#ffd23a", **o(2.4))]


# --- page 5: birds
def bird(body_col, belly, beak, wing, head=None, beak_d=None, extra=None, under=None):
    head = head or body_col
    out = list(under or [])
    out += [ellipse(4, 12, 32, 26, fill=body_col, **o()), ellipse(0, 20, 20, 14, fill=belly),
            path("M10 4C26 0 36 14 30 28C22 24 14 18 10 4Z", fill=wing, **o(2.6)),
            circle(-20, -16, 18, fill=head, **o()),
            path(beak_d or "M-36 -18L-48 -12L-36 -8Z", fill=beak, **o(2.4)), eye(-24, -20)]
    return out + list(extra or [])


def m_chick():
    return [ellipse(0, 10, 34, 32, fill="#ffd83a", **o()), path("M-8 -2L8 -2L0 8Z", fill="#ff8a1a", **o(2.4)),
            eye(-12, -10), eye(12, -10), path("M20 12C30 8 34 18 28 26", fill="#ffc21a", **o(2.6)),
            path("M0 -22C-4 -32 2 -34 4 -26C6 -34 12 -30 8 -22", fill="#ffd83a", **o(2.4)),
            path("M-10 42L-10 48M10 42L10 48", fill="none", stroke="#ff8a1a", stroke_width=4, stroke_linecap="round")]


def m_owl():
    return [path("M-30 -30L-22 -44L-12 -32Z M30 -30L22 -44L12 -32Z", fill="#8a5a2e", **o(2.6)),
            ellipse(0, 6, 32, 40, fill="#a06a3a", **o()), ellipse(0, 18, 20, 22, fill="#e8c896"),
            circle(-13, -14, 12, fill="#ffffff", **o(2.4)), circle(13, -14, 12, fill="#ffffff", **o(2.4)),
            circle(-13, -14, 6, fill="#ff9a1a"), circle(13, -14, 6, fill="#ff9a1a"), circle(-13, -14, 3, fill=OUT), circle(13, -14, 3, fill=OUT),
            path("M-4 -4L4 -4L0 4Z", fill="#ffb84a", **o(2))]


def m_penguin():
    return [ellipse(0, 6, 28, 42, fill="#26303c", **o()), path("M0 -24C18 -24 20 0 18 20C16 38 8 44 0 44C-8 44 -16 38 -18 20C-20 0 -18 -24 0 -24Z", fill="#ffffff"),
            eye(-8, -22, 3.6), eye(8, -22, 3.6), path("M-6 -14L6 -14L0 -6Z", fill="#ff9a1a", **o(2)),
            path("M-10 46L-2 46M2 46L10 46", fill="none", stroke="#ff9a1a", stroke_width=5, stroke_linecap="round"),
            path("M-28 0C-38 12 -36 22 -30 28", fill="none", **o(5)), path("M28 0C38 12 36 22 30 28", fill="none", **o(5))]


def m_duck():
    return bird("#ffe14d", "#fff2a0", "#ff8a1a", "#f5c82a", beak_d="M-36 -18C-44 -20 -52 -16 -50 -10C-46 -8 -40 -8 -36 -10Z",
                under=[path("M-6 36L-6 44L-14 46M12 36L12 44L4 46", fill="none", stroke="#ff8a1a", stroke_width=4, stroke_linecap="round")])


def m_flamingo():
    return [path("M6 26L6 48M6 36L14 30", fill="none", stroke="#e86a9a", stroke_width=4, stroke_linecap="round"),
            ellipse(10, 14, 24, 16, fill="#ff8fb8", **o()), path("M22 8C30 4 36 14 30 22C26 18 22 14 22 8Z", fill="#ff6fa0", **o(2.4)),
            path("M-6 10C-20 0 -20 -20 -10 -30C-4 -36 6 -34 6 -26", fill="none", stroke=OUT, stroke_width=11, stroke_linecap="round"),
            path("M-6 10C-20 0 -20 -20 -10 -30C-4 -36 6 -34 6 -26", fill="none", stroke="#ff8fb8", stroke_width=7, stroke_linecap="round"),
            circle(4, -30, 9, fill="#ff8fb8", **o(2.6)), path("M10 -32L22 -26L14 -20Z", fill="#2b2230"), eye(4, -32, 2.6)]


def m_parrot():
    return bird("#e53935", "#ff7a5a", "#f5e9c8", "#2f9d4a", head="#e53935",
                beak_d="M-36 -22C-46 -24 -50 -14 -44 -4C-42 -10 -38 -12 -36 -10Z",
                extra=[path("M30 28L44 46L36 46L26 34Z", fill="#1e88e5", **o(2.4)), circle(-22, -21, 7, fill="#ffffff"), eye(-22, -21, 3.4)])


def m_toucan():
    return bird("#26303c", "#ffd83a", "#ff8a1a", "#3a4656",
                beak_d="M-34 -26C-50 -30 -56 -20 -52 -10C-46 -8 -40 -8 -34 -8Z",
                extra=[path("M-52 -10C-46 -14 -40 -16 -34 -16", fill="none", stroke="#e53935", stroke_width=3),
                       circle(-22, -22, 7, fill="#7ad3f0"), eye(-22, -22, 3.4)])


def m_swan():
    return [ellipse(10, 20, 34, 20, fill="#ffffff", **o()), path("M10 10C26 2 40 14 36 30C26 26 16 20 10 10Z", fill="#f0f2f6", **o(2.4)),
            path("M-16 18C-26 0 -24 -22 -14 -32C-8 -38 0 -34 0 -28", fill="none", stroke=OUT, stroke_width=11, stroke_linecap="round"),
            path("M-16 18C-26 0 -24 -22 -14 -32C-8 -38 0 -34 0 -28", fill="none", stroke="#ffffff", stroke_width=7, stroke_linecap="round"),
            circle(-6, -32, 8, fill="#ffffff", **o(2.4)), path("M-12 -34L-24 -30L-12 -26Z", fill="#ff8a1a", **o(2)), eye(-6, -34, 2.4),
            path("M-40 40C-20 46 30 46 44 40", fill="none", stroke="#5aa0d8", stroke_width=4, stroke_linecap="round")]


def m_robin():
    return bird("#8a6a4e", "#ff7a3a", "#f0b429", "#6e5238", head="#8a6a4e",
                under=[path("M-4 36L-4 46M10 36L10 46", fill="none", stroke="#b87a12", stroke_width=3.4, stroke_linecap="round")])


def m_peacock():
    body = []
    for i in range(7):
        a = math.radians(-160 + i * 23)
        x, y = 34 * math.cos(a) + 6, 34 * math.sin(a) + 10
        body.append(path("M6 10L%s %s" % (n(x), n(y)), fill="none", stroke="#2e9d6a", stroke_width=4))
        body.append(ellipse(x, y, 9, 11, fill="#2eb07a", **o(2)))
        body.append(circle(x, y, 4.5, fill="#1e5fb8"))
    body += [ellipse(6, 26, 12, 18, fill="#1e6fd0", **o()), circle(2, 2, 9, fill="#1e6fd0", **o(2.6)),
             path("M-6 2L-14 6L-6 8Z", fill="#f0b429", **o(2)), eye(0, 0, 2.6),
             path("M2 -8L0 -16M2 -8L6 -16", fill="none", stroke="#1e6fd0", stroke_width=2.4)]
    return body


def m_eagle():
    return [path("M-46 -6C-30 -20 -10 -12 0 0C10 -12 30 -20 46 -6C36 -6 28 2 24 10L0 14L-24 10C-28 2 -36 -6 -46 -6Z", fill="#6e4a2a", **o()),
            ellipse(0, 18, 14, 22, fill="#6e4a2a", **o()), circle(0, -14, 13, fill="#ffffff", **o()),
            path("M-4 -10L-14 -6L-6 0Z", fill="#f0b429", **o(2)), eye(-4, -16, 3),
            path("M-8 38L0 46L8 38Z", fill="#6e4a2a", **o(2.4))]


def m_kingfisher():
    return bird("#1e88e5", "#ff8a3a", "#26303c", "#1565c0", head="#1e88e5",
                beak_d="M-36 -20L-56 -14L-36 -10Z",
                extra=[path("M-30 -12C-24 -8 -16 -8 -10 -12", fill="none", stroke="#ffffff", stroke_width=3.4, stroke_linecap="round")])


STICKER_MOTIFS = [
    [m_apple, m_pear, m_cherries, m_banana, m_grapes, m_strawberry, m_lemon, m_orange, m_watermelon, m_pineapple, m_peach, m_avocado],
    [m_fish, m_crab, m_octopus, m_starfish, m_shell, m_whale, m_jellyfish, m_puffer, m_turtle, m_squid, m_shark, m_ray],
    [m_sun, m_cloud, m_rain, m_storm, m_snowflake, m_rainbow, m_moon, m_star, m_umbrella, m_wind, m_tornado, m_thermometer],
    [m_hammer, m_wrench, m_screwdriver, m_saw, m_brush, m_axe, m_shovel, m_ruler, m_nut, m_key, m_scissors, m_toolbox],
    [m_chick, m_owl, m_penguin, m_duck, m_flamingo, m_parrot, m_toucan, m_swan, m_robin, m_peacock, m_eagle, m_kingfisher],
]
# The rarities of a fresh album, for the stars along each face's foot.
STICKER_RARITY = [
    [1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 4],
    [1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4],
    [1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5],
    [1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5],
    [1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5],
]


def rarity_stars(r, cy, colour="#ffd23a"):
    out = []
    x0 = STICKER_W / 2 - (r - 1) * 11
    for i in range(r):
        out.append(path(rounded_star_d(x0 + i * 22, cy, 10, 4.4, 5, -90, 0.1), fill=colour, stroke=OUT, stroke_width=1.8))
    return out


def sticker_card(d, page, rim, top=None, bottom=None):
    t, b, _ = PAGE_LOOKS[page]
    g = d.linear(0, 0, 0, STICKER_H, [(0, top or t), (1, bottom or b)])
    return [rect(4, 7, STICKER_W - 8, STICKER_H - 8, 18, fill="#000000", fill_opacity=0.22),
            rect(4, 3, STICKER_W - 8, STICKER_H - 8, 18, fill="#ffffff"),
            rect(11, 10, STICKER_W - 22, STICKER_H - 22, 13, fill=g, stroke=rim, stroke_width=4)]


def sticker_faces():
    for k in range(5):
        for j, motif in enumerate(STICKER_MOTIFS[k]):
            d = Defs()
            r = STICKER_RARITY[k][j]
            body = sticker_card(d, k, RARITY_RIMS[r - 1])
            body.append(circle(STICKER_W / 2, 92, 62, fill="#ffffff", fill_opacity=0.35))
            body.append(group(motif(), transform="translate(%s 92) scale(1.28)" % n(STICKER_W / 2)))
            body += rarity_stars(r, STICKER_H - 32)
            save("paster/%d/%dka%d" % (k + 1, k + 1, j + 1), STICKER_W, STICKER_H, body, d)


def sticker_backs():
    # One back per rarity, the same on every page: a rarity colour, a big star and the
    # rarity's stars, so a card's worth shows before it flips.
    for r in range(1, 6):
        rim = RARITY_RIMS[r - 1]
        for k in range(5):
            d = Defs()
            g = d.linear(0, 0, 0, STICKER_H, [(0, "#ffffff"), (0.15, rim), (1, INK)])
            body = [rect(4, 7, STICKER_W - 8, STICKER_H - 8, 18, fill="#000000", fill_opacity=0.22),
                    rect(4, 3, STICKER_W - 8, STICKER_H - 8, 18, fill="#ffffff"),
                    rect(11, 10, STICKER_W - 22, STICKER_H - 22, 13, fill=g, stroke=GOLD if r == 5 else "#ffffff", stroke_width=4),
                    lattice(11, 10, STICKER_W - 11, STICKER_H - 12, 18, "#ffffff", 1.6, 0.15),
                    circle(STICKER_W / 2, 88, 48, fill="#ffffff", fill_opacity=0.18),
                    path(rounded_star_d(STICKER_W / 2, 90, 42, 18, 5, -90, 0.14), fill=GOLD_LIGHT, stroke="#7a4a0e", stroke_width=3)]
            body += rarity_stars(r, STICKER_H - 34)
            save("paster/%d/%dback_%d" % (k + 1, k + 1, r), STICKER_W, STICKER_H, body, d)


def sticker_slots():
    for r in range(1, 6):
        rim = RARITY_RIMS[r - 1]
        body = [rect(10, 9, STICKER_W - 20, STICKER_H - 20, 16, fill="#ffffff", fill_opacity=0.35, stroke=rim, stroke_width=5,
                     stroke_dasharray="14 9"),
                circle(STICKER_W / 2, 90, 34, fill=rim, fill_opacity=0.25),
                path(rounded_star_d(STICKER_W / 2, 90, 26, 11, 5, -90, 0.14), fill=rim, fill_opacity=0.6)]
        body += rarity_stars(r, STICKER_H - 34, rim)
        save("paster/kuang_%d" % r, STICKER_W, STICKER_H, body)


def album_parts():
    # page titles: a ribbon with the page's name
    for k, title in enumerate(PAGE_TITLES):
        d = Defs()
        t, b, rim = PAGE_LOOKS[k]
        w, h = 500, 104
        g = d.linear(0, 0, 0, h, [(0, t), (1, b)])
        body = [path("M20 22L0 60L30 58Z M480 22L500 60L470 58Z", fill=rim),
                rect(22, 8, w - 44, h - 24, 22, fill=g, stroke=rim, stroke_width=6)]
        cap = fit_cap(title, 44, 10, w - 110)
        body.append(label(title, w / 2, 8 + (h - 24 - cap) / 2, cap, 9, [(rim, 7), ("#ffffff", 0)], track=12))
        save("paster/title_%d" % (k + 1), w, h, body, d)
    # the "new" badge
    d = Defs()
    g = d.linear(0, 0, 0, 40, [(0, "#ff7a85"), (1, "#d81b3a")])
    save("paster/new", 84, 40, [pill(2, 2, 80, 36, fill=g, stroke="#ffffff", stroke_width=3),
                                label("NEW", 42, 11, 18, 4.5, [("#ffffff", 0)], track=5)], d)
    # packs by level 0..4: a foil bag in the level's colour, its torn strip separate
    pack_cols = [("#7fd0ff", "#2a7fc8"), ("#8fe08a", "#2f9d4a"), ("#ffd36a", "#d98a12"), ("#ff9ac0", "#c2306a"), ("#c9a2ff", "#6a3fc8")]
    for lv, (hi, lo) in enumerate(pack_cols):
        d = Defs()
        g = d.linear(0, 0, 300, 400, [(0, hi), (0.55, lo), (1, INK)])
        body = [rect(20, 36, 260, 340, 22, fill=g, stroke="#ffffff", stroke_width=6),
                path("M20 336L50 376L80 336L110 376L140 336L170 376L200 336L230 376L260 336L280 360L280 376L20 376Z", fill="#000000", fill_opacity=0.12),
                circle(150, 180, 78, fill="#ffffff", fill_opacity=0.2),
                path(rounded_star_d(150, 184, 66, 28, 5, -90, 0.14), fill=GOLD_LIGHT, stroke="#7a4a0e", stroke_width=4)]
        body += [path(rounded_star_d(150 - 30 + i * 30, 300, 12, 5, 5, -90, 0.1), fill="#ffffff") for i in range(min(lv + 1, 3))]
        body.append(rect(44, 60, 30, 250, 15, fill="#ffffff", fill_opacity=0.22))
        save("paster/pack_%d" % lv, 300, 400, body, d)
        d = Defs()
        g = d.linear(0, 0, 0, 70, [(0, hi), (1, lo)])
        save("paster/pack_top_%d" % lv, 300, 70, [path("M20 8L280 8L280 58L20 58Z", fill=g, stroke="#ffffff", stroke_width=5),
                                                   path("M30 24L270 24", fill="none", stroke="#ffffff", stroke_width=4, stroke_opacity=0.6,
                                                        stroke_dasharray="10 8")], d)
    # the album page: backdrop, group plate, timer, completion bar, lock, recycle, info, clock
    d = Defs()
    # 900 x 2800: the canvas's 720 x 1280 in the middle, room around it for tall screens
    g = d.linear(0, 0, 0, 2800, [(0, "#2a1f4e"), (0.3, "#3c2a6e"), (0.5, "#6a3f9a"), (0.7, "#3c2a6e"), (1, "#2a1f4e")])
    body = [rect(0, 0, 900, 2800, fill=g), lattice(0, 0, 900, 2800, 60, "#ffffff", 2, 0.05)]
    for x, y, s in ((170, 900, 14), (730, 960, 11), (200, 1450, 9), (690, 1570, 12), (450, 1900, 10),
                    (120, 500, 12), (780, 380, 10), (160, 2300, 11), (740, 2450, 13)):
        body.append(sparkle_shape(x, y, s, "#ffffff", 0.5))
    save("paster/album_bg", 900, 2800, body, d)
    d = Defs()
    g = d.linear(0, 0, 0, 240, [(0, "#fffaf0"), (1, "#f1dcb6")])
    save("paster/group_bg", 310, 240, [rect(6, 10, 298, 226, 24, fill="#000000", fill_opacity=0.25),
                                       rect(6, 4, 298, 226, 24, fill=g, stroke="#c89a52", stroke_width=5)], d)
    save("paster/timer_bg", 320, 50, [pill(2, 2, 316, 46, fill="#1a1236", fill_opacity=0.6, stroke="#ffffff", stroke_width=2.5, stroke_opacity=0.7)])
    save("paster/complete_bg", 600, 60, [pill(2, 2, 596, 56, fill="#1a1236", fill_opacity=0.55, stroke=GOLD, stroke_width=3)])
    d = Defs()
    g = d.linear(0, 0, 0, 60, [(0, GOLD_LIGHT), (1, GOLD_DARK)])
    save("paster/complete_done", 600, 60, [pill(2, 2, 596, 56, fill=g, stroke="#ffffff", stroke_width=3),
                                           label("ALL DONE!", 300, 15, 30, 7, [("#7a4a0e", 5), ("#ffffff", 0)], track=8)], d)
    save("paster/clock", 40, 40, [circle(20, 20, 17, fill="#ffffff", **o(3)), path("M20 9L20 20L28 24", fill="none", **o(3.4))])
    save("paster/info", 64, 64, [circle(32, 32, 28, fill="#3d8fe0", stroke="#ffffff", stroke_width=4),
                                 path("M32 28L32 46", fill="none", stroke="#ffffff", stroke_width=7, stroke_linecap="round"),
                                 circle(32, 18, 4.5, fill="#ffffff")])
    save("paster/lock_bg", 720, 1280, [rect(0, 0, 720, 1280, fill="#120c24", fill_opacity=0.86)])
    d = Defs()
    g = d.linear(0, 60, 0, 170, [(0, GOLD_LIGHT), (1, GOLD_DARK)])
    save("paster/lock", 150, 170, [path("M40 74L40 50C40 12 110 12 110 50L110 74", fill="none", stroke="#c4ccd6", stroke_width=16),
                                   path("M40 74L40 50C40 12 110 12 110 50L110 74", fill="none", stroke=OUT, stroke_width=3),
                                   rect(16, 70, 118, 90, 18, fill=g, stroke="#7a4a0e", stroke_width=5),
                                   circle(75, 106, 11, fill="#7a4a0e"), rect(70, 108, 10, 28, 4, fill="#7a4a0e")], d)
    body = []
    for i in range(3):
        body.append(group(path("M0 -44C20 -44 36 -32 42 -14L52 -18L44 4L26 -8L34 -10C30 -22 16 -30 0 -30Z", fill="#43b05a", **o(3)),
                          transform="translate(65 68) rotate(%d)" % (i * 120)))
    save("paster/recycle", 130, 130, body)
    # the page window's frame
    d = Defs()
    g = d.linear(0, 0, 0, 1150, [(0, "#fff8ea"), (1, "#ecd6ae")])
    save("paster/page_frame", 690, 1150, [rect(6, 14, 678, 1130, 40, fill="#000000", fill_opacity=0.3),
                                          rect(6, 6, 678, 1130, 40, fill=g, stroke="#b9873e", stroke_width=8),
                                          rect(26, 26, 638, 1090, 28, fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.8)], d)


def album_art():
    sticker_faces()
    sticker_backs()
    sticker_slots()
    album_parts()
# ----------------------------------------------------------------------------- reward popup

# ----------------------------------------------------------------------------- daily missions

def mission_icon(kind):
    """The round badge of a mission kind (1..13) on its row, 96 x 96."""
    d = Defs()
    ring = {1: "#e84a5f", 2: "#3b4a66", 3: "#e84a5f", 4: "#3b4a66", 5: "#8a5ad8", 6: "#9a9a9a", 7: "#f0a020",
            8: "#2fa85a", 9: "#f0a020", 10: "#d89a10", 11: "#ff7a2a", 12: "#2f8ad8", 13: "#2fa8a0"}[kind]
    bg = d.radial(44, 38, 52, [(0, "#ffffff"), (1, "#e6eefb")])
    body = [circle(48, 51, 44, fill="#000000", fill_opacity=0.2),
            circle(48, 48, 44, fill=ring),
            circle(48, 48, 36, fill=bg)]
    if kind in (1, 2, 3, 4):
        pip_kind, fam = {1: ("diamond", "red"), 2: ("club", "black"), 3: ("heart", "red"), 4: ("spade", "black")}[kind]
        body.append(pip(pip_kind, 48, 49, 46, pip_fill(d, fam)))
    elif kind == 5:  # the wild card: a card with a rainbow star
        body += [rect(28, 22, 40, 54, rx=7, fill="#6a3ab8", stroke="#3a1a78", stroke_width=3, transform="rotate(-10 48 49)"),
                 poly(star_points(48, 49, 16, 7), fill="#ffe066", stroke="#c08a10", stroke_width=2)]
    elif kind == 6:
        body.append(circle(48, 48, 12, fill="#c8c8c8"))
    elif kind == 7:  # stars
        body.append(poly(star_points(48, 50, 26, 12), fill="#ffd23a", stroke="#b07a10", stroke_width=3, stroke_linejoin="round"))
    elif kind == 8:  # a cup
        body += [path("M30 26 L66 26 L62 50 Q48 62 34 50 Z", fill="#ffd23a", stroke="#9a6a10", stroke_width=3),
                 path("M30 32 Q18 32 22 44 Q26 50 34 50", fill="none", stroke="#9a6a10", stroke_width=4),
                 path("M66 32 Q78 32 74 44 Q70 50 62 50", fill="none", stroke="#9a6a10", stroke_width=4),
                 rect(44, 58, 8, 10, fill="#d8a020"), rect(34, 66, 28, 8, rx=3, fill="#9a6a10")]
    elif kind == 9:  # three stars
        for cx, cy, r in ((28, 56, 13), (68, 56, 13), (48, 40, 17)):
            body.append(poly(star_points(cx, cy, r, r * 0.45), fill="#ffd23a", stroke="#b07a10", stroke_width=2,
                             stroke_linejoin="round"))
    elif kind == 10:  # a stack of coins
        for i in range(3):
            y = 64 - i * 11
            body += [ellipse(48, y + 3, 22, 8, fill="#9a6a10"), ellipse(48, y, 22, 8, fill="#ffd23a", stroke="#b07a10",
                                                                     stroke_width=2)]
    elif kind == 11:  # the combo meter's flame
        body += [path("M48 18 C60 34 70 42 66 60 C63 72 55 78 48 78 C38 78 30 70 30 60 C30 48 40 44 42 32 C46 40 50 42 48 18 Z",
                      fill="#ff7a2a", stroke="#b0400a", stroke_width=3),
                 path("M48 50 C54 58 58 62 56 68 C54 74 42 74 41 67 C40 60 46 58 48 50 Z", fill="#ffe066")]
    elif kind == 12:  # a turning-back arrow
        body += [path("M66 60 A20 20 0 1 0 40 30", fill="none", stroke="#2f8ad8", stroke_width=9, stroke_linecap="round"),
                 poly([(28, 20), (48, 22), (36, 40)], fill="#2f8ad8")]
    elif kind == 13:  # five more cards
        body += [rect(22, 30, 30, 40, rx=5, fill="#ffffff", stroke="#2fa8a0", stroke_width=3, transform="rotate(-12 37 50)"),
                 rect(32, 26, 30, 40, rx=5, fill="#ffffff", stroke="#2fa8a0", stroke_width=3),
                 path(text_d("+5", 38, 36, 22, 2), fill="none", stroke="#1f7a74", stroke_width=5, stroke_linecap="round",
                      stroke_linejoin="round")]
    save("missions/icon_%d" % kind, 96, 96, body, d)


def mission_bar(name, w, h, top, bottom, rim):
    d = Defs()
    g = d.linear(0, 0, 0, h, [(0, top), (1, bottom)])
    r = h / 2
    save(name, w, h, [rect(0, 0, w, h, rx=r, fill=rim), rect(3, 3, w - 6, h - 6, rx=r - 3, fill=g),
                      rect(r, 5, w - 2 * r, (h - 10) * 0.35, rx=(h - 10) * 0.17, fill="#ffffff", fill_opacity=0.35)], d)


def missions():
    for kind in range(1, 14):
        mission_icon(kind)

    # an open mission's row and a completed one
    for name, top, bottom, rim in (("missions/row", "#fffaf0", "#f3e2c4", "#c89a5a"),
                                   ("missions/row_done", "#e9fbe0", "#c5efb0", "#5aa83a")):
        d = Defs()
        w, h = 600, 140
        g = d.linear(0, 0, 0, h, [(0, top), (1, bottom)])
        save(name, w, h, [rect(0, 6, w, h - 6, rx=26, fill="#000000", fill_opacity=0.18),
                          rect(0, 0, w, h - 6, rx=26, fill=g, stroke=rim, stroke_width=4)], d)

    # the check mark of a completed row
    d = Defs()
    g = d.linear(0, 0, 0, 90, [(0, "#7ee05a"), (1, "#2f9a2a")])
    save("missions/check", 90, 90, [circle(45, 48, 40, fill="#000000", fill_opacity=0.2), circle(45, 45, 40, fill=g,
                                    stroke="#ffffff", stroke_width=5),
                                    path("M24 46 L39 61 L67 31", fill="none", stroke="#ffffff", stroke_width=10,
                                         stroke_linecap="round", stroke_linejoin="round")], d)

    mission_bar("missions/bar_bg", 260, 26, "#c9b28a", "#e3d3b4", "#8a6a3a")
    mission_bar("missions/bar_fill", 260, 26, "#9be870", "#3fae3a", "#2f7a22")
    mission_bar("missions/day_bar_bg", 580, 34, "#5a3a20", "#7a5232", "#3a2210")
    mission_bar("missions/day_bar_fill", 580, 34, "#ffe27a", "#f0a020", "#a8600a")

    # a sticker pack on the day's bar: a foil packet with a star
    d = Defs()
    foil = d.linear(0, 0, 0, 86, [(0, "#ff9ad0"), (0.5, "#c05ad8"), (1, "#6a3ab8")])
    save("missions/pack", 70, 86, [rect(4, 8, 62, 76, rx=10, fill="#000000", fill_opacity=0.22),
                                   rect(4, 4, 62, 76, rx=10, fill=foil, stroke="#ffffff", stroke_width=4),
                                   path("M4 18 L66 18 M4 66 L66 66", stroke="#ffffff", stroke_width=3, stroke_opacity=0.6),
                                   poly(star_points(35, 42, 16, 7), fill="#ffe066", stroke="#c08a10", stroke_width=2)], d)

    # the window's parchment panel and the countdown's plate
    d = Defs()
    w, h = 680, 1040
    paper = d.linear(0, 0, 0, h, [(0, "#fff3d6"), (1, "#f0d6a4")])
    save("missions/panel", w, h, [rect(0, 10, w, h - 10, rx=44, fill="#000000", fill_opacity=0.3),
                                  rect(0, 0, w, h - 10, rx=44, fill="#b8743a", stroke="#6a3a14", stroke_width=5),
                                  rect(18, 18, w - 36, h - 46, rx=30, fill=paper),
                                  rect(18, 18, w - 36, h - 46, rx=30, fill="none", stroke="#8a5226", stroke_width=3)], d)
    d = Defs()
    save("missions/time_bg", 300, 56, [rect(0, 0, 300, 56, rx=28, fill="#6a3a14", fill_opacity=0.85),
                                       circle(30, 28, 16, fill="#ffffff"),
                                       path("M30 18 L30 28 L38 33", fill="none", stroke="#6a3a14", stroke_width=4,
                                            stroke_linecap="round")], d)
    # the season's lock over the rows
    d = Defs()
    save("missions/lock", 120, 140, [path("M30 62 L30 42 A30 30 0 0 1 90 42 L90 62", fill="none", stroke="#8a8a9a",
                                          stroke_width=14),
                                     rect(14, 60, 92, 74, rx=14, fill="#c8a040", stroke="#7a5a10", stroke_width=4),
                                     circle(60, 92, 10, fill="#5a3a10"), rect(56, 96, 8, 20, fill="#5a3a10")], d)


def scaled(body, cx, cy, k):
    """`body` drawn around (cx, cy) at k times its size."""
    return group(body, transform="translate(%s %s) scale(%s) translate(%s %s)" % (n(cx), n(cy), n(k), n(-cx), n(-cy)))


def reward_art():
    """The reward popup: its title banner, the glow behind a coin reward, the plate under each
    item and one icon per reward kind (coins, lives, wild card, undo, +5 cards)."""
    d = Defs()
    c = 300
    g = d.radial(c, c, c, [(0, "#fff4b8", 0.85), (0.5, "#ffd24a", 0.4), (1, "#ffb020", 0)])
    body = [rays(c, c, c, 18, g, 1, rot=5), circle(c, c, c * 0.55, fill=d.radial(c, c, c * 0.55, [(0, "#fffbe8", 0.9), (1, "#fffbe8", 0)]))]
    save("ui/reward/rays", 600, 600, body, d)

    d = Defs()
    w, h = 520, 150
    body = banner(d, w / 2, 84, 380, 76, "#ffcf4a", "#e08a1a", "#8a4a0a")
    body.append(label("REWARDS", w / 2, 66, 36, 8, [("#7a3a06", 7), ("#ffffff", 0)], track=9, bend=7))
    for x, y, r in ((40, 40, 12), (478, 34, 10), (90, 132, 8), (440, 136, 9)):
        body.append(sparkle_shape(x, y, r, "#ffffff"))
    save("ui/reward/banner", w, h, body, d)

    d = Defs()
    w = h = 180
    g = d.linear(0, 0, 0, h, [(0, "#3a5fb8"), (1, "#1a2c66")])
    glow = d.radial(w / 2, h * 0.42, w * 0.5, [(0, "#9cc4ff", 0.55), (1, "#9cc4ff", 0)])
    body = [rect(6, 10, w - 12, h - 12, 30, fill="#0a1230", fill_opacity=0.45),
            rect(6, 6, w - 12, h - 12, 30, fill=g, stroke=GOLD, stroke_width=5),
            rect(16, 16, w - 32, h - 32, 22, fill=glow),
            rect(20, 14, w - 40, 26, 13, fill="#ffffff", fill_opacity=0.16)]
    save("ui/reward/plate", w, h, body, d)

    # coins: a heap of gold pieces
    d = Defs()
    body = [ellipse(70, 104, 60, 12, fill="#000000", fill_opacity=0.25)]
    for x, y, r in ((34, 82, 22), (106, 82, 22), (70, 86, 24), (50, 60, 22), (92, 60, 22), (70, 36, 24)):
        body += coin_art(d, x, y, r)
    save("ui/reward/coins", 140, 120, body, d)

    # lives: a glossy heart
    d = Defs()
    g = d.linear(0, 10, 0, 110, [(0, "#ff7a88"), (0.55, RED), (1, RED_DARK)])
    heart = PIP["heart"]
    body = [group([path(heart, fill="#5a0a14", fill_opacity=0.4)], transform="translate(62 64) scale(1.1)"),
            group([path(heart, fill=g, stroke="#ffffff", stroke_width=5)], transform="translate(60 58) scale(1.1)"),
            ellipse(38, 36, 14, 9, fill="#ffffff", fill_opacity=0.55, transform="rotate(-30 38 36)")]
    save("ui/reward/life", 120, 116, body, d)

    # tools: the table's own tool buttons, a little larger
    d = Defs()
    body = button_disc(d, 60, 58, 54, "#6cc4ff", "#1f5fc4", "#123a78") + [scaled(undo_icon(61, 58), 61, 58, 1.1)]
    save("ui/reward/undo", 120, 120, body, d)
    d = Defs()
    body = button_disc(d, 60, 58, 54, "#c08cff", "#5a2fc0", "#35187a")
    g = d.linear(0, 26, 0, 92, [(0, "#6a4fd0"), (1, "#241a5c")])
    body.append(group([rect(41, 26, 38, 60, 6, fill=g, stroke="#ffffff", stroke_width=3)] + rainbow_ring(60, 50, 12, 3.6)
                      + star_badge(d, 60, 50.5, 9), transform="rotate(-8 60 56)"))
    body.append(group(wild_label(60, 68, cap=8.5, outline="#241a5c"), transform="rotate(-8 60 56)"))
    save("ui/reward/wild", 120, 120, body, d)
    d = Defs()
    body = button_disc(d, 60, 58, 54, "#86e66e", "#22963a", "#145c24")
    body.append(mini_back(d, 48, 50, 30, 43, -14))
    body.append(mini_back(d, 69, 48, 30, 43, 10))
    body.append(label("+5", 60, 62, 27, 6.6, [("#0f4a1c", 5), ("#ffffff", 0)], track=8))
    save("ui/reward/add5", 120, 120, body, d)


# ----------------------------------------------------------------------------- offers
# The offer windows' panel and hero pictures (one per bundle, showing what it holds), the
# home pack button's three looks and the test store's badge.

OFFER_COLOURS = {
    "welcome": ("#6a3fd0", "#2a1466"),
    "limited": ("#d0453f", "#6a1420"),
    "removead": ("#2f8fd0", "#0f3a6a"),
    "luxury": ("#e0a020", "#7a4a0e"),
    "5cards": ("#2fb05a", "#0f5a2a"),
    "wildcard": ("#9a4fe0", "#3a1470"),
    "freeplay": ("#e0457a", "#7a1440"),
}


def heart_at(d, cx, cy, k):
    g = d.linear(0, cy - 40 * k, 0, cy + 40 * k, [(0, "#ff7a88"), (0.55, RED), (1, RED_DARK)])
    return group([path(PIP["heart"], fill=g, stroke="#ffffff", stroke_width=5)],
                 transform="translate(%s %s) scale(%s)" % (n(cx), n(cy), n(k)))


def no_ads_sign(cx, cy, r):
    return [circle(cx, cy, r, fill="#ffffff", stroke=RED, stroke_width=r * 0.16),
            label("AD", cx, cy - r * 0.36, r * 0.72, r * 0.16, [("#3a2a10", 0)], track=r * 0.1),
            path("M%s %sL%s %s" % (n(cx - r * 0.7), n(cy - r * 0.7), n(cx + r * 0.7), n(cy + r * 0.7)),
              stroke=RED, stroke_width=r * 0.16, stroke_linecap="round")]


def clock_face(cx, cy, r):
    return [circle(cx, cy, r, fill="#ffffff", stroke="#3a2a10", stroke_width=r * 0.14),
            path("M%s %sL%s %sL%s %s" % (n(cx), n(cy - r * 0.62), n(cx), n(cy), n(cx + r * 0.45), n(cy + r * 0.2)),
                 fill="none", stroke="#3a2a10", stroke_width=r * 0.12, stroke_linecap="round", stroke_linejoin="round")]


def offer_hero(offer):
    """What the bundle holds, drawn large on rays: coins, tools, lives, packs, no ads."""
    d = Defs()
    w, h = 520, 230
    top, bottom = OFFER_COLOURS[offer]
    g = d.linear(0, 0, 0, h, [(0, top), (1, bottom)])
    glow = d.radial(w / 2, h * 0.55, w * 0.45, [(0, "#fff4c0", 0.75), (1, "#fff4c0", 0)])
    body = [rect(4, 4, w - 8, h - 8, 26, fill=g, stroke=GOLD, stroke_width=5),
            clipped_rays(w / 2, h * 0.55, 18, "#ffffff", 0.12, 10, 10, w - 10, h - 10),
            rect(10, 10, w - 20, h - 20, 20, fill=glow)]
    if offer in ("welcome", "limited", "removead", "luxury"):
        heap = ((0, 30, 34), (-44, 32, 30), (44, 32, 30), (-22, -4, 30), (22, -4, 30), (0, -36, 32))
        cx = w / 2 if offer == "welcome" else w * 0.34
        for x, y, r in heap:
            body += coin_art(d, cx + x, h * 0.55 + y, r)
    if offer in ("limited", "luxury"):
        wx, wy = w * 0.62, h * 0.6
        body += button_disc(d, wx, wy, 34, "#c08cff", "#5a2fc0", "#35187a")
        gw = d.linear(0, wy - 20, 0, wy + 20, [(0, "#6a4fd0"), (1, "#241a5c")])
        body.append(group([rect(wx - 12, wy - 18, 24, 36, 4, fill=gw, stroke="#ffffff", stroke_width=2)]
                          + rainbow_ring(wx, wy - 4, 7, 2.2), transform="rotate(-8 %s %s)" % (n(wx), n(wy))))
        ux, uy = w * 0.76, h * 0.45
        body += button_disc(d, ux, uy, 34, "#6cc4ff", "#1f5fc4", "#123a78")
        body.append(scaled(undo_icon(ux, uy), ux, uy, 0.62))
        body += button_disc(d, w * 0.86, h * 0.68, 34, "#86e66e", "#22963a", "#145c24")
        body.append(label("+5", w * 0.86, h * 0.68 - 10, 20, 5, [("#0f4a1c", 4), ("#ffffff", 0)], track=6))
    if offer == "limited":
        body += clock_face(w * 0.12, h * 0.26, 30)
    if offer == "luxury":
        body.append(heart_at(d, w * 0.12, h * 0.3, 0.8))
        body += star_badge(d, w / 2, h * 0.2, 26)
    if offer == "removead":
        body += no_ads_sign(w * 0.7, h * 0.52, 70)
    if offer == "5cards":
        for i, rot in enumerate((-20, -7, 7, 20)):
            body.append(mini_back(d, w / 2 - 90 + i * 60, h * 0.52, 70, 100, rot))
        body.append(label("+5", w * 0.82, h * 0.32, 64, 12, [("#0f4a1c", 10), ("#ffffff", 0)], track=14))
    if offer == "wildcard":
        for i, rot in enumerate((-16, 0, 16)):
            cx = w / 2 - 80 + i * 80
            gc = d.linear(0, 40, 0, 190, [(0, "#6a4fd0"), (1, "#241a5c")])
            body.append(group([rect(cx - 42, h * 0.52 - 62, 84, 124, 10, fill=gc, stroke="#ffffff", stroke_width=4)]
                              + rainbow_ring(cx, h * 0.52 - 12, 26, 7) + star_badge(d, cx, h * 0.52 - 12, 18),
                              transform="rotate(%s %s %s)" % (n(rot), n(cx), n(h * 0.52))))
    if offer == "freeplay":
        for x, y, k in ((0.32, 0.58, 1.3), (0.5, 0.48, 1.7), (0.68, 0.58, 1.3)):
            body.append(heart_at(d, w * x, h * y, k))
    for x, y, r in ((40, 40, 12), (480, 36, 10), (70, 190, 8), (460, 196, 9)):
        body.append(sparkle_shape(x, y, r, "#ffffff"))
    save("ui/offers/hero_" + offer, w, h, body, d)


def star_points_path(cx, cy, r_out, r_in):
    pts = star_points(cx, cy, r_out, r_in)
    return poly(pts, fill=GOLD_LIGHT, stroke="#7a4a0e", stroke_width=1.5)


def offer_art():
    for offer in OFFER_COLOURS:
        offer_hero(offer)

    # the windows' panel: a deep plate with a gold rim and a lighter middle
    d = Defs()
    w, h = 640, 900
    g = d.linear(0, 0, 0, h, [(0, "#3b2a7a"), (1, "#171036")])
    glow = d.radial(w / 2, h * 0.42, w * 0.6, [(0, "#8a74ff", 0.35), (1, "#8a74ff", 0)])
    save("ui/offers/panel", w, h, [rect(8, 14, w - 16, h - 16, 40, fill="#000000", fill_opacity=0.35),
                                   rect(8, 8, w - 16, h - 16, 40, fill=g, stroke=GOLD, stroke_width=6),
                                   rect(22, 22, w - 44, h - 44, 30, fill=glow),
                                   rect(30, 18, w - 60, 30, 15, fill="#ffffff", fill_opacity=0.12)], d)

    # one item of a bundle: a soft slot its icon and amount stand on
    d = Defs()
    g = d.linear(0, 0, 0, 150, [(0, "#ffffff", 0.22), (1, "#ffffff", 0.06)])
    save("ui/offers/item_bg", 120, 150, [rect(3, 3, 114, 144, 20, fill=g, stroke="#ffffff", stroke_width=2,
                                              stroke_opacity=0.4)], d)

    # the shops' video button while today's sticker pack bonus is open: the orange button
    # with a little pack on its corner
    d = Defs()
    w, h = 180, 84
    g = d.linear(0, 0, 0, h, [(0, "#ffb84a"), (1, "#e0701a")])
    gl = d.linear(0, 0, 0, h / 2, [(0, "#ffffff", 0.5), (1, "#ffffff", 0.05)])
    pack = d.linear(0, 0, 0, 40, [(0, "#b48cff"), (1, "#5a2fc0")])
    save("ui/offers/btn_video_bonus", w, h, [
        rect(4, 8, w - 8, h - 10, 22, fill="#8a3a0a"),
        rect(4, 4, w - 8, h - 12, 22, fill=g, stroke="#ffffff", stroke_width=3),
        rect(12, 8, w - 24, h / 2 - 10, 14, fill=gl),
        group([rect(0, 0, 30, 40, 5, fill=pack, stroke="#ffffff", stroke_width=2.5),
               star_points_path(15, 20, 9, 4)], transform="translate(%s 2) rotate(12)" % n(w - 36)),
    ], d)

    # the no-ads item of a bundle
    save("ui/offers/noads", 120, 120, no_ads_sign(60, 60, 50))

    # the home pack button's three looks: a gift (welcome), a clock (limited, luxury), no ads
    looks = {"welcome": ("#b48cff", "#5a2fc0"), "limited": ("#ff8a6a", "#c42a2a"), "removead": ("#6cc4ff", "#1f5fc4")}
    for look, (top, bottom) in looks.items():
        d = Defs()
        g = d.linear(0, 5, 0, 105, [(0, top), (1, bottom)])
        body = [circle(55, 59, 50, fill="#000000", fill_opacity=0.25),
                circle(55, 55, 50, fill=g, stroke="#ffffff", stroke_width=4)]
        if look == "welcome":
            body += [rect(30, 50, 50, 34, 4, fill=GOLD, stroke="#ffffff", stroke_width=3),
                     rect(26, 38, 58, 14, 3, fill=GOLD_LIGHT, stroke="#ffffff", stroke_width=3),
                     rect(50, 38, 10, 46, fill=RED), path("M55 38Q40 20 34 32Q40 40 55 38Q70 20 76 32Q70 40 55 38Z",
                                                         fill=RED, stroke="#ffffff", stroke_width=2)]
        elif look == "limited":
            body += clock_face(55, 55, 30)
        else:
            body += no_ads_sign(55, 55, 32)
        save("map/btn_pack_" + look, 110, 110, body, d)

    # the test store's badge: striped, so nobody takes it for a real checkout
    d = Defs()
    stripes = "".join("M%s 4L%s 4L%s 60L%s 60Z" % (n(x), n(x + 14), n(x - 6), n(x - 20)) for x in range(20, 300, 28))
    save("ui/store/test_badge", 300, 64, [pill(2, 2, 296, 60, fill="#e0a020", stroke="#ffffff", stroke_width=3),
                                          path(stripes, fill="#3a2a10", fill_opacity=0.18)], d)
# ----------------------------------------------------------------------------- sign-in and clubs
# The name window's typing field, and the club screen: its tab looks (selected, unselected),
# a club's row on the join panel, the club crest and the panels' plain card.

def cloud_art():
    d = Defs()
    w, h = 460, 92
    g = d.linear(0, 0, 0, h, [(0, "#fffdf7"), (1, "#f1e6cf")])
    save("ui/login/name_field", w, h, [rect(0, 5, w, h - 5, rx=24, fill="#000000", fill_opacity=0.16),
                                        rect(0, 0, w, h - 5, rx=24, fill=g, stroke="#c89a5a", stroke_width=4),
                                        rect(16, 12, w - 32, 16, rx=8, fill="#ffffff", fill_opacity=0.7)], d)
    # the badge over the name window's title: a plain person in a ring
    d = Defs()
    g = d.linear(0, 0, 0, 120, [(0, "#6aa8ff"), (1, "#2f5fd0")])
    save("ui/login/badge", 120, 120, [circle(60, 64, 54, fill="#000000", fill_opacity=0.2),
                                      circle(60, 60, 54, fill=g, stroke="#ffffff", stroke_width=6),
                                      circle(60, 46, 17, fill="#ffffff"),
                                      path("M28 94C28 76 42 68 60 68C78 68 92 76 92 94Z", fill="#ffffff")], d)

    for name, top, bottom, rim, text_rim in (("ui/club/tab_on", "#ffd86a", "#f0a020", "#a8600a", "#ffffff"),
                                             ("ui/club/tab_off", "#d9cbb0", "#b39c76", "#7a6244", "#efe4cf")):
        d = Defs()
        w, h = 200, 86
        g = d.linear(0, 0, 0, h, [(0, top), (1, bottom)])
        save(name, w, h, [rect(0, 6, w, h - 6, rx=22, fill=rim),
                          rect(0, 0, w, h - 6, rx=22, fill=g, stroke=text_rim, stroke_width=3),
                          rect(14, 8, w - 28, 20, rx=10, fill="#ffffff", fill_opacity=0.3)], d)

    d = Defs()
    w, h = 600, 110
    g = d.linear(0, 0, 0, h, [(0, "#fffaf0"), (1, "#f3e2c4")])
    save("ui/club/row", w, h, [rect(0, 6, w, h - 6, rx=24, fill="#000000", fill_opacity=0.18),
                               rect(0, 0, w, h - 6, rx=24, fill=g, stroke="#c89a5a", stroke_width=4)], d)

    # the club crest: a shield with a spade and two stars
    d = Defs()
    g = d.linear(0, 0, 0, 160, [(0, "#5fa8ff"), (1, "#1f4fb0")])
    shield = "M70 8L128 28C128 88 108 128 70 152C32 128 12 88 12 28Z"
    body = [group([path(shield, fill="#0a1a40", fill_opacity=0.3)], transform="translate(0 6)"),
            path(shield, fill=g, stroke=GOLD, stroke_width=7),
            group([path(PIP["spade"], fill="#ffffff")], transform="translate(70 84) scale(0.62)")]
    for x in (40, 100):
        body.append(path(rounded_star_d(x, 40, 11, 5), fill=GOLD_LIGHT))
    save("ui/club/crest", 140, 160, body, d)


if __name__ == "__main__":
    cards()
    table_ui()
    effects()
    scenery()
    start_ui()
    album_art()
    reward_art()
    garden()
    missions()
    offer_art()
    cloud_art()
    print("wrote %d sprites under %s" % (len(written), ASSETS))
