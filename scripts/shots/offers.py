#!/usr/bin/env python3
"""The offer pictures: the four home offers, the free-play offer, the test store's confirm
sheet, the home shop page, the round's shop and the round's two offers, each from its own
fresh data folder (written with tarnvale-records) and each checked by an `expect` of the node
it shows before its `shot`.

Usage: offers.py TARNVALE TARNVALE_RECORDS OUTDIR [SIZE ...]   (sizes default: 540x960 1080x2340)
Pictures go to OUTDIR/<size>/."""

import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile

SEED = 5
TO_HOME = ["wait 3", "tap StartScene/playBtn", "wait 1.5"]
PACK_BTN = "MainScene/PageView/content/page1/packBtn"


def now_seconds():
    """The local clock as the game's second stamps count it (seconds since 0001-01-01)."""
    return int((datetime.datetime.now() - datetime.datetime(1, 1, 1)).total_seconds())


def home_offer(pack_id):
    """A player on level 40 whose home offer `pack_id` began 75 seconds ago."""
    return ({"class": "GameData", "curlevel": 40, "coin": 8200, "life": 2},
            {"class": "TimeInfo", "mapIndex": 2, "packTime1": now_seconds() - 75, "packId": pack_id,
             "isRate": True, "winCount": 0, "winStreakTime": now_seconds() - 100})


def offer_script(window, shot):
    return TO_HOME + ["tap " + PACK_BTN, "wait 0.9", "expect MainScene/%s/bg/buyBtn active true" % window,
                      "shot " + shot]


ROUND_PLAYER = ({"class": "GameData", "curlevel": 17, "coin": 0, "life": 3, "freeUndo": True, "freeWild": True,
                 "freeAdd5": True}, {"class": "TimeInfo", "mapIndex": 0, "isRate": True})
TO_SHOP = TO_HOME + ["tap MainScene/PageView/content/page1/mainUi/startBtn", "wait 6", "tap GameScene/bottomBg/wildBtn",
                     "wait 0.8", "expect GameScene/shop/bg/freeCoin/videoBtn active true"]

SCENES = [
    ("40-welcome-offer", home_offer(0), offer_script("welcomepack", "40-welcome-offer.png")),
    ("41-limited-offer", home_offer(1), offer_script("limitedpack", "41-limited-offer.png")),
    ("42-removead-offer", home_offer(2), offer_script("removead", "42-removead-offer.png")),
    ("43-luxury-offer", home_offer(3), offer_script("luxury", "43-luxury-offer.png")),
    ("44-store-sheet", home_offer(1),
     offer_script("limitedpack", "41-limited-offer.png")[:-1] +
     ["tap MainScene/limitedpack/bg/buyBtn", "wait 0.3", "expect Canvas/storeSheet/card/buyBtn active true",
      "shot 44-store-sheet.png"]),
    ("45-freeplay-offer", home_offer(-1)[:1] + ({"class": "TimeInfo", "mapIndex": 2, "isRate": True, "winCount": 0,
                                                             "winStreakTime": now_seconds() - 100},),
     TO_HOME + ["tap MainScene/topBg/lifeBtn", "wait 0.9", "expect MainScene/freeplay/bg/buyBtn active true",
                "shot 45-freeplay-offer.png"]),
    ("46-home-shop", home_offer(-1)[:1] + ({"class": "TimeInfo", "mapIndex": 2, "isRate": True, "winCount": 0,
                                                             "winStreakTime": now_seconds() - 100},),
     TO_HOME + ["tap MainScene/bottomBg/normal0", "wait 3",
                "expect MainScene/PageView/content/page0/shopPage/list/content/freeCoin/videoBtn activeInHierarchy true",
                "shot 46-home-shop.png"]),
    ("47-round-shop", ROUND_PLAYER, TO_SHOP + ["shot 47-round-shop.png"]),
    ("48-add5-offer", ROUND_PLAYER,
     TO_SHOP + ["tap GameScene/shop/bg/add5Pack/buyBtn", "wait 0.9", "expect GameScene/5cards/bg/buyBtn active true",
                "shot 48-add5-offer.png"]),
    ("49-wildcard-offer", ROUND_PLAYER,
     TO_SHOP + ["tap GameScene/shop/bg/wildPack/buyBtn", "wait 0.9", "expect GameScene/wildcard/bg/buyBtn active true",
                "shot 49-wildcard-offer.png"]),
]


def shoot(tarnvale, records, out, size, name, recs, script):
    d = tempfile.mkdtemp(prefix="tarnvale-offer-shot-")
    try:
        data = os.path.join(d, "data")
        os.makedirs(data)
        game, time = recs
        for file, record in (("game_data.fun", game), ("time_info_data.fun", time)):
            subprocess.run([records, "write", os.path.join(data, file)], input=json.dumps(record), text=True,
                           check=True)
        path = os.path.join(d, "shots.txt")
        with open(path, "w") as f:
            f.write("\n".join(script) + "\n")
        env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"))
        last = os.path.join(out, name + "-last.png")
        p = subprocess.run([tarnvale, "--data-dir", data, "--seed", str(SEED), "--size", size, "--screenshot", last,
                            "--script", path], capture_output=True, text=True, env=env, cwd=out)
        if os.path.exists(last):
            os.remove(last)
        if p.returncode != 0:
            sys.exit("offers.py: %s at %s failed (%d):\n%s" % (name, size, p.returncode, p.stderr[-3000:]))
    finally:
        shutil.rmtree(d, ignore_errors=True)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    tarnvale, records, out = sys.argv[1:4]
    sizes = sys.argv[4:] or ["540x960", "1080x2340"]
    for size in sizes:
        dest = os.path.join(out, size)
        os.makedirs(dest, exist_ok=True)
        for name, recs, script in SCENES:
            shoot(tarnvale, records, dest, size, name, recs, script)
            print("offers.py: %s/%s.png" % (size, name))


if __name__ == "__main__":
    main()
