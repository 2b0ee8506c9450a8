#!/usr/bin/env python3
"""Makes the game's screenshot set: the real game, driven by scripts of taps and waits.

Cards all carry the same node name, so a script taps them by canvas point. Where those
points are is found by playing the game headless first: a run with the script so far and
--dump shows the board, the next tap is chosen from it (a guide's highlighted spot, a card
one rank from the waste card, else the stock) and checked by another run. Every run starts
from a fresh data folder with the same seed, so the final --screenshot run replays the
planned taps exactly and takes the pictures on its `shot` lines.

usage: screenshots.py --bin TARNVALE --records TARNVALE_RECORDS --out DIR [--sizes 540x960,...] [--only 28-,29-]
"""
import argparse
import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

SEED = 20240601
# The level with the most special kinds on its board (ice, double ice, both arrows,
# double-rank faces and the hammer); no level has every kind.
SPECIALS_LEVEL = 355
COMBO_LEVEL = 5
WIN_LEVEL = 2
LOSE_LEVEL = 12  # past the first levels' guides
REWARD_LEVEL = 5  # a fresh player past the first guides, with no coin and no life
PLAYER = {"life": 5, "coin": 5000, "stars": 12}  # a player who can start any round
STREAK_LEVEL = 32  # the first level of the win streak; the planner clears it
STREAK_BTN = "MainScene/PageView/content/page1/streakBtn"

# The records file as a fresh player has it; the scenarios change a few fields.
GAME_DATA = {
    "class": "GameData", "curlevel": 1, "coin": 0, "stars": 0, "life": 0, "tool_back": 0, "tool_wild": 0,
    "tool_add5": 0, "tool_add3": 1, "tool_remove3": 1, "tool_bringWild": 1, "level_chest": 10, "spin_trick": 1,
    "championLevel": 1, "freeUndo": False, "freeWild": False, "freeAdd5": False, "removeAds": False,
}

TO_HOME = ["wait 3", "tap StartScene/playBtn", "wait 1.5"]
GARDEN_LEVEL = 6  # past the garden's guide
GARDEN_BTN = "MainScene/PageView/content/page1/harvestBtn"
GARDEN = "MainScene/harvest"
GARDEN_GROWN_FOR = 1500  # seconds: the plants are sprouting, 35 minutes to go
MISSION_LEVEL = 20  # past the home guide's mission step
TASK_BTN = "MainScene/PageView/content/page1/taskBtn"
MISSIONS = "MainScene/page4"
TO_ROUND = TO_HOME + ["tap MainScene/PageView/content/page1/mainUi/startBtn", "wait 5"]
FACE_DOWN = "card/pai_bg"
SUITS = ("fang", "mei", "ai", "hei", "red", "black")


class Game:
    """One scenario's set-up (level, records, screen size) and the runs that plan it."""

    def __init__(self, args, level, size, records=None, time=None, files=None):
        self.bin, self.recbin, self.level, self.size, self.records = args.bin, args.records, level, size, records
        self.time = time  # a function giving the time-keyed record's fields for this run
        self.files = files or {}  # further records: file name -> its JSON
        self.work = args.work

    def _data(self):
        d = tempfile.mkdtemp(dir=self.work)
        data = os.path.join(d, "data")
        extra = []
        if self.records is None:
            extra = ["--level", str(self.level)]
        else:
            os.makedirs(data)
            record = dict(GAME_DATA, curlevel=self.level, **self.records)
            subprocess.run([self.recbin, "write", os.path.join(data, "game_data.fun")], input=json.dumps(record),
                           text=True, check=True)
            if self.time:
                record = dict({"class": "TimeInfo"}, **self.time())
                subprocess.run([self.recbin, "write", os.path.join(data, "time_info_data.fun")],
                               input=json.dumps(record), text=True, check=True)
            for name, record in self.files.items():
                subprocess.run([self.recbin, "write", os.path.join(data, name)], input=json.dumps(record), text=True,
                               check=True)
        return d, data, extra

    def _command(self, data, extra):
        return [self.bin, "--data-dir", data, "--seed", str(SEED), "--size", self.size] + extra

    def dump(self, lines):
        d, data, extra = self._data()
        script = os.path.join(d, "plan.txt")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        p = subprocess.run(self._command(data, extra) + ["--headless", "--script", script, "--dump"],
                           capture_output=True, text=True)
        shutil.rmtree(d, ignore_errors=True)
        out = p.stdout.strip().splitlines()
        if not out:
            sys.exit("screenshots: the planning run printed nothing:\n" + p.stderr[-2000:])
        return json.loads(out[-1])

    def shoot(self, lines, last):
        """The real run with the renderer; `shot` lines in `lines` name files in the cwd."""
        d, data, extra = self._data()
        script = os.path.join(d, "shots.txt")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"))
        p = subprocess.run(self._command(data, extra) + ["--screenshot", last, "--script", script],
                           capture_output=True, text=True, env=env, cwd=os.path.dirname(last))
        shutil.rmtree(d, ignore_errors=True)
        if p.returncode != 0:
            failed = [l for l in p.stderr.splitlines() if ": expect " in l or ": shot " in l or ": tap " in l]
            if failed:
                sys.exit("screenshots: %s does not show what it claims:\n%s" % (last, "\n".join(failed)))
            sys.exit("screenshots: the run for %s failed (%d):\n%s" % (last, p.returncode, p.stderr[-3000:]))


