#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# damaged_files_test.sh DRIVE GAME COUNT SEED [OLDER VERSION]: a records file
# of three hundred games, written by the driver (with OLDER and VERSION:
# written again as version VERSION of the game kept them, by
# tests/store/older_records.cpp, and taken on by the game, as a player's
# history that began then), damaged COUNT ways (tests/store/damage.py:
# bit flips, truncation at each page boundary, zeroed, overwritten and
# swapped pages, a rewritten header, a log from another file, a torn log), and each copy
# opened by the game: a driven game recorded into it, then `luokapo
# --records`. Never a crash, a sanitizer report or a hang; either the file is
# read, every game it shows is one of the source's games as it was written
# and the new game is among them, or it is set aside byte for byte, with the
# notice, and a fresh file takes the new game. A torn log is always read:
# its whole frames hold games the source had. Either way every game whose
# bytes the damage left untouched is shown (tests/store/untouched.py).
set -uo pipefail
drive=$1 game=$2 count=$3 seed=$4 older=${5:-} version=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
py=/usr/bin/python3
fail() { echo "FAIL: $*" >&2; echo "damaged files: 0 passed, 1 failed"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Three hundred short games: balls hit and let go on every cell, rings left.
for g in $(seq 300); do
    echo "release title.start"
    echo "release game.start"
    for t in $(seq $(( 3 + g % 11 ))); do
        c=$(( (g * 5 + t) % 9 ))
        at=$(awk -v c="$c" 'BEGIN { printf "%.3f", (c + 0.5) / 9 }')
        if (( (g + t) % 6 == 0 )); then
            printf 'draw 0.1 %s\ntick\n' "$at"
        else
            printf 'draw 0.9 %s\ntick\n' "$at"
            (( (g * t) % 7 == 0 )) || echo "click game.cell$c"
        fi
    done
    echo "click game.back"
done >"$work/history.scn"
XDG_DATA_HOME=$work/source "$drive" --record <"$work/history.scn" >/dev/null 2>"$work/source.err" ||
    fail "the driver could not write the history: $(tail -n 5 "$work/source.err")"
source=$work/source/luokapo/records.sqlite
games=$(XDG_DATA_HOME=$work/source "$game" --records 2>/dev/null | wc -l)
(( games == 300 )) || fail "the history has $games games, not 300"
if [[ -n $version ]]; then
    # The same games as that version kept them, taken on by the game as it
    # opens the file (and closes it whole).
    mkdir -p "$work/taken/luokapo"
    "$older" "$source" "$work/taken/luokapo/records.sqlite" "$version" || fail "could not write a version $version file"
    XDG_DATA_HOME=$work/taken "$game" --records --course >"$work/as-it-lay.json" 2>/dev/null
    XDG_DATA_HOME=$work/taken "$drive" --record </dev/null >/dev/null 2>"$work/taken.err" ||
        fail "the game did not take the version $version file on: $(tail -n 3 "$work/taken.err")"
    source=$work/taken/luokapo/records.sqlite
    XDG_DATA_HOME=$work/taken "$game" --records --course 2>/dev/null | cmp -s - "$work/as-it-lay.json" ||
        fail "taken on, the version $version history exports other bytes than as it lay"
    games=$(wc -l <"$work/as-it-lay.json")
    (( games == 300 )) || fail "the version $version history has $games games, not 300"
    XDG_DATA_HOME=$work/taken "$game" --records 2>/dev/null >"$work/source.json"
else
    XDG_DATA_HOME=$work/source "$game" --records 2>/dev/null >"$work/source.json"
fi

"$py" "$here/damage.py" "$source" "$work/copies" "$count" "$seed" || fail "damage.py failed"

# One game to record into each copy.
printf 'release title.start\nrelease game.start\ndraw 0.9 0.5\ntick\nclick game.cell4\nclick game.exit\n' >"$work/one.scn"

# What `luokapo --records` prints must add up, line by line; every game but
# the new one is one of the source's, as written, each once.
cat >"$work/sane.py" <<'PY'
import json, sys
source = {}
for line in open(sys.argv[1]):
    source[line.strip()] = source.get(line.strip(), 0) + 1
lines = sys.stdin.read().splitlines()
# The new game, by its figures: shown once, in its place by its start (the
# driver's clock can run the source's last games past it).
def is_new(line):
    g = json.loads(line)
    return (g["cells"], g["end"], g["score"], len(g["hits"])) == ([5], "exit", 100, 1) and source.get(line.strip(), 0) == 0
# A header bent to a newer version's is read and never written: no new game.
expected = 0 if len(sys.argv) > 2 and sys.argv[2] == "read-only" else 1
news = [n for n, line in enumerate(lines) if is_new(line)]
if len(news) != expected:
    print("the new game is shown %d times, not %d: %s" % (len(news), expected, lines[-1][:300]))
    sys.exit(1)
for n, line in enumerate(lines):
    if n in news:
        continue
    if source.get(line.strip(), 0) == 0:
        print("game %d is none of the source's games as written: %s" % (n + 1, line.strip()[:300]))
        sys.exit(1)
    source[line.strip()] -= 1
n = 0
for line in lines:
    g = json.loads(line)
    hits, cells = g["hits"], g["cells"]
    bad = []
    if g["score"] != g["carried"] + 100 * len(hits) - 300 * g["rings"]:
        bad.append("score does not add up")
    if len(cells) != len(hits):
        bad.append("hits and cells differ in number")
    if any(c is not None and not 1 <= c <= 9 for c in cells):
        bad.append("a cell off the board")
    if any(h is not None and h < 0 for h in hits):
        bad.append("a negative reaction time")
    if min(g["rings"], g["missed"], g["ticks"], g["level"], g["carried"]) < 0:
        bad.append("a negative count")
    if bad:
        print("game %d: %s: %s" % (n + 1, ", ".join(bad), line.strip()[:300]))
        sys.exit(1)
    n += 1
print(n)
PY

read_ok=0 aside=0 saved=0 untouched=0 untouched_shown=0
declare -A by_kind kind_untouched kind_shown
for dir in "$work"/copies/*/; do
    n=$(basename "$dir")
    kind=$(cat "$dir/kind")
    home=$work/run/$n
    mkdir -p "$home/luokapo"
    cp "$dir/records.sqlite" "$home/luokapo/"
    [[ -f $dir/records.sqlite-wal ]] && cp "$dir/records.sqlite-wal" "$home/luokapo/"
    XDG_DATA_HOME=$home timeout 120 "$drive" --record <"$work/one.scn" >"$home/drive.out" 2>"$home/drive.err"
    rc=$?
    what="copy $n ($kind)"
    (( rc == 124 )) && fail "$what: the driver hung"
    grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$home/drive.err" && fail "$what: $(grep -m3 -E 'Sanitizer|runtime error' "$home/drive.err")"
    (( rc == 0 )) || fail "$what: the driver ended with $rc: $(tail -n 3 "$home/drive.err")"
    XDG_DATA_HOME=$home timeout 60 "$game" --records >"$home/records.out" 2>"$home/records.err"
    rc=$?
    (( rc == 124 )) && fail "$what: luokapo --records hung"
    grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$home/records.err" && fail "$what: $(grep -m3 -E 'Sanitizer|runtime error' "$home/records.err")"
    set_aside=$(find "$home/luokapo" -maxdepth 1 -name 'records.sqlite.damaged-*' ! -name '*-wal' ! -name '*-shm' | head -n 1)
    if [[ -n $set_aside ]]; then
        cmp -s "$set_aside" "$dir/records.sqlite" || fail "$what: set aside, but not byte for byte"
        if [[ -f $dir/records.sqlite-wal ]]; then
            cmp -s "$set_aside-wal" "$dir/records.sqlite-wal" || fail "$what: its log was not set aside with it, byte for byte"
        fi
        grep -q '^luokapo: .*damaged' "$home/drive.err" || fail "$what: set aside without the notice: $(cat "$home/drive.err")"
        (( rc == 0 )) || fail "$what: after setting it aside, luokapo --records ended with $rc: $(cat "$home/records.err")"
        # The fresh file holds what the damaged one still held whole, each
        # game as it was written, and the new game last.
        shown=$("$py" "$work/sane.py" "$work/source.json" <"$home/records.out") || fail "$what: $shown"
        saved=$((saved + shown - 1))
        [[ $kind == torn-wal ]] && fail "$what: a torn log set the file aside; its whole frames are to be read"
        aside=$((aside + 1))
        by_kind[$kind]="${by_kind[$kind]:-} aside"
    else
        (( rc == 0 )) || fail "$what: neither read nor set aside: luokapo --records ended with $rc: $(cat "$home/records.err")"
        how=written
        grep -q 'made by a newer version' "$home/drive.err" && how=read-only
        shown=$("$py" "$work/sane.py" "$work/source.json" "$how" <"$home/records.out") || fail "$what: $shown"
        read_ok=$((read_ok + 1))
        by_kind[$kind]="${by_kind[$kind]:-} read"
    fi
    # Every game whose bytes the damage left untouched is shown, as written.
    kept=$("$py" "$here/untouched.py" "$source" "$work/source.json" "$dir" "$home/records.out") || fail "$what: untouched.py failed"
    read -r u s <<<"$kept"
    (( s == u )) || fail "$what: $((u - s)) of the $u games the damage left untouched are not shown: $(sed -n 2,3p <<<"$kept")"
    untouched=$((untouched + u)) untouched_shown=$((untouched_shown + s))
    kind_untouched[$kind]=$(( ${kind_untouched[$kind]:-0} + u )) kind_shown[$kind]=$(( ${kind_shown[$kind]:-0} + s ))
    rm -rf "$home"
done
for kind in "${!by_kind[@]}"; do
    r=$(grep -o read <<<"${by_kind[$kind]}" | wc -l) a=$(grep -o aside <<<"${by_kind[$kind]}" | wc -l)
    printf '  %-12s read %4d, set aside %4d; untouched games shown %6d of %6d\n' "$kind" "$r" "$a" \
        "${kind_shown[$kind]}" "${kind_untouched[$kind]}"
done | sort
of="a 300-game file"
[[ -n $version ]] && of="a 300-game file begun as version $version"
echo "damaged files: $count copies of $of: $read_ok read, every game adding up; $aside set aside byte for byte, $saved of their $((aside * 300)) games read whole into the fresh file"
echo "damaged files: of the $untouched games whose bytes the damage left untouched, $untouched_shown shown as written"
echo "damaged files: 1 passed, 0 failed"
