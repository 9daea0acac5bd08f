#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# old_files_cli_test.sh DRIVE GAME DATA: the records file of every earlier
# version (DATA/records-vN.sql) prints the same bytes before the game takes
# it on and after: `luokapo --records`, `--records --course`, and
# `--replay N` of each game (its script, or its one line and status).
set -uo pipefail
drive=$1 game=$2 data=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work
export QT_QPA_PLATFORM=offscreen

# Everything the command line prints of the records in XDG_DATA_HOME $1.
prints() {
    local home=$1 n
    XDG_DATA_HOME=$home "$game" --records 2>&1; echo "status $?"
    XDG_DATA_HOME=$home "$game" --records --course 2>&1; echo "status $?"
    for n in $(seq "$(XDG_DATA_HOME=$home "$game" --records 2>/dev/null | wc -l)"); do
        echo "replay $n"
        XDG_DATA_HOME=$home "$game" --replay "$n" 2>&1; echo "status $?"
    done
}

for version in 1 2 3 4 5 6 7; do
    home=$work/v$version
    mkdir -p "$home/luokapo"
    python3 -c 'import sqlite3, sys; sqlite3.connect(sys.argv[1]).executescript(open(sys.argv[2]).read())' \
        "$home/luokapo/records.sqlite" "$data/records-v$version.sql" || fail "could not make the version $version file"
    prints "$home" >"$work/before"
    grep -q '"end"' "$work/before" || fail "version $version: no game printed: $(head -c 300 "$work/before")"
    XDG_DATA_HOME=$home "$drive" --record </dev/null >/dev/null 2>"$work/err" || fail "version $version: not taken on: $(cat "$work/err")"
    now=$(python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute("PRAGMA user_version").fetchone()[0])' \
        "$home/luokapo/records.sqlite")
    (( now > version )) || fail "version $version: not taken on (its version is $now)"
    prints "$home" >"$work/after"
    diff "$work/before" "$work/after" >"$work/diff" || fail "version $version prints other bytes once taken on: $(head -c 600 "$work/diff")"
    # The trial table holds every game it can, and names on standard error
    # every game it cannot, with why; with none of them in it, it fails.
    games=$(grep -c '^replay' "$work/before")
    XDG_DATA_HOME=$home "$game" --records --trials >"$work/trials.tsv" 2>"$work/untabled"
    status=$?
    tabled=$(tail -n +2 "$work/trials.tsv" | cut -f5 | sort -u | wc -l)
    named=$(awk '/^luokapo: game [0-9]+ is not in the trial table: / { n += 1; next }
                 /^luokapo: [0-9]+ games are not in the trial table \([0-9, and more-]+\): / { n += $2; next }
                 { print "stray: " $0 > "/dev/stderr"; n = -1000000 } END { print n + 0 }' "$work/untabled")
    (( tabled + named == games )) \
        || fail "version $version: $games games, $tabled in the trial table and $named named apart: $(cat "$work/untabled")"
    (( (status != 0) == (tabled == 0) )) \
        || fail "version $version: --trials exited $status with $tabled of $games games in the table"
    echo "version $version: $games games, the same bytes before and after; $tabled in the trial table, $named named apart"
done
echo "old files — 1 passed, 0 failed"