def now_seconds():
    """The local clock as the game's second stamps count it (seconds since 0001-01-01)."""
    return int((datetime.datetime.now() - datetime.datetime(1, 1, 1)).total_seconds())


def streak(wins, hours_in):
    """A win streak of `wins` wins that began `hours_in` hours ago, on the map page of STREAK_LEVEL."""
    return lambda: {"winStreakTime": now_seconds() - int(hours_in * 3600), "winCount": wins, "mapIndex": 1}


# --- reading the dump ---------------------------------------------------------------------

def walk(node, visit, path="", pos=(0.0, 0.0), scale=(1.0, 1.0), active=True):
    """Visits every node with its path, world position (rotation left out) and activity."""
    wp = (pos[0] + scale[0] * node["position"][0], pos[1] + scale[1] * node["position"][1])
    ws = (scale[0] * node["scale"][0], scale[1] * node["scale"][1])
    path = path + "/" + node["name"] if path else node["name"]
    active = active and node["active"]
    visit(node, path, wp, active)
    for child in node["children"]:
        walk(child, visit, path, wp, ws, active)


def find(dump, path):
    """(node, world position, active in hierarchy) of the first node whose path ends with `path`."""
    found = []

    def visit(n, p, wp, a):
        if not found and (p == path or p.endswith("/" + path)):
            found.append((n, wp, a))
    for root in dump["roots"]:
        walk(root, visit)
    return found[0] if found else None


def active(dump, path):
    hit = find(dump, path)
    return bool(hit and hit[2])


def find_path(dump, inside, tail):
    """The path of the first active node whose path contains `inside` and ends with `tail`."""
    found = []

    def visit(n, p, wp, a):
        if not found and a and inside in p and p.endswith(tail):
            found.append(p)
    for root in dump["roots"]:
        walk(root, visit)
    return found[0] if found else None


def cards(dump):
    out = []

    def visit(n, p, wp, a):
        if n["name"] == "card" and p.endswith("GameScene/game/card") and a:
            image = [c for c in n["children"] if c["name"] == "image"]
            out.append({"pos": wp, "sprite": image[0].get("sprite", "") if image else ""})
    for root in dump["roots"]:
        walk(root, visit)
    return out


def special_parts(dump):
    """The pictures on the board's cards (faces, arrows, ice), as a set of sprite names."""
    out = set()

    def visit(n, p, wp, a):
        if "GameScene/game/" in p and a and n.get("sprite"):
            out.add(n["sprite"])

    for root in dump["roots"]:
        walk(root, visit)
    return out


def rank(sprite):
    name = sprite.split("/")[-1]
    suit, _, number = name.rpartition("_")
    return int(number) if suit in SUITS and number.isdigit() else None


