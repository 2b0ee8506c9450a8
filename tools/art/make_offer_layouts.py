#!/usr/bin/env python3
"""Writes the offer windows' and the round shop's templates:

  Prefabs/welcomepack.json, Prefabs/limitedpack.json, Prefabs/removead.json   home offers
  package/luxury.json                                                       the late-game big offer
  package/5cards.json, package/wildcard.json                                the round's offers
  package/freeplay.json                                                     the life button's offer
  Prefabs/shop.json                                                         the round's shop (ShopLayer)
  Prefabs/shopPage.json                                                     the home shop page (BuyGoods, ShopScroll)

Every offer window has its panel "bg", the bundle's picture and items, the buy button
"bg/buyBtn" whose "Text" the window fills with the store's price, and "bg/closeBtn"; the
four home offers also show their countdown ("bg/timer", a PackTimer). The pictures are
drawn by make_art.py. Standard library only; the output is the same on every run.
    python3 tools/art/make_offer_layouts.py
"""

import json
import os

from layout_kit import ROOT, image, node, text

ASSETS = os.path.join(ROOT, "assets")

ICONS = {
    "coins": ("ui/reward/coins", (100, 86)),
    "life": ("ui/reward/life", (90, 87)),
    "wild": ("ui/reward/wild", (90, 90)),
    "undo": ("ui/reward/undo", (90, 90)),
    "add5": ("ui/reward/add5", (90, 90)),
    "noads": ("ui/offers/noads", (84, 84)),
    "pack3": ("paster/pack_3", (63, 84)),
    "pack4": ("paster/pack_4", (63, 84)),
}

# name, component, template path, title, line under the picture, items, countdown
OFFERS = [
    ("welcomepack", "WelcomePack", "Prefabs/welcomepack", "Welcome Pack", "welcome", "A warm start for a new player",
     [("coins", "60,000")], True),
    ("limitedpack", "LimitPack", "Prefabs/limitedpack", "Limited Pack", "limited", "Coins, tools and a sticker pack",
     [("coins", "30,000"), ("wild", "x2"), ("undo", "x2"), ("add5", "x2"), ("pack4", "x1")], True),
    ("removead", "RemoveAdPack", "Prefabs/removead", "No Ads Pack", "removead", "No more ads between rounds",
     [("coins", "15,000"), ("noads", "No ads"), ("pack3", "x1")], True),
    ("luxury", "LuxuryPack", "package/luxury", "Luxury Pack", "luxury", "Our biggest bundle, ad-free",
     [("coins", "500,000"), ("life", "x5"), ("wild", "x5"), ("undo", "x10"), ("add5", "x5"), ("noads", "No ads"),
      ("pack4", "x7")], True),
    ("5cards", "AddCardPack", "package/5cards", "+5 Cards Pack", "5cards", "Never run out of cards",
     [("add5", "x7")], False),
    ("wildcard", "WildcardPack", "package/wildcard", "Wild Card Pack", "wildcard", "Wild cards fit on any card",
     [("wild", "x10"), ("noads", "No ads")], False),
    ("freeplay", "FreeplayPack", "package/freeplay", "Free Play Pack", "freeplay", "Twenty rounds on the house",
     [("life", "x20"), ("pack4", "x1")], False),
]


def button():
    return {"type": "Button"}


def dim(alpha=0.72):
    return node("dim", size=(1600, 3000), color=[0, 0, 0, alpha],
                comps=[image(""), {"type": "InputBlocker", "fullScreen": True}])


def item_positions(count):
    """Up to four items a row, rows centred, 130 points apart."""
    rows = [count] if count <= 4 else [4, count - 4]
    out = []
    for r, k in enumerate(rows):
        for i in range(k):
            out.append((130 * i - 65 * (k - 1), -10 - 175 * r))
    return out


def item(name, kind, amount, pos):
    sprite, size = ICONS[kind]
    return node(name, pos, (120, 150), comps=[image("ui/offers/item_bg")], children=[
        node("icon", (0, 18), size, comps=[image(sprite)]),
        node("num", (0, -52), (130, 40), comps=[text(amount, 28 if len(amount) < 7 else 24)]),
    ])


def close_button(pos):
    return node("closeBtn", pos, (68, 68), comps=[image("ui/results/close", raycast=True), button()])


