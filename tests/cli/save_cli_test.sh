#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# luokapo --save N FILE against real records files, with no display: the
# file holds game N's figures as --records prints them and exactly the
# course the records file holds, byte for byte, under a check value any JSON
# reader can work out again; no such game, a game kept before courses were
# and a place that cannot be written are one line on standard error and
# status 1, writing nothing; the records file is never changed.
set -uo pipefail
drive=$1 game=$2 data=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work
export QT_QPA_PLATFORM=offscreen
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_DATA_HOME="$work/played" "$game" "$@"; }
one_line_and_1() { # what it is about, then the command
    local about=$1; shift
    "$@" >"$work/out" 2>"$work/err"; local rc=$?
    (( rc == 1 )) || fail "$about: exit $rc, not 1"
    [[ $(wc -l <"$work/err") -eq 1 && ! -s $work/out ]] || fail "$about: said $(cat "$work/err") / $(cat "$work/out")"
    echo "$about: $(cat "$work/err")"
}

# Two games: the second begins with 200 carried in, strikes a ring, stops.
XDG_DATA_HOME=$work/played "$drive" --record >/dev/null <<'SCN' || fail "the driver could not record the games"
draw 0.9 0.05 0.9 0.2 0.9 0.5
release title.start
click game.start
tick
click game.cell0
tick
click game.cell1
tick
menu game.kaishi
click game.cell4
draw 0.9 0.95 0.2 0.7 0.1 0.35
tick
click game.pause
click game.pause
click game.cell8
tick
click game.cell6
tick
click game.cell3
SCN
records=$work/played/luokapo/records.sqlite
before=$(sha256sum "$records")
headless --save 2 "$work/second.luokapo" 2>"$work/err" || fail "--save 2: $(cat "$work/err")"
[[ ! -s $work/err ]] || fail "--save 2 said: $(cat "$work/err")"
headless --records >"$work/records.json" || fail "--records"
/usr/bin/python3 - "$work/second.luokapo" "$(sed -n 2p "$work/records.json")" "$records" <<'PY' || fail "the file is not game 2 as the records keep it"
import base64, json, sqlite3, sys, zlib
raw = open(sys.argv[1], "rb").read()
doc, kept = json.loads(raw), json.loads(sys.argv[2])
assert len(raw) < 4096, len(raw)
assert raw.lstrip().startswith(b'{') and b'"luokapo-game"' in raw[:64], raw[:64]
assert doc["format"] == "luokapo-game" and doc["version"] == 1 and doc["program"].startswith("luokapo "), doc
g = doc["game"]
for key in ("began", "carried", "cells", "end", "ended", "highest", "hits", "level", "missed", "onset", "rings",
            "score", "ticks"):
    assert g[key] == kept[key], (key, g[key], kept[key])
# The check value, worked out as the format says: CRC-32 of the document
# without it, compact, its keys in order.
rest = {k: v for k, v in doc.items() if k != "sum"}
compact = json.dumps(rest, sort_keys=True, separators=(",", ":"), ensure_ascii=False).encode()
assert doc["sum"] == "crc32:%08x" % zlib.crc32(compact), (doc["sum"], "%08x" % zlib.crc32(compact))
db = sqlite3.connect("file:%s?mode=ro" % sys.argv[3], uri=True)
(blob,) = db.execute("SELECT course FROM courses WHERE game_id = (SELECT max(id) FROM games)").fetchone()
assert base64.b64decode(g["course"]) == blob, "the course is not the one the records hold"
print("game 2 as a file: %d bytes, score %d (%d carried), its course the records' own %d bytes"
      % (len(raw), g["score"], g["carried"], len(blob)))
PY

one_line_and_1 "past the last game" headless --save 3 "$work/third.luokapo"
[[ ! -e $work/third.luokapo ]] || fail "a game that is not there was written"
mkdir "$work/locked" && chmod 500 "$work/locked"
if [[ $(id -u) -ne 0 ]]; then
    one_line_and_1 "a folder that cannot be written" headless --save 1 "$work/locked/first.luokapo"
fi
one_line_and_1 "no such folder" headless --save 1 "$work/nowhere/first.luokapo"
[[ $(sha256sum "$records") == "$before" ]] || fail "--save changed the records file"

# Whole or nothing: onto what is no plain file, nothing is put in its
# place; a full disk or a read-only folder leave the old file as it was.
mkfifo "$work/pipe"
one_line_and_1 "onto a pipe" headless --save 1 "$work/pipe"
[[ -p $work/pipe ]] || fail "the pipe was replaced"
if [[ $(id -u) -eq 0 ]]; then
    mknod "$work/null" c 1 3
    one_line_and_1 "onto a device" headless --save 1 "$work/null"
    [[ -c $work/null ]] || fail "the device was replaced"
fi
mkdir "$work/folder.luokapo"
one_line_and_1 "onto a folder" headless --save 1 "$work/folder.luokapo"
[[ -d $work/folder.luokapo ]] || fail "the folder was replaced"
if unshare --mount --propagation private true 2>/dev/null; then
    mkdir "$work/small" "$work/shut"
    export -f headless one_line_and_1 fail
    export work game
    cat >"$work/inside.sh" <<'INSIDE'
mount -t tmpfs -o size=256k tmpfs "$work/small"
cp "$work/second.luokapo" "$work/small/old.luokapo"
old=$(sha256sum <"$work/small/old.luokapo")
dd if=/dev/zero of="$work/small/filler" bs=4k 2>/dev/null || true
one_line_and_1 "on a full disk" headless --save 1 "$work/small/old.luokapo"
[[ $(sha256sum <"$work/small/old.luokapo") == "$old" ]] || fail "the full disk cost the old file"
[[ $(ls -A "$work/small" | wc -l) -eq 2 ]] || fail "a full disk left something behind: $(ls -A "$work/small")"
mount -t tmpfs -o size=256k tmpfs "$work/shut"
cp "$work/second.luokapo" "$work/shut/old.luokapo"
mount -o remount,ro "$work/shut"
one_line_and_1 "in a read-only folder" headless --save 1 "$work/shut/old.luokapo"
[[ $(sha256sum <"$work/shut/old.luokapo") == "$old" ]] || fail "the read-only folder's file changed"
INSIDE
    unshare --mount --propagation private bash -uo pipefail "$work/inside.sh" </dev/null ||
        fail "on a full disk or a read-only folder (above)"
else
    echo "a full disk and a read-only folder: not tried, no mount namespace can be made here"
fi

# A file of the version before courses were kept.
mkdir -p "$work/old/luokapo"
/usr/bin/python3 -c 'import sqlite3, sys; sqlite3.connect(sys.argv[1]).executescript(open(sys.argv[2]).read())' \
    "$work/old/luokapo/records.sqlite" "$data/records-v3.sql" || fail "could not make the old file"
one_line_and_1 "a game kept before courses were" env XDG_DATA_HOME="$work/old" "$game" --save 1 "$work/old.luokapo"
grep -q "earlier version" "$work/err" || fail "the old game's line does not say why: $(cat "$work/err")"
[[ ! -e $work/old.luokapo ]] || fail "a game with no course was written"
echo "save command — 1 passed, 0 failed"