def table(dump):
    """The board cards, the waste card and the stock's top card (the bottom row is the stock)."""
    cs = cards(dump)
    if not cs:
        return None
    bottom = min(c["pos"][1] for c in cs)
    row = [c for c in cs if abs(c["pos"][1] - bottom) < 5]
    board = [c for c in cs if c not in row]
    waste = [c for c in row if c["sprite"] != FACE_DOWN]
    stock = [c for c in row if c["sprite"] == FACE_DOWN]
    return {"board": board, "row": row, "waste": waste[-1] if waste else None, "stock": stock[-1] if stock else None}


def stock_size(t):
    return sum(1 for c in t["row"] if c["sprite"] == FACE_DOWN)


def tapat(pos):
    return "tapat %g %g" % (pos[0], pos[1])


def guide_tap(dump):
    """The tap a guide step waits for: anywhere when it says so, else its highlighted spot."""
    if not active(dump, "GameScene/grade"):
        return None
    if active(dump, "GameScene/grade/continue"):
        return "tapat 0 0"
    mask = find(dump, "GameScene/grade/mask")
    return tapat(mask[1]) if mask and mask[2] else None


def playable(dump):
    """Face-up board cards one rank from the waste card, front ones first; any after a wild."""
    t = table(dump)
    if not t:
        return []
    w = rank(t["waste"]["sprite"]) if t["waste"] else None
    out = []
    for c in reversed(t["board"]):
        if c["sprite"] == FACE_DOWN:
            continue
        r = rank(c["sprite"])
        if w is None or r is None or (r - w) % 13 in (1, 12):
            out.append(c)
    return out


# --- playing ------------------------------------------------------------------------------

def play(game, lines, plays=1000, only_draw=False, pause=0.9):
    """Plays on from `lines`: guide steps, then cards, else the stock, until `plays` cards
    went, the board is clear or nothing more can be done; with `only_draw` it plays no card
    and turns the stock until it is empty. Returns the longer script and the last dump."""
    lines = list(lines)
    dump = game.dump(lines)
    made = 0
    for _ in range(400):
        if made >= plays:
            break
        t = table(dump)
        if t is not None and not t["board"]:
            break
        g = guide_tap(dump)
        if g:
            lines += [g, "wait 1.2"]
            dump = game.dump(lines)
            continue
        if active(dump, "GameScene/panel") or t is None:
            lines.append("wait 0.5")  # the round holds taps while it deals or animates
            dump = game.dump(lines)
            continue
        went = False
        for card in [] if only_draw else playable(dump):
            trial = lines + [tapat(card["pos"]), "wait %g" % pause]
            after = game.dump(trial)
            t2 = table(after)
            if t2 is None or card not in t2["board"]:
                lines, dump, went = trial, after, True
                made += 1
                break
        if went:
            continue
        if not t["stock"]:
            break
        trial = lines + [tapat(t["stock"]["pos"]), "wait %g" % pause]
        after = game.dump(trial)
        t2 = table(after)
        if t2 is None or stock_size(t2) >= stock_size(t):
            break  # the stock would not turn (a wild card waits to be played)
        lines, dump = trial, after
    return lines, dump


def wait_for(game, lines, path, step=0.25, limit=8.0):
    """Adds waits until the node at `path` is active (or the limit passes)."""
    waited = 0.0
    while waited < limit:
        if active(game.dump(lines), path):
            return lines
        lines = lines + ["wait %g" % step]
        waited += step
    sys.exit("screenshots: %s never showed" % path)


# --- the set ------------------------------------------------------------------------------

