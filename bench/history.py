#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# A long history made quickly from real games.
#
#   history.py record DRIVE FOLDER [RUNS]
#       plays RUNS (default 8) programs' worth of games through
#       `luokapo-drive --record` into FOLDER/luokapo/records.sqlite: games
#       left with 返回 or begun again, a few lost, a pause now and then,
#       each run's last game to the 60th tick; balls mostly hit, now and
#       then a ring struck.
#   history.py grow SOURCE OUT COUNT [SPAN]
#       OUT: the games of SOURCE copied forward in time, round after round
#       (each SPAN seconds after the one before; by default just after it),
#       until it holds COUNT games; every table a game has rows in comes
#       along (whatever version the file is), closed whole.

import os
import random
import shutil
import sqlite3
import subprocess
import sys
import zlib


def game_lines(rng, last):
    """One game's commands: its ticks with their draws, strikes and pauses."""
    lines = []
    ticks = 60 if last else rng.choice([25, 38, 47, 52, 55, 58, 59])
    score = 0
    for t in range(ticks):
        # Draws as the game's generator makes them: whole 2^-24ths.
        ball = rng.random() < 0.6
        kind = rng.randrange(1 << 23) + ((1 << 23) if ball else 0)
        where = rng.randrange(1 << 24)
        cell = min(8, int(where * 9 / (1 << 24)))
        lines.append("draw %.24f %.24f" % (kind / (1 << 24), where / (1 << 24)))
        lines.append("tick")
        if ball and rng.random() < 0.85:
            lines.append("click game.cell%d" % cell)
            score += 100
        elif not ball and rng.random() < 0.04 and score > 300:
            lines.append("click game.cell%d" % cell)
            score -= 300
        if rng.random() < 0.01:
            lines.append("click game.pause")
            lines.append("click game.pause")
    return lines


def record(drive, folder, runs):
    rng = random.Random(2026)
    env = dict(os.environ, XDG_DATA_HOME=folder)
    for run in range(runs):
        lines = ["release title.start", "release game.start"]
        games = 8
        for g in range(games):
            last = g == games - 1
            lines += game_lines(rng, last)
            if last:
                break
            if rng.random() < 0.3:
                lines.append("click game.restart")
            else:
                lines += ["click game.back", "release title.start", "release game.start"]
        subprocess.run([drive, "--record"], input="\n".join(lines) + "\n", text=True, env=env,
                       stdout=subprocess.DEVNULL, check=True)


def sum_of(began, ended, end, score, highest, ticks, level, rings, missed, carried, onset, press, hits,
           trial_balls=None, trial_rings=None, program=None, display=None):
    """A game row's check value, as the game works it out (store/gamerows.cpp)."""
    b = bytearray()

    def number(v):
        b.extend((v & 0xFFFFFFFFFFFFFFFF).to_bytes(8, "little"))

    number(began)
    number(ended)
    b.extend((end or "interrupted").encode() + b"\0")
    for v in (score, highest, ticks, level, rings, missed, carried):
        number(v)
    b.extend(onset.encode() + b"\0")
    b.extend((press or "").encode() + b"\0")
    b.extend(hits or b"")
    if trial_balls is not None or trial_rings is not None:
        number(trial_balls or 0)
        number(trial_rings or 0)
    for w in (program, display):
        if w is not None:
            b.extend(w.encode() + b"\0")
    return zlib.crc32(bytes(b))


def grow(source, out, count, span=None):
    if os.path.exists(out):
        os.remove(out)
    src = sqlite3.connect(source)
    src.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    src.close()
    shutil.copyfile(source, out)
    db = sqlite3.connect(out, isolation_level=None)
    db.execute("PRAGMA journal_mode=WAL")
    db.execute("ATTACH ? AS src", (source,))
    tables = [r[0] for r in db.execute("SELECT name FROM src.sqlite_master WHERE type='table'")]
    (games, first, last, top) = db.execute("SELECT count(*), min(began), max(ended), max(id) FROM src.games").fetchone()
    span = span or last - first + 600

    db.create_function("sum_of", 13, sum_of, deterministic=True)
    db.create_function("sum_of", 15, sum_of, deterministic=True)
    db.create_function("sum_of", 17, sum_of, deterministic=True)

    def columns(table, key):
        names = [r[1] for r in db.execute("PRAGMA src.table_info(%s)" % table)]
        picked = []
        for n in names:
            if n == key:
                picked.append("%s + :shift" % n)
            elif table == "games" and n in ("began", "ended"):
                picked.append("%s + :later" % n)
            elif table == "games" and n == "sum":
                # The check value of the row as it is now dated.
                trials = ", trial_balls, trial_rings" if "trial_balls" in names else ""
                trials += ", program, display" if "program" in names else ""
                picked.append("CASE WHEN sum IS NULL THEN NULL ELSE sum_of(began + :later, ended + :later, end_kind, "
                              "score, highest, ticks, level, rings, missed, carried, onset, press, hit_list%s) END" % trials)
            else:
                picked.append(n)
        return names, picked

    plan = []
    for table in tables:
        key = "id" if table == "games" else "game_id"
        names, picked = columns(table, key)
        if key not in names:
            continue
        plan.append("INSERT INTO main.%s (%s) SELECT %s FROM src.%s" % (table, ", ".join(names), ", ".join(picked), table))
    held = games
    rounds = 0
    db.execute("BEGIN")
    while held + games <= count:
        rounds += 1
        for sql in plan:
            db.execute(sql, {"shift": rounds * top, "later": rounds * span})
        held += games
    # The last round only part of the games, so that the count is exact.
    if held < count:
        rounds += 1
        keep = count - held
        for sql in plan:
            limit = " WHERE %s IN (SELECT id FROM src.games ORDER BY id LIMIT %d)" % (
                "id" if " main.games " in sql else "game_id", keep)
            db.execute(sql + limit, {"shift": rounds * top, "later": rounds * span})
        held += keep
    db.execute("COMMIT")
    db.execute("DETACH src")
    db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    db.close()
    print(held)


if __name__ == "__main__":
    if len(sys.argv) >= 4 and sys.argv[1] == "record":
        record(sys.argv[2], sys.argv[3], int(sys.argv[4]) if len(sys.argv) > 4 else 8)
    elif len(sys.argv) in (5, 6) and sys.argv[1] == "grow":
        grow(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]) if len(sys.argv) == 6 else None)
    else:
        sys.stderr.write(__doc__ if __doc__ else "usage: history.py record DRIVE FOLDER [RUNS] | grow SOURCE OUT COUNT\n")
        sys.exit(2)
