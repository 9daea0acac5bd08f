#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# figures_from_rows_test.sh DRIVE GAME DATA: for every game, the figures
# `luokapo --records` gives (balls and rings shown, hits, rings struck, the
# rates, d′, lapses, guesses) are the ones worked out from that game's rows
# of `--records --trials` alone. On driven games at each edge of a game (a
# ball left lit and hit after 重来, a live cell struck after 返回 and 开始,
# a game over, a kill, the time running out on a ball and on a ring), on
# 10 000 random driven games, and on the records file of every earlier
# version (DATA/records-vN.sql), as it lies and once taken on.
set -uo pipefail
drive=$1 game=$2 data=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work
export QT_QPA_PLATFORM=offscreen
py=/usr/bin/python3

# Compares the two for the records in XDG_DATA_HOME $1; prints how many games.
agree() {
    XDG_DATA_HOME=$1 "$game" --records >"$work/records.jsonl" || fail "$2: --records exited $?"
    XDG_DATA_HOME=$1 "$game" --records --trials >"$work/trials.tsv" 2>"$work/untabled"
    $py - "$work/records.jsonl" "$work/trials.tsv" "$2" <<'PY' || fail "$2: --records and the trial table disagree (above)"
import csv, json, sys
from statistics import NormalDist
games = [json.loads(l) for l in open(sys.argv[1])]
rows = {}
for r in csv.DictReader(open(sys.argv[2]), delimiter="\t"):
    rows.setdefault(int(r["game"]), []).append(r)
z = NormalDist().inv_cdf
def rate(n, of):
    return None if of == 0 else round(n / of, 4)
tabled = 0
for number, g in enumerate(games, 1):
    if number not in rows:
        continue  # named apart on standard error: no course to table
    tabled += 1
    t = rows[number]
    balls = [r for r in t if r["trial_type"] == "ball"]
    rings = [r for r in t if r["trial_type"] == "ring"]
    hits = sum(r["pressed"] == "1" for r in balls)
    struck = sum(r["pressed"] == "1" for r in rings)
    want = dict(balls_shown=len(balls), rings_shown=len(rings), hit_rate=rate(hits, len(balls)),
                false_alarm_rate=rate(struck, len(rings)),
                lapses=sum(r["lapse"] == "1" for r in t), guesses=sum(r["guess"] == "1" for r in t))
    got = {k: g[k] for k in want}
    assert got == want, (sys.argv[3], number, got, want)
    assert len(g["hits"]) == hits and g["rings"] == struck, (sys.argv[3], number, g["hits"], hits, g["rings"], struck)
    if balls and rings:
        d = z((hits + 0.5) / (len(balls) + 1)) - z((struck + 0.5) / (len(rings) + 1))
        assert abs(g["d_prime"] - d) <= 0.00005 + 1e-9, (sys.argv[3], number, g["d_prime"], d)
    else:
        assert g["d_prime"] is None, (sys.argv[3], number, g)
    assert [int(r["trial"]) for r in t] == sorted(int(r["trial"]) for r in t), (sys.argv[3], number)
    assert all(int(r["trial"]) < 60 for r in t), (sys.argv[3], number)
print(tabled)
PY
}

# --- The edges of a game ---------------------------------------------------
export XDG_DATA_HOME=$work/edges
# Draws come in pairs: above 0.5 a ball, else a ring; the second names the
# cell (× 9).
"$drive" --record >/dev/null <<'SCN' || fail "the driver could not play the edges"
release title.start
click game.start
draw 0.9 0.05 0.2 0.5 0.9 0.95
tick
click game.cell0
tick
tick
# 重来 with the ball in cell 8 lit: the next game hits it before its first tick
click game.restart
click game.cell8
draw 0.9 0.35 0.1 0.5
tick
tick
# 返回 with the ring in cell 4 live: struck before 开始, with the score at
# 0, it is a game of its own and over at once
click game.back
release title.start
click game.cell4
release title.start
click game.start
draw 0.2 0.7
tick
click game.cell6
SCN
# The time running out on a ball, and on a ring, with the same game before it.
sixty() {
    echo "release title.start"
    echo "click game.start"
    for i in $(seq 59); do
        echo "draw 0.9 0.45"
        echo "tick"
        (( i % 3 )) && echo "click game.cell4"
    done
    echo "draw $1 0.45"
    echo "tick"
}
sixty 0.9 | "$drive" --record >/dev/null || fail "the driver could not play to time up on a ball"
sixty 0.1 | "$drive" --record >/dev/null || fail "the driver could not play to time up on a ring"

