#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# end_signals_test.sh GAME: the game asked to end from outside (a logout's
# SIGTERM, a hangup, Ctrl+C) ends as its exit button ends it: status 0, its
# records file closed whole and sealed, so that the next start need not read
# it through. A second signal while it winds up ends it at once.
set -uo pipefail
game=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
for sig in TERM HUP INT; do
    export XDG_DATA_HOME=$work/$sig
    file=$XDG_DATA_HOME/luokapo/records.sqlite
    "$game" 2>"$work/$sig.err" &
    pid=$!
    # Waits by the clock for the records file the game opens after its title.
    give_up=$(( $(date +%s) + 60 ))
    until [[ -f $file ]] || (( $(date +%s) > give_up )); do sleep 0.05; done
    [[ -f $file ]] || fail "$sig: the game never opened its records file: $(cat "$work/$sig.err")"
    # At once: the file is made whole before it is put at its name, and a
    # game asked to end while its records still open ends as well.
    kill -"$sig" "$pid"
    wait "$pid"
    rc=$?
    (( rc == 0 )) || fail "$sig: the game ended with status $rc: $(cat "$work/$sig.err")"
    [[ -f $file.closed ]] || fail "$sig: the file was not closed whole (no seal beside it)"
    [[ ! -s $file-wal ]] || fail "$sig: the log still holds data"
    echo "SIG$sig: ended with status 0, the file sealed"
done
echo "end signals: 1 passed, 0 failed"
