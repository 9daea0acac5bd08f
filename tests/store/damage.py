#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# damage.py SOURCE OUT COUNT SEED: COUNT damaged copies of the records file
# SOURCE, each in a folder of its own under OUT (OUT/N/records.sqlite, with
# OUT/N/records.sqlite-wal where the damage is a log, and OUT/N/kind naming
# the damage). The kinds take turns, so any COUNT has some of each; the
# draws within a kind come from SEED.
#
#   flip        1 to 8 bits flipped anywhere
#   truncate    cut at a page boundary (every one in turn)
#   zero        a page filled with zeros
#   page        a page overwritten with other bytes
#   swap        two pages swapped
#   header      bytes of the 100-byte header rewritten
#   foreign-wal a log from another records file beside it
#   torn-wal    the file's own log, cut or with bits flipped

import os
import random
import shutil
import sqlite3
import sys
import tempfile

PAGE = 4096


def write(folder, kind, data, wal=None):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "records.sqlite"), "wb") as f:
        f.write(data)
    if wal is not None:
        with open(os.path.join(folder, "records.sqlite-wal"), "wb") as f:
            f.write(wal)
    with open(os.path.join(folder, "kind"), "w") as f:
        f.write(kind + "\n")


def log_of(source, rows, seed):
    """The log a connection to a copy of `source` has written, still open,
    after `rows` more games."""
    tmp = tempfile.mkdtemp()
    try:
        path = os.path.join(tmp, "records.sqlite")
        shutil.copyfile(source, path)
        db = sqlite3.connect(path, isolation_level=None)
        db.execute("PRAGMA journal_mode=WAL")
        db.execute("PRAGMA wal_autocheckpoint=0")
        rnd = random.Random(seed)
        for _ in range(rows):
            db.execute("BEGIN")
            # One hit, packed as the game packs it: (ms + 1) * 10 + cell, a varint.
            v = (rnd.randint(150, 600) + 1) * 10 + rnd.randint(1, 9)
            hits = bytes([0x80 | (v & 0x7F), v >> 7])
            db.execute("INSERT INTO games (began, ended, end_kind, score, highest, ticks, level, rings, missed, "
                       "onset, press, carried, hit_list, owner_pid, owner_start) "
                       "VALUES (1797300000, 1797300060, 'timeup', 100, 100, 3, 1, 0, 2, 'delivered', NULL, 0, ?, 1, 1)",
                       (hits,))
            db.execute("COMMIT")
        with open(path + "-wal", "rb") as f:
            wal = f.read()
        db.close()
        return wal
    finally:
        shutil.rmtree(tmp)


def main():
    source, out, count, seed = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    with open(source, "rb") as f:
        good = f.read()
    pages = len(good) // PAGE
    rnd = random.Random(seed)
    other = tempfile.mkdtemp()
    try:
        # Another player's file: the same game, other games.
        other_file = os.path.join(other, "records.sqlite")
        shutil.copyfile(source, other_file)
        db = sqlite3.connect(other_file, isolation_level=None)
        db.execute("DELETE FROM courses WHERE game_id % 2 = 0")
        db.execute("DELETE FROM games WHERE id % 2 = 0")
        db.execute("VACUUM")
        db.close()
        foreign = log_of(other_file, 5, seed)
    finally:
        shutil.rmtree(other)
    own = log_of(source, 12, seed + 1)

    kinds = ["flip", "truncate", "zero", "swap", "header", "foreign-wal", "torn-wal", "page"]
    cut = 0
    for n in range(count):
        kind = kinds[n % len(kinds)]
        data = bytearray(good)
        wal = None
        if kind == "flip":
            for _ in range(rnd.randint(1, 8)):
                at = rnd.randrange(len(data))
                data[at] ^= 1 << rnd.randrange(8)
        elif kind == "truncate":
            data = data[: (cut % pages) * PAGE]  # the boundaries in turn, from the empty file on
            cut += 1
        elif kind == "zero":
            p = rnd.randrange(pages)
            data[p * PAGE:(p + 1) * PAGE] = bytes(PAGE)
        elif kind == "page":
            p = rnd.randrange(pages)
            data[p * PAGE:(p + 1) * PAGE] = bytes(rnd.randrange(256) for _ in range(PAGE))
        elif kind == "swap":
            a, b = rnd.sample(range(pages), 2) if pages > 1 else (0, 0)
            pa, pb = data[a * PAGE:(a + 1) * PAGE], data[b * PAGE:(b + 1) * PAGE]
            data[a * PAGE:(a + 1) * PAGE], data[b * PAGE:(b + 1) * PAGE] = pb, pa
        elif kind == "header":
            start = rnd.choice([16, 18, 24, 28, 32, 40, 44, 52, 56, 60, 64, 92])
            length = rnd.randint(1, 100 - start)
            fill = rnd.choice(["random", "high", "zero"])
            for i in range(start, start + length):
                data[i] = rnd.randrange(256) if fill == "random" else (0x25 if fill == "high" else 0)
        elif kind == "foreign-wal":
            wal = foreign
        elif kind == "torn-wal":
            w = bytearray(own)
            if rnd.random() < 0.5:
                w = w[: rnd.randrange(32, len(w))]
            else:
                for _ in range(rnd.randint(1, 4)):
                    at = rnd.randrange(len(w))
                    w[at] ^= 1 << rnd.randrange(8)
            wal = bytes(w)
        write(os.path.join(out, str(n)), kind, bytes(data), wal)


if __name__ == "__main__":
    main()