def offer_window(name, component, title, hero, line, items, countdown):
    rows = 1 if len(items) <= 4 else 2
    bottom = -10 - 175 * (rows - 1) - 75
    children = [
        node("title", (0, 420), (560, 110), comps=[image("ui/results/ribbon")],
             children=[node("Text", (0, 10), (440, 70), comps=[text(title, 44)])]),
        node("hero", (0, 250), (520, 230), comps=[image("ui/offers/hero_" + hero)]),
        node("line", (0, 110), (560, 44), color="#FFE27A", comps=[text(line, 30)]),
        node("items", (0, 0), (600, 360),
             children=[item("item%d" % i, k, a, p) for i, ((k, a), p) in enumerate(zip(items, item_positions(len(items))))]),
    ]
    buy_y = min(bottom - 110, -300)
    if countdown:
        children.append(node("timer", (0, buy_y + 80), (420, 44), comps=[{"type": "PackTimer", "isIcon": False}],
                             children=[node("timeTxt", size=(420, 44), color="#FFFFFF",
                                            comps=[text("Expires in: 00m 00s", 28)])]))
    children.append(node("buyBtn", (0, buy_y - (0 if countdown else -40)), (300, 100),
                         comps=[image("ui/results/btn_green", raycast=True), button()],
                         children=[node("Text", size=(280, 80), comps=[text("$0.00", 40)])]))
    children.append(close_button((280, 420)))
    return node(name, size=(720, 1280), comps=[{"type": component}],
                children=[dim(), node("bg", size=(640, 900), comps=[image("ui/offers/panel")], children=children)])


def shop_row(name, pos, icon, amount, label, button_name, button_sprite, button_icon, button_text):
    sprite, size = ICONS[icon]
    btn_children = []
    if button_icon:
        btn_children.append(node("icon", (-48, 2), (52, 42), comps=[image(button_icon)]))
    btn_children.append(node("label" if button_icon else "Text", (22 if button_icon else 0, 4),
                             (110 if button_icon else 160, 50), comps=[text(button_text, 34 if button_icon else 30)]))
    return node(name, pos, (580, 180), comps=[image("ui/reward/plate")], children=[
        node("icon", (-200, 0), size, comps=[image(sprite)]),
        node("amount", (-20, 28), (220, 56), color="#FFE27A", comps=[text(amount, 44)]),
        node("label", (-20, -28), (220, 40), comps=[text(label, 28, bold=False)]),
        node(button_name, (178, 0), (180, 84), comps=button_comps(button_sprite), children=btn_children),
    ])


def button_comps(sprite):
    """A shop row's button; the video button carries today's bonus look until the bonus is used."""
    if sprite == "ui/results/btn_orange":
        return [image("ui/offers/btn_video_bonus", raycast=True), button(),
                {"type": "AdBtnCtrl", "adSp2": "ui/results/btn_orange"}]
    return [image(sprite, raycast=True), button()]


def round_shop():
    rows = [
        shop_row("freeCoin", (0, 150), "coins", "1,000", "free coins", "videoBtn", "ui/results/btn_orange",
                 "ui/results/video_icon", "Free"),
        shop_row("add5Pack", (0, -40), "add5", "x7", "+5 cards", "buyBtn", "ui/results/btn_green", None, "$0.00"),
        shop_row("wildPack", (0, -230), "wild", "x10", "wild cards", "buyBtn", "ui/results/btn_green", None, "$0.00"),
    ]
    bg = node("bg", size=(640, 900), comps=[image("ui/offers/panel")], children=[
        node("title", (0, 420), (560, 110), comps=[image("ui/results/ribbon")],
             children=[node("Text", (0, 10), (440, 70), comps=[text("Shop", 48)])]),
        node("coin", (0, 300), (260, 64), comps=[image("ui/coin_counter")],
             children=[node("Text", (20, 0), (180, 50), comps=[text("0", 34)])]),
    ] + rows + [close_button((280, 420))])
    return node("shop", size=(720, 1280), comps=[{"type": "ShopLayer"}], children=[dim(), bg])


def home_shop():
    rows = [
        shop_row("freeCoin", (0, 200), "coins", "1,000", "free coins", "videoBtn", "ui/results/btn_orange",
                 "ui/results/video_icon", "Free"),
        shop_row("freeplay", (0, 0), "life", "x20", "lives + a pack", "buyBtn", "ui/results/btn_green", None,
                 "$0.00"),
        node("more", (0, -170), (560, 40), color="#FFFFFF", comps=[text("More offers open as you play", 26, bold=False)]),
    ]
    content = node("content", size=(600, 640), children=rows)
    # The list catches drags between its rows too (a clear picture over its whole area).
    lst = node("list", (0, -60), (620, 560), color=[1, 1, 1, 0],
               comps=[image("", raycast=True), {"type": "ShopScroll"},
                      {"type": "ScrollView", "axis": "vertical", "content": "content", "contentSize": 640,
                       "position": 1}],
               children=[content])
    return node("shopPage", size=(720, 1280), comps=[{"type": "BuyGoods"}], children=[lst])


def write(path, tree):
    full = os.path.join(ASSETS, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    for name, component, path, title, hero, line, items, countdown in OFFERS:
        write(path, offer_window(name, component, title, hero, line, items, countdown))
    write("Prefabs/shop", round_shop())
    write("Prefabs/shopPage", home_shop())
    print("wrote %d templates" % (len(OFFERS) + 2))
