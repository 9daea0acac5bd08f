#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# untouched.py SOURCE SOURCE_JSON COPY SHOWN: of the games in the records file
# SOURCE (exported as SOURCE_JSON, a line a game), those whose bytes a
# damaged copy COPY (a folder: records.sqlite, perhaps records.sqlite-wal)
# left untouched, and how many of them SHOWN (the export of what the game
# made of the copy) holds, as written. Prints "untouched shown", then the
# lines of any untouched game not shown.
#
# A game's bytes: the leaf pages that hold its row and its course, and
# their overflow pages, as SQLite's file format lays them out in SOURCE. A
# page is touched where the copy's bytes differ from SOURCE's, where the copy
# is cut short of it, or where a log beside the copy holds a frame of it.

import os
import sqlite3
import struct
import sys


def varint(b, i):
    v = 0
    for n in range(9):
        if n == 8:
            return (v << 8) | b[i + n], i + 9
        v = (v << 7) | (b[i + n] & 0x7F)
        if not b[i + n] & 0x80:
            return v, i + n + 1
    raise ValueError("varint")


def pages_of_rows(data, page_size, root):
    """rowid -> the pages holding its cell and its overflow."""
    usable = page_size - data[20]
    out = {}

    def page(n):
        return data[(n - 1) * page_size:n * page_size]

    stack = [root]
    while stack:
        n = stack.pop()
        p = page(n)
        h = 100 if n == 1 else 0
        kind, cells = p[h], struct.unpack(">H", p[h + 3:h + 5])[0]
        ptrs = h + (12 if kind in (2, 5) else 8)
        if kind == 5:
            stack.append(struct.unpack(">I", p[h + 8:h + 12])[0])
        for c in range(cells):
            at = struct.unpack(">H", p[ptrs + 2 * c:ptrs + 2 * c + 2])[0]
            if kind == 5:
                stack.append(struct.unpack(">I", p[at:at + 4])[0])
                continue
            size, i = varint(p, at)
            rowid, i = varint(p, i)
            x, m = usable - 35, ((usable - 12) * 32 // 255) - 23
            local = size
            if size > x:
                k = m + ((size - m) % (usable - 4))
                local = k if k <= x else m
            held = [n]
            if local < size:
                over = struct.unpack(">I", p[i + local:i + local + 4])[0]
                while over:
                    held.append(over)
                    over = struct.unpack(">I", page(over)[:4])[0]
            out[rowid] = held
    return out


def main():
    source, source_json, copy, shown = sys.argv[1:5]
    data = open(source, "rb").read()
    page_size = struct.unpack(">H", data[16:18])[0]
    page_size = 65536 if page_size == 1 else page_size
    db = sqlite3.connect("file:%s?immutable=1" % source, uri=True)
    roots = dict(db.execute("SELECT name, rootpage FROM sqlite_master WHERE type = 'table'"))
    order = [r[0] for r in db.execute("SELECT id FROM games ORDER BY began, id")]
    db.close()
    games = pages_of_rows(data, page_size, roots["games"])
    courses = pages_of_rows(data, page_size, roots["courses"]) if "courses" in roots else {}

    damaged = open(os.path.join(copy, "records.sqlite"), "rb").read()
    touched = set()
    for n in range(1, len(data) // page_size + 1):
        a, b = data[(n - 1) * page_size:n * page_size], damaged[(n - 1) * page_size:n * page_size]
        if a != b:
            touched.add(n)
    log = os.path.join(copy, "records.sqlite-wal")
    if os.path.exists(log):
        w = open(log, "rb").read()
        at = 32
        while at + 24 <= len(w):
            touched.add(struct.unpack(">I", w[at:at + 4])[0])
            at += 24 + page_size

    lines = [l.strip() for l in open(source_json)]
    left = {}
    for l in open(shown):
        left[l.strip()] = left.get(l.strip(), 0) + 1
    untouched = seen = 0
    missing = []
    for k, rowid in enumerate(order):
        held = set(games.get(rowid, [])) | set(courses.get(rowid, []))
        if not held or held & touched:
            continue
        untouched += 1
        if left.get(lines[k], 0) > 0:
            left[lines[k]] -= 1
            seen += 1
        else:
            missing.append(lines[k])
    print(untouched, seen)
    for l in missing:
        print(l[:300])


main()