def scenarios(args, size):
    """(file name, Game, script) for every picture of one screen size."""
    out = []
    fresh = Game(args, 1, size)
    out.append(("01-start", fresh, ["wait 0.9", "expect StartScene exists true",
                                    "expect StartScene/loadFrame activeInHierarchy true"]))
    out.append(("02-deal", fresh, ["wait 3.2", "expect GameScene exists true",
                                   "expect GameScene/game activeInHierarchy true"]))
    out.append(("03-guide", fresh, ["wait 6", "expect GameScene exists true",
                                    "expect GameScene/grade activeInHierarchy true"]))

    # Level 355 is past the first level of the win streak, so its window opens over the home
    # screen first and covers the start button; closed, the start button spends a life.
    g = Game(args, SPECIALS_LEVEL, size, PLAYER)
    dealt = TO_HOME + ["wait 1", "tap MainScene/winstreak/bg/closeBtn", "wait 1",
                       "tap MainScene/PageView/content/page1/mainUi/startBtn", "wait 5"]
    shown = special_parts(g.dump(dealt))
    if not {"card/gongneng_hammer", "card/arrow_bg"} <= shown:
        sys.exit("screenshots: %s: 04-specials: the deal of level %d shows no hammer and arrows, only %s" %
                 (size, SPECIALS_LEVEL, sorted(shown)))
    lines, _ = play(g, dealt, plays=3)
    out.append(("04-specials", g, lines + ["wait 0.5", "expect GameScene exists true", "expect MainScene exists false",
                                           "expect GameScene/game activeInHierarchy true",
                                           "expect GameScene/panel activeInHierarchy false"]))

    g = Game(args, COMBO_LEVEL, size, PLAYER)
    lines, _ = play(g, TO_ROUND, plays=4)
    out.append(("05-combo", g, lines + ["expect GameScene exists true",
                                        "expect GameScene/topBg/dotBg activeInHierarchy true"]))

    lines, _ = play(fresh, ["wait 6"])
    lines = wait_for(fresh, lines, "GameScene/logo")
    out.append(("06-win-logo", fresh, lines + ["wait 0.6", "expect GameScene exists true",
                                               "expect GameScene/logo activeInHierarchy true"]))

    home = Game(args, WIN_LEVEL, size, PLAYER)
    out.append(("07-home", home, TO_HOME + ["wait 1", "expect MainScene exists true",
                                            "expect MainScene/PageView/content/page1/mainUi/startBtn "
                                            "activeInHierarchy true"]))
    out.append(("08-settings", home, TO_HOME + ["tap MainScene/topBg/setting/setBtn", "wait 0.8",
                                                "expect MainScene exists true",
                                                "expect MainScene/topBg/setting/musiceBtn activeInHierarchy true"]))

    lines, _ = play(home, TO_ROUND)
    lines = wait_for(home, lines, "GameScene/winLayer/bg/claimBtn")
    win = lines + ["wait 2.5"]
    out.append(("09-win", home, win + ["expect GameScene exists true",
                                       "expect GameScene/winLayer/bg/claimBtn activeInHierarchy true"]))
    back = wait_for(home, win + ["tap GameScene/winLayer/bg/claimBtn"], "MainScene/PageView")
    out.append(("10-map-after-win", home, back + ["wait 1.2", "expect MainScene exists true",
                                                  "expect MainScene/PageView activeInHierarchy true"]))

    out.append(("12-ad", home, win + ["tap GameScene/winLayer/bg/adBtn", "wait 1.5", "expect GameScene exists true",
                                      "expect Canvas/adVideo activeInHierarchy true"]))

    # The lose screen opens when a round with a match is given up from the round's settings
    # corner. With free undo the round does not stop a player who draws past a playable card.
    g = Game(args, LOSE_LEVEL, size, dict(PLAYER, freeUndo=True))
    lines, _ = play(g, TO_ROUND, plays=2)
    lines, dump = play(g, lines, only_draw=True)
    gear = find_path(dump, "GameScene/", "/setBtn")
    if gear is None:
        print("screenshots: %s: the round has no settings corner in this build; no lose screen" % size,
              file=sys.stderr)
    else:
        lines += ["wait 1", "tap " + gear, "wait 0.8", "tap " + gear.rsplit("/", 1)[0] + "/quitBtn", "wait 1"]
        lines = wait_for(g, lines + ["tap GameScene/quitLayer/content/continueBtn"], "GameScene/loseLayer/bg/adBtn")
        out.append(("11-lose", g, lines + ["wait 2", "expect GameScene exists true",
                                           "expect GameScene/loseLayer/bg/adBtn activeInHierarchy true"]))
    # The reward popup, through the home shop's free-coin video of a player with nothing
    # left: at rest, then its coins on their way to the counter. Each picture first checks
    # that it shows what it says.
    broke = Game(args, REWARD_LEVEL, size)
    popup = TO_HOME + ["tap MainScene/bottomBg/normal0", "wait 0.8",
                       "tap MainScene/PageView/content/page0/shopPage/list/content/freeCoin/videoBtn", "wait 5.6",
                       "tap Canvas/adVideo/card/closeBtn", "wait 0.9", "expect MainScene exists true",
                       "expect MainScene/reward activeInHierarchy true", "expect MainScene/reward/claimBtn scale 1",
                       "expect MainScene/reward/title activeInHierarchy true"]
    out.append(("13-reward", broke, popup))
    out.append(("14-reward-flight", broke, popup + ["tap MainScene/reward/claimBtn", "wait 0.75", "expect MainScene exists true",
                                                    "expect MainScene/reward activeInHierarchy true",
                                                    "expect MainScene/rewardCoin exists true",
                                                    "expect MainScene/topBg y 640"]))

    # The first level's coin gift on a fresh save: the guide's offer, then its coins flying.
    lines, _ = play(fresh, ["wait 6"])
    lines = wait_for(fresh, lines, "MainScene/grade/textBg")
    gift = lines + ["wait 0.8", "expect MainScene exists true", "expect MainScene/grade/textBg activeInHierarchy true",
                    "expect MainScene/grade/jinbiguang exists true"]
    out.append(("15-gift", fresh, gift))
    out.append(("16-gift-flight", fresh, gift + ["tap MainScene/grade/panel", "wait 0.55", "expect MainScene exists true",
                                                 "expect MainScene/grade exists false",
                                                 "expect MainScene/coin_spine exists true"]))
    return out


