#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# The records file against the real programs: killed at random moments while
# a driven game records; two games recording at once; a read-only folder and
# a full disk; and what `luokapo --records` prints. The player always gets to
# play and loses nothing that was written.
set -euo pipefail
drive=$1
game=$2
probe=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
py=/usr/bin/python3

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
file=$XDG_DATA_HOME/luokapo/records.sqlite
# Read only, and only a file the game has put in place: a query that made an
# empty file there while the game makes its own would be a third party's
# file, which the game sets aside rather than takes for its own.
count() {
    [[ -s $file ]] || { echo 0; return; }
    sqlite3 -readonly -cmd ".timeout 2000" "$file" "$1" 2>/dev/null || echo 0
}
passed=0

# A whole game: a ball on every tick, each hit.
full_game() {
    echo "release title.start"
    echo "release game.start"
    for _ in $(seq 60); do
        echo "draw 0.9 0.5"
        echo "tick"
        echo "click game.cell4"
    done
}
full_game >"$work/full.scn"

# How much of the hits is written: the bytes of the games' packed hit lists,
# which only grow as a game goes on.
hits_sql="SELECT coalesce(sum(length(hit_list)), 0) FROM games"

# --- Killed at random moments -------------------------------------------
for round in 1 2 3 4 5; do
    before=$(count "$hits_sql")
    mkfifo "$work/in"
    "$drive" --record <"$work/in" >/dev/null 2>"$work/drive.err" &
    pid=$!
    exec 3>"$work/in"
    rm "$work/in"
    # The first hit goes in at once; the rest is paced only once that hit is
    # in the file, so a driver slow to start (sanitized, on a busy machine)
    # cannot swallow the whole game in one burst and end it before the kill.
    head -n 5 "$work/full.scn" >&3
    # Wait by the clock, not by a count of polls.
    seen=$before
    give_up=$(( $(date +%s) + 120 ))
    while (( $(date +%s) < give_up )); do
        seen=$(count "$hits_sql")
        (( seen > before )) && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.01
    done
    (( seen > before )) || fail "round $round: no hit of this game was ever written; the driver said: $(cat "$work/drive.err")"
    ( tail -n +6 "$work/full.scn" | while IFS= read -r line; do echo "$line"; sleep 0.01; done ) >&3 2>/dev/null &
    feeder=$!
    deadline=$(( $(date +%s%N) + (RANDOM % 400) * 1000000 ))
    while (( $(date +%s%N) < deadline )); do
        now=$(count "$hits_sql")
        (( now > seen )) && seen=$now
    done
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    kill "$feeder" 2>/dev/null || true
    wait "$feeder" 2>/dev/null || true
    exec 3>&-
    [[ $(sqlite3 "$file" "PRAGMA integrity_check") == ok ]] || fail "round $round: the file fails its integrity check"
    after=$(count "$hits_sql")
    (( after >= seen )) || fail "round $round: $seen bytes of hits were written before the kill, $after are there"
    echo "killed in round $round with $((seen - before)) bytes of its hits seen written; $((after - before)) in the file"
    # The next start closes the game cut off.
    "$drive" --record </dev/null >/dev/null
    n=$("$game" --records | grep -c '"end":"interrupted"' || true)
    (( n == round )) || fail "round $round: $n games read as interrupted"
done
passed=$((passed + 1))

# --- What --records prints ----------------------------------------------
rm -rf "$XDG_DATA_HOME"
"$drive" --record <"$work/full.scn" >/dev/null
"$game" --records >"$work/out.jsonl"
# Without --record the driver writes nothing anywhere.
XDG_DATA_HOME=$work/none/data XDG_CONFIG_HOME=$work/none/config XDG_CACHE_HOME=$work/none/cache \
    "$drive" <"$work/full.scn" >/dev/null
[[ ! -e $work/none ]] || fail "the driver wrote without --record: $(find "$work/none")"
$py - "$work/out.jsonl" <<'PY' || fail "--records printed the wrong thing"
import json, re, sys
lines = open(sys.argv[1]).read().splitlines()
assert len(lines) == 1, lines
g = json.loads(lines[0])
assert set(g) == {"began", "ended", "end", "score", "highest", "ticks", "level", "hits", "rings", "missed", "onset",
                  "cells", "carried", "balls_shown", "rings_shown", "hit_rate", "false_alarm_rate", "d_prime",
                  "lapses", "guesses"}, g
