#!/usr/bin/env python3
"""Writes the data folder the album screenshots start from: a player on level 25 whose album
season began five days ago (by today's local date), with about half the album held, page 1
complete but its box not taken, a few duplicates to recycle and 30 stars on the recycling bar.
Usage: album-setup.py TARNVALE_RECORDS DATA_DIR"""

import datetime
import json
import os
import random
import subprocess
import sys

RARITY = [
    [1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 4],
    [1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4],
    [1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5],
    [1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5],
    [1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5],
]


def write(records, path, record):
    subprocess.run([records, "write", path], input=json.dumps(record), text=True, check=True)


def main():
    records, data = sys.argv[1], sys.argv[2]
    os.makedirs(data, exist_ok=True)
    rng = random.Random(15)
    album = []
    for k in range(5):
        page = []
        for j in range(12):
            held = k == 0 or rng.random() < 0.45
            num = 0 if not held else (1 if rng.random() < 0.75 else 2 + rng.randrange(2))
            page.append({"kind": k + 1, "id": j, "level": RARITY[k][j], "num": num})
        album.append(page)
    start = datetime.date.today() - datetime.timedelta(days=5)
    ticks = (start.toordinal() - 1) * 86400 * 10_000_000
    write(records, os.path.join(data, "game_data.fun"), {"class": "GameData", "curlevel": 25, "coin": 12500, "life": 3})
    write(records, os.path.join(data, "time_info_data.fun"),
          {"class": "TimeInfo", "mapIndex": 1, "recoveryStar": 30, "pasterStartDate": {"ticks": ticks, "kind": 2}})
    write(records, os.path.join(data, "paster_data.fun"), {"class": "Paster[,]", "album": album})


if __name__ == "__main__":
    main()