def streak_scenarios(args, size):
    """The win streak: the home button's countdown, the window opened from it (at rest), and
    the window after a won round, its newest step lighting up. Each shot checks first that
    it shows what it claims."""
    out = []
    g = Game(args, STREAK_LEVEL, size, PLAYER, streak(4, 5))
    home = TO_HOME + ["wait 1", "expect MainScene exists true", "expect %s active true" % STREAK_BTN]
    out.append(("18-streak-button", g, home))
    out.append(("16-win-streak", g, home + ["tap " + STREAK_BTN, "wait 1", "expect MainScene exists true",
                                                "expect MainScene/winstreak exists true"]))
    g = Game(args, STREAK_LEVEL, size, PLAYER, streak(2, 5))
    lines, _ = play(g, TO_ROUND)
    lines = wait_for(g, lines, "GameScene/winLayer/bg/claimBtn")
    # Found to a twentieth of a second: 1.6 s after it opens the bar has filled, the newest
    # step glows and the reward list is on its way down.
    lines = wait_for(g, lines + ["wait 2.5", "tap GameScene/winLayer/bg/claimBtn", "wait 0.5"], "MainScene/winstreak",
                     step=0.05)
    out.append(("17-win-streak-step", g, lines + ["wait 1.6", "expect MainScene exists true",
                                                  "expect MainScene/winstreak/bg/bar/dot2 sprite "
                                                   "ui/streak/reached_1"]))

    # The golden garden: grown on a first visit; sprouting half an hour after a collection
    # (the record is written with the local clock's second stamp, which the game reads).
    g = Game(args, GARDEN_LEVEL, size, PLAYER)
    out.append(("25-garden-ready", g, TO_HOME + ["tap " + GARDEN_BTN, "wait 1.2", "expect MainScene exists true",
                                                 "expect %s/collectBtn interactable true" % GARDEN,
                                                 "expect %s/videoBtn active true" % GARDEN,
                                                 "expect %s/tudi/ken1/hua sprite garden/plant_grown" % GARDEN]))
    g = Game(args, GARDEN_LEVEL, size, PLAYER, time=lambda: {"harvestTime": local_stamp() - GARDEN_GROWN_FOR})
    out.append(("24-garden-growing", g, TO_HOME + ["tap " + GARDEN_BTN, "wait 1.2", "expect MainScene exists true",
                                                   "expect %s/collectBtn interactable false" % GARDEN,
                                                   "expect %s/time active true" % GARDEN,
                                                   "expect %s/tudi/ken1/hua sprite garden/plant_sprout" % GARDEN]))
    # The daily missions: today's three at rest, and a round's completion of the second row.
    for name, done, wait, expect in (("26-missions", 0, 1.2, "View/miss2 active true"),
                                     ("27-missions-row", 6, 2.0, "View/complete2 active true")):
        g = Game(args, MISSION_LEVEL, size, PLAYER, time=missions_day, files={"task_data.fun": held_missions(done)})
        out.append((name, g, TO_HOME + ["tap " + TASK_BTN, "wait %s" % wait, "expect MainScene exists true",
                                        "expect %s/%s" % (MISSIONS, expect)]))
    return out