assert list(g) == sorted(g), g  # the keys in the alphabet's order
assert g["onset"] == "delivered", g  # offscreen: no window system to say when
assert g["cells"] == [5] * 59 and g["carried"] == 0, g  # every ball in the middle cell
stamp = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$")
assert stamp.match(g["began"]) and stamp.match(g["ended"]) and g["began"] <= g["ended"], g
assert g["end"] == "time-up" and g["ticks"] == 60 and g["level"] == 29, g
assert g["score"] == 5900 and g["highest"] == 5900, g  # 59 hits; the 60th ball is left unhit
assert len(g["hits"]) == 59 and all(isinstance(h, int) and 0 <= h < 1000 for h in g["hits"]), g
assert g["rings"] == 0 and g["missed"] == 1, g
# 59 balls shown as trials, all hit (the 60th tick's, left unhit, came with
# the time-up box: no trial), no ring shown: no false-alarm rate and no d′.
assert g["balls_shown"] == 59 and g["rings_shown"] == 0 and g["hit_rate"] == 1, g
assert g["false_alarm_rate"] is None and g["d_prime"] is None, g
assert g["lapses"] == sum(h >= 500 for h in g["hits"]) and g["guesses"] == sum(h < 100 for h in g["hits"]), g
print("records:", lines[0][:120], "...")
PY
passed=$((passed + 1))

# --- Two games at once ----------------------------------------------------
rm -rf "$XDG_DATA_HOME"
# The driver stops reading at time up: whatever is left goes nowhere.
slow() {
    trap '' PIPE
    while IFS= read -r line; do echo "$line" 2>/dev/null || return 0; sleep 0.003; done <"$work/full.scn"
}
start=$(date +%s%N)
slow | "$drive" --record >"$work/a.out" &
a=$!
slow | "$drive" --record >"$work/b.out" &
b=$!
wait "$a" || fail "the first of two recording drivers failed"
wait "$b" || fail "the second of two recording drivers failed"
took=$(( ($(date +%s%N) - start) / 1000000 ))
for o in a b; do grep -q '"event":"end"' "$work/$o.out" || fail "driver $o did not reach time up"; done
n=$("$game" --records | grep -c '"end":"time-up"' || true)
(( n == 2 )) || fail "two games at once: $n kept"
hits=$("$game" --records | python3 -c 'import json, sys; print(sum(len(json.loads(l)["hits"]) for l in sys.stdin))')
(( hits == 118 )) || fail "two games at once: $hits hits kept, not 118"
echo "two games at once: both kept, $hits hits, $took ms for both"
passed=$((passed + 1))