# A kill with a ball lit, once its tick is in the file.
file=$XDG_DATA_HOME/luokapo/records.sqlite
mkfifo "$work/in"
"$drive" --record <"$work/in" >/dev/null 2>&1 &
pid=$!
exec 3>"$work/in"
printf 'release title.start\nclick game.start\ndraw 0.2 0.1 0.9 0.2\ntick\ntick\n' >&3
give_up=$(( $(date +%s) + 60 ))
until [[ $(sqlite3 -readonly -cmd ".timeout 2000" "$file" "SELECT count(*) FROM games WHERE ticks = 2 AND end_kind IS NULL" 2>/dev/null) == 1 ]]; do
    (( $(date +%s) < give_up )) || fail "the game to kill never reached the file"
    sleep 0.02
done
kill -KILL "$pid"
wait "$pid" 2>/dev/null
exec 3>&-

(( $(agree "$XDG_DATA_HOME" edges) == 7 )) || fail "the edges: not every game in the table"
$py - "$work/records.jsonl" "$work/trials.tsv" <<'PY' || fail "the edges are not counted as trials"
import csv, json, sys
g = [json.loads(l) for l in open(sys.argv[1])]
t = list(csv.DictReader(open(sys.argv[2]), delimiter="\t"))
shown = [(x["balls_shown"], x["rings_shown"], len(x["hits"]), x["rings"]) for x in g]
assert shown[:4] == [(2, 1, 1, 0), (2, 1, 1, 0), (0, 1, 0, 1), (0, 1, 0, 1)], shown
first = [r for r in t if r["game"] == "2"][0]
assert (first["trial"], first["trial_type"], first["cell"], first["pressed"], first["onset"]) == ("0", "ball", "9", "1", "0.000"), first
assert g[4]["hit_rate"] == g[5]["hit_rate"] == round(40 / 59, 4), (g[4], g[5])
assert g[4]["balls_shown"] == g[5]["balls_shown"] == 59 and g[4]["rings_shown"] == g[5]["rings_shown"] == 0, (g[4], g[5])
assert (g[4]["missed"], g[5]["missed"]) == (20, 19), "the older keys stay as they were"
assert g[6]["end"] == "interrupted" and shown[6] == (1, 1, 0, 0), g[6]
last = [r for r in t if r["game"] == "7"][-1]
assert (last["trial_type"], last["duration"]) == ("ball", "n/a"), last
print("edges: every game's figures its rows'")
PY

# --- 10 000 random games ---------------------------------------------------
export XDG_DATA_HOME=$work/random
$py - "$work/random" <<'PY'
import random, sys
rnd = random.Random(49)
for run in range(22):
    lines = ["release title.start", "click game.start"]
    lit = None
    for game in range(500):
        for _ in range(rnd.randint(0, 12)):
            d1, d2 = rnd.random(), rnd.random()
            lines += ["draw %.6f %.6f" % (d1, d2), "tick"]
            lit = int(d2 * 9)
            roll = rnd.random()
            if roll < 0.55:
                lines.append("click game.cell%d" % lit)
            elif roll < 0.62:
                lines.append("click game.cell%d" % rnd.randint(0, 8))
            elif roll < 0.66:
                lines += ["click game.pause", "click game.pause"]
        if lit is not None and rnd.random() < 0.3:
            lines.append("click game.cell%d" % lit)  # after the end below: before the next game's first tick
        end = rnd.choice(["click game.restart", "menu game.kaishi", "click game.back\nrelease title.start"])
        lines.insert(len(lines) - (1 if lines[-1].startswith("click game.cell") and rnd.random() < 0.5 else 0), end)
        lines += ["release title.start", "click game.start"]
    open("%s-%02d.scn" % (sys.argv[1], run), "w").write("\n".join(lines) + "\n")
PY
for scn in "$work"/random-*.scn; do
    "$drive" --record <"$scn" >/dev/null || fail "the driver could not play $scn"
done
n=$(agree "$XDG_DATA_HOME" random) || exit 1
(( n >= 10000 )) || fail "only $n random games in the table"
echo "random: $n games, every game's figures its rows'"

# --- Every earlier version's file ------------------------------------------
for version in 1 2 3 4 5 6 7; do
    export XDG_DATA_HOME=$work/v$version
    mkdir -p "$XDG_DATA_HOME/luokapo"
    $py -c 'import sqlite3, sys; sqlite3.connect(sys.argv[1]).executescript(open(sys.argv[2]).read())' \
        "$XDG_DATA_HOME/luokapo/records.sqlite" "$data/records-v$version.sql" || fail "could not make the version $version file"
    before=$(agree "$XDG_DATA_HOME" "version $version as it lies") || exit 1
    "$drive" --record </dev/null >/dev/null 2>&1 || fail "version $version: not taken on"
    after=$(agree "$XDG_DATA_HOME" "version $version taken on") || exit 1
    (( before == after )) || fail "version $version: $before games tabled as it lay, $after once taken on"
    echo "version $version: $before games tabled, each with its rows' figures, as it lies and taken on"
done
echo "figures from rows — 1 passed, 0 failed"