def guide_scenarios(args, size):
    """The home guide's steps as a player meets them: each after the won round of the level
    before (the play button after the level-1 gift; the star chest, the garden and the full
    chest; on level 13 the album tab, the missions button and the day's progress)."""
    out = []
    grade = "MainScene/grade"

    def shown(lines, text_of):
        return lines + ["expect MainScene exists true", "expect %s/textBg activeInHierarchy true" % grade,
                        "expect %s/textBg/text text %s" % (grade, text_of)]

    def won(game):
        lines, _ = play(game, TO_ROUND)
        lines = wait_for(game, lines, "GameScene/winLayer/bg/claimBtn")
        return wait_for(game, lines + ["wait 2.5", "tap GameScene/winLayer/bg/claimBtn"], "%s/textBg" % grade,
                        step=0.5, limit=14)

    fresh = Game(args, 1, size)
    lines, _ = play(fresh, ["wait 6"])
    lines = wait_for(fresh, lines, "%s/textBg" % grade)
    lines = wait_for(fresh, lines + ["wait 0.8", "tap %s/panel" % grade, "wait 1.2"], "%s/jiantou" % grade)
    out.append(("28-guide-play", fresh, shown(lines + ["wait 0.6"], "Continue playing levels!")))

    for name, level, records, text_of in (
            ("29-guide-chest", 2, PLAYER, "Collect Stars to unlock your Star Chest!"),
            ("30-guide-garden", 3, PLAYER, "Collect gold from your Golden Garden!"),
            ("31-guide-chest-full", 8, dict(PLAYER, stars=18), "Your Star Chest is full!")):
        g = Game(args, level, size, records)
        out.append((name, g, shown(won(g) + ["wait 0.8"], text_of)))

    # Level 13: the free sticker pack after the advance, then the album tab's step.
    g = Game(args, 12, size, PLAYER)
    lines, _ = play(g, TO_ROUND)
    lines = wait_for(g, lines, "GameScene/winLayer/bg/claimBtn")
    lines = wait_for(g, lines + ["wait 2.5", "tap GameScene/winLayer/bg/claimBtn"], "MainScene/startPasterPack/sheet/freeBtn",
                     step=0.5, limit=14)
    lines = wait_for(g, lines + ["wait 0.8", "tap MainScene/startPasterPack/sheet/freeBtn"],
                     "MainScene/pasterReward/sheet/okBtn", step=0.5)
    lines = wait_for(g, lines + ["wait 0.3", "tap MainScene/pasterReward/sheet/okBtn"], "%s/textBg" % grade, step=0.5)
    album = lines + ["wait 0.8"]
    out.append(("32-guide-album", g, shown(album, "You get some pasters!")))
    missions = album + ["tap MainScene/normal2", "wait 1", "tap MainScene/bottomBg/normal1", "wait 1.5"]
    out.append(("33-guide-missions", g, shown(missions, "Complete daily tasks to earn stickers packs")))
    progress = missions + ["tap MainScene/taskBtn", "wait 1"]
    out.append(("34-guide-progress", g, shown(progress, "Comleted mission give you progress towards the sticker packs.")))
    return out


def missions_day():
    """Today's mission day with two missions done and one paid change made."""
    return {"taskDay": datetime.datetime.now().timetuple().tm_yday, "completeMissionNum": 2, "changeCount": 1}


def held_missions(second_row_count):
    """Three held missions (Club cards, wins, coins); the second counts `second_row_count` of 3 wins."""
    rows = [(2, 30, 17), (8, 3, second_row_count or 1), (10, 500, 220)]
    return {"class": "List<Task>", "tasks": [
        {"id": k, "withoutLosing": False, "gold": 0, "targetNum": t, "completeNum": c, "percent": c / t, "finish": False}
        for k, t, c in rows]}