# --- No place to write: a read-only folder, a full disk -----------------
plain=$("$drive" <"$work/full.scn")
if unshare --map-root-user --mount true 2>/dev/null; then
    export drive probe work
    unshare --map-root-user --mount bash -euo pipefail -c '
        fail() { echo "FAIL: $*" >&2; exit 1; }
        mkdir -p "$work/ro" "$work/full"
        mount -t tmpfs -o ro,size=1m tmpfs "$work/ro"
        XDG_DATA_HOME=$work/ro "$drive" --record <"$work/full.scn" >"$work/ro.out" 2>"$work/ro.err"
        XDG_DATA_HOME=$work/ro "$probe" "$work/ro/luokapo/records.sqlite" >"$work/ro.status"
        # A good file in a place made read-only after it was written (room
        # for a whole game and its log, courses and all).
        mkdir -p "$work/good"
        mount -t tmpfs -o size=16m tmpfs "$work/good"
        XDG_DATA_HOME=$work/good "$drive" --record <"$work/full.scn" >/dev/null 2>&1
        mount -o remount,ro "$work/good"
        XDG_DATA_HOME=$work/good "$probe" "$work/good/luokapo/records.sqlite" >"$work/good.status"
        ls -A "$work/good/luokapo" >"$work/good.files"
        # A damaged file there: kept as it is, and both told.
        mount -o remount,rw "$work/good"
        head -c 9000 /dev/urandom >"$work/good/luokapo/records.sqlite"
        cp "$work/good/luokapo/records.sqlite" "$work/damaged.bytes"
        mount -o remount,ro "$work/good"
        XDG_DATA_HOME=$work/good "$probe" "$work/good/luokapo/records.sqlite" >"$work/damaged.status"
        cmp -s "$work/good/luokapo/records.sqlite" "$work/damaged.bytes" || fail "a damaged file on a read-only disk was changed"
        mount -t tmpfs -o size=160k tmpfs "$work/full"
        XDG_DATA_HOME=$work/full "$drive" --record </dev/null >/dev/null   # the file is made
        dd if=/dev/zero of="$work/full/filler" bs=4k 2>/dev/null || true   # and the disk filled
        XDG_DATA_HOME=$work/full "$drive" --record <"$work/full.scn" >"$work/full.out"
        "$probe" "$work/full/luokapo/records.sqlite" >"$work/full.status"
    ' || fail "the read-only and full-disk runs failed"
    [[ $(cat "$work/ro.out") == "$plain" ]] || fail "on a read-only folder the game did not play as it does unrecorded"
    [[ $(cat "$work/full.out") == "$plain" ]] || fail "on a full disk the game did not play as it does unrecorded"
    grep -q "^state=3 saved=0 why=.*文件系统是只读的" "$work/ro.status" || fail "read-only: $(cat "$work/ro.status")"
    [[ $(grep -c "^luokapo:" "$work/ro.err") == 1 ]] && grep -q "^luokapo: games are not recorded: .*read-only" "$work/ro.err" \
        || fail "read-only: standard error says: $(cat "$work/ro.err")"
    # Told from the start, the games still shown, nothing made beside the file.
    grep -q "^opened state=3 games=1 why=文件系统是只读的$" "$work/good.status" || fail "read-only, good file: $(cat "$work/good.status")"
    grep -q "^stderr=luokapo: games are not recorded: the file system is read-only$" "$work/good.status" \
        || fail "read-only, good file: $(cat "$work/good.status")"
    # Beside it only what the game left when it closed it: its seal.
    [[ $(cat "$work/good.files") == $'records.sqlite\nrecords.sqlite.closed' ]] \
        || fail "read-only, good file: beside it: $(cat "$work/good.files")"
    grep -q "^opened state=3 games=0 why=记录文件已损坏（不是能读的数据库文件），而且无法把它移到一旁：文件系统是只读的$" "$work/damaged.status" \
        && grep -q "^stderr=luokapo: games are not recorded: the records file .* is damaged and cannot be moved aside: the file system is read-only$" "$work/damaged.status" \
        || fail "read-only, damaged file: $(cat "$work/damaged.status")"
    grep -q "saved=0 why=.*磁盘已满" "$work/full.status" || fail "full disk: $(cat "$work/full.status")"
    echo "read-only folder: $(cat "$work/ro.status")"
    echo "full disk: $(cat "$work/full.status")"
    passed=$((passed + 1))
else
    echo "SKIP: no user namespace here to mount a read-only folder and a full disk in"
fi
# --- A damaged file that cannot be moved aside, or only by a rename ------
# Permissions bind only another user: the checks run as nobody.
if [[ $(id -u) == 0 ]] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
    as_nobody() { setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups "$@"; }
    for place in folder file; do
        rm -rf "$work/$place" && mkdir -p "$work/$place/luokapo"
        head -c 9000 /dev/urandom >"$work/$place/luokapo/records.sqlite"
        cp "$work/$place/luokapo/records.sqlite" "$work/$place.bytes"
        chown -R nobody "$work/$place" && chmod 755 "$work"
        if [[ $place == folder ]]; then chmod 555 "$work/$place/luokapo"; else chmod 444 "$work/$place/luokapo/records.sqlite"; fi
        as_nobody "$probe" "$work/$place/luokapo/records.sqlite" >"$work/$place.status"
    done
    grep -q "^opened state=3 games=0 why=记录文件已损坏（不是能读的数据库文件），而且无法把它移到一旁：文件夹 $work/folder/luokapo 不可写入$" "$work/folder.status" \
        || fail "damaged, in a folder that cannot be written: $(cat "$work/folder.status")"
    cmp -s "$work/folder/luokapo/records.sqlite" "$work/folder.bytes" || fail "a damaged file that could not be moved was changed"
    # A read-only file in a folder that takes a rename is set aside whole.
    grep -q "^opened state=1 games=0 why=$" "$work/file.status" || fail "damaged and read-only: $(cat "$work/file.status")"
    cmp -s "$work/file/luokapo/records.sqlite".damaged-* "$work/file.bytes" || fail "a damaged read-only file was not set aside whole"
    echo "damaged and stuck: $(head -1 "$work/folder.status")"
    passed=$((passed + 1))
else
    echo "SKIP: not root, or no other user to check permissions as"
fi
echo "records faults: $passed passed, 0 failed"
