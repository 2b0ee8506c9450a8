#!/usr/bin/env python3
"""Autoplay speed by board size: rounds per second of the greedy player on the real round.

Builds a scratch copy of the assets (links, except the level files) whose levels 1..K are
boards of N cards in covering rows, runs `tarnvale-sim autoplay` on them and prints one row
per board size, then the shipped levels. One process per row, so one core each. The round
deals the ranks itself, so a large board is mostly given up once the greedy player is stuck
(after one +5): a row measures laying out, dealing and playing that many cards until then.

  bench/autoplay_boards.py --sim build/rel/tools/tarnvale-sim [--sizes 7,28,56,112,163]
"""
import argparse
import json
import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
ROW = 7  # cards per row; each card is covered by the two of the row drawn over it
FIRST = 30  # generated boards replace levels 30.. (past the first rounds' guides)


def board(level, cards):
    rows = []
    for key in range(cards):
        r, j = divmod(key, ROW)
        below = (r + 1) * ROW
        covered = [k for k in (below + j, below + j + 1) if k < cards and k - below < ROW]
        rows.append({
            "key": key,
            "point": (key * 5) % 13 + 1,
            "specialType": 0,
            "color": key % 4 + 1,
            "rotate": 0,
            "position": {"x": -300 + j * 100 + (r % 2) * 50, "y": 520 - r * 40},
            "preCardList": sorted(set(covered)),
        })
    return {"level": level, "drawCardSize": 20, "drawCardList": [], "gameCardList": rows}


def scratch_assets(folder, cards, levels):
    for entry in (ROOT / "assets").iterdir():
        if entry.name != "Maps":
            os.symlink(entry, folder / entry.name)
    maps = folder / "Maps"
    maps.mkdir()
    for entry in (ROOT / "assets" / "Maps").iterdir():
        os.symlink(entry, maps / entry.name)
    for level in range(FIRST, FIRST + levels):
        target = maps / f"map{level}.json"
        target.unlink()
        target.write_text(json.dumps(board(level, cards)))


def run(sim, assets, levels, games):
    out = subprocess.run([sim, "autoplay", "--levels", levels, "--games", str(games), "--seed", "20261225",
                          "--add5", "1", "--assets", str(assets)], capture_output=True, text=True, check=True)
    return json.loads(out.stdout.strip().splitlines()[-1])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sim", required=True)
    ap.add_argument("--sizes", default="7,28,56,112,163")
    ap.add_argument("--levels", type=int, default=10, help="generated levels per size")
    args = ap.parse_args()
    print("| board | rounds | rounds/s |")
    print("|---|---|---|")
    for cards in (int(s) for s in args.sizes.split(",")):
        with tempfile.TemporaryDirectory() as tmp:
            assets = pathlib.Path(tmp)
            scratch_assets(assets, cards, args.levels)
            games = max(1, 400 // cards)
            r = run(args.sim, assets, f"{FIRST}-{FIRST + args.levels - 1}", games)
            print(f"| {cards} cards | {r['rounds']} | {r['roundsPerSecond']:.0f} |", flush=True)
    r = run(args.sim, ROOT / "assets", "1-400", 1)
    print(f"| shipped levels 1-400 | {r['rounds']} | {r['roundsPerSecond']:.0f} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