def local_stamp():
    """The local clock's second stamp: whole seconds since 0001-01-01 00:00."""
    return int((datetime.datetime.now() - datetime.datetime(1, 1, 1)).total_seconds())


CLUB_PAGE = "MainScene/PageView/content/page3/teamPage"


def cloud_scenarios(args, size):
    """The sign-in and the club screen: the start screen's name window with a name typed,
    the club screen of a player without a club, and its join panel once signed in (the
    embedded cloud of a fresh data folder holds no club yet)."""
    out = []
    g = Game(args, MISSION_LEVEL, size, PLAYER)
    sign_in = ["wait 3", "tap StartScene/loginBtn", "wait 0.6", "type Mara", "wait 0.2"]
    out.append(("50-sign-in", g, sign_in + ["expect StartScene exists true",
                                            "expect Canvas/nameLogin/bg/nameField/value text Mara|"]))
    clubs = TO_HOME + ["tap MainScene/bottomBg/normal3", "wait 1"]
    out.append(("51-clubs", g, clubs + ["expect MainScene exists true",
                                        "expect %s/panels/create activeInHierarchy true" % CLUB_PAGE]))
    signed_in = sign_in + ["tap Canvas/nameLogin/bg/okBtn", "wait 1", "expect StartScene/loginBtn sprite ui/logout_btn"]
    out.append(("52-clubs-join", g, signed_in + ["tap StartScene/playBtn", "wait 1.5", "tap MainScene/bottomBg/normal3",
                                                  "wait 1", "tap %s/tabs/joinBtn" % CLUB_PAGE, "wait 2",
                                                  "expect MainScene exists true",
                                                  "expect %s/panels/join activeInHierarchy true" % CLUB_PAGE,
                                                  "expect %s/panels/join/tip text No clubs yet. Start the first one!"
                                                  % CLUB_PAGE]))
    return out


SCENES = ("StartScene", "MainScene", "GameScene")


def check_claims(name, lines):
    """Every picture says what it shows: after its last tap or wait, the script checks the
    scene it is in and at least one node of what it claims to show."""
    tail = []
    for line in reversed(lines):
        if not line.startswith("expect "):
            break
        tail.append(line)
    scene = [l for l in tail if l.split()[1] in SCENES and l.split()[2:] == ["exists", "true"]]
    nodes = [l for l in tail if l not in scene]
    if not scene or not nodes:
        sys.exit("screenshots: %s: the script must end with an expect of its scene (%s exists true) and of a "
                 "node it shows before its shot" % (name, "|".join(SCENES)))


def make_size(args, size):
    shots = (scenarios(args, size) + streak_scenarios(args, size) + guide_scenarios(args, size) +
             cloud_scenarios(args, size))
    if args.only:
        shots = [s for s in shots if any(s[0].startswith(p) for p in args.only.split(","))]
    outdir = os.path.join(args.out, size)
    os.makedirs(outdir, exist_ok=True)
    # Each picture gets a run of its own from a fresh data folder (a second or two each):
    # the scripts of one set-up share a start but then go different ways.
    for name, game, lines in shots:
        check_claims(name, lines)
        game.shoot(lines + ["shot %s.png" % name], os.path.join(outdir, name + ".end.png"))
        os.remove(os.path.join(outdir, name + ".end.png"))
        print("screenshots: %s/%s.png" % (outdir, name), flush=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--records", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--sizes", default="540x960,1080x2340,1536x2048")
    ap.add_argument("--only", default="", help="only the pictures whose names start so (comma-separated)")
    args = ap.parse_args()
    args.out = os.path.abspath(args.out)
    args.work = tempfile.mkdtemp(prefix="tarnvale-shots-")
    try:
        sizes = args.sizes.split(",")
        with ThreadPoolExecutor(max_workers=len(sizes)) as pool:
            for f in [pool.submit(make_size, args, s) for s in sizes]:
                f.result()
    finally:
        shutil.rmtree(args.work, ignore_errors=True)


if __name__ == "__main__":
    main()
