#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# The command line, with no display anywhere: --help, --version, --records
# and --replay work; every usage error (of --save and the trial table's
# options too) is one line and status 2 and starts nothing; with no display,
# or one that does not answer, one plain line and a non-zero exit.
set -uo pipefail
game=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$game" "$@" >"$work/out" 2>"$work/err"; }

headless --help || fail "--help exited $?"
grep -q -- "--records" "$work/out" && grep -q -- "--course" "$work/out" && grep -q -- "--replay <N>" "$work/out" \
    && grep -q -- "--save <N>" "$work/out" && grep -q -- "FILE" "$work/out" \
    && grep -q -- "--version" "$work/out" \
    || fail "--help: $(cat "$work/out")"
headless --version || fail "--version exited $?"
grep -Eq '^luokapo [0-9]+\.[0-9]+\.[0-9]+$' "$work/out" || fail "--version: $(cat "$work/out")"
headless --records || fail "--records with nothing recorded exited $?"
[[ ! -s $work/out ]] || fail "--records printed games that were never played"
headless --records --course || fail "--records --course with nothing recorded exited $?"
[[ ! -s $work/out ]] || fail "--records printed games that were never played"
[[ ! -e $XDG_DATA_HOME ]] || fail "--records made files"

# Every usage error: status 2, one line on stderr naming the problem and
# pointing to --help, nothing on stdout, nothing started.
usage_errors=(
    "--no-such-option|unknown option 'no-such-option'"
    "--records extra|unexpected argument 'extra'"
    "--version extra|unexpected argument 'extra'"
    "-platform|missing value after '-platform'"
    "--replay|missing value after '--replay'"
    "--replay x|--replay takes a game's line in --records, a whole number from 1, not 'x'"
    "--replay 0|--replay takes a game's line in --records, a whole number from 1, not '0'"
    "--replay -1|--replay takes a game's line in --records, a whole number from 1, not '-1'"
    "--replay 1 --records|--records and --replay cannot be given together"
    "--course|--course is given with --records"
    "--save|missing value after '--save'"
    "--save x f.luokapo|--save takes a game's line in --records, a whole number from 1, not 'x'"
    "--save 1|--save N takes the FILE to write"
    "--save 1 f.luokapo --records|--save cannot be given with --records or --replay"
    "--save 1 f.luokapo --course|--course is given with --records"
    "--save 1 a.luokapo b.luokapo|unexpected argument 'b.luokapo'"
    "--trials|--trials is given with --records"
    "--trials-sidecar|--trials-sidecar is given with --records"
    "--records --course --trials|--course, --trials, --trials-sidecar and --study are given one at a time"
    "--study d|--study is given with --records"
    "--records --study|missing value after '--study'"
    "--records --trials --study d|--course, --trials, --trials-sidecar and --study are given one at a time"
    "--records --participant 7|--participant is given with --study"
    "--records --study d --participant p-1|--participant takes a label of letters and digits, not 'p-1'"
    "--records --trials extra|unexpected argument 'extra'"
)
for case in "${usage_errors[@]}"; do
    words=${case%%|*} problem=${case#*|}
    # shellcheck disable=SC2086 # the words are split on purpose
    headless $words; rc=$?
    (( rc == 2 )) || fail "luokapo $words exited $rc, not 2"
    [[ $(cat "$work/err") == "luokapo: $problem; see 'luokapo --help'" ]] || fail "luokapo $words said: $(cat "$work/err")"
    [[ ! -s $work/out ]] || fail "luokapo $words printed: $(cat "$work/out")"
done
[[ ! -e $XDG_DATA_HOME ]] || fail "a usage error made files"

for case in "none" "dead"; do
    if [[ $case == none ]]; then headless; rc=$?; else DISPLAY=:199 QT_QPA_PLATFORM= "$game" >"$work/out" 2>"$work/err"; rc=$?; fi
    (( rc != 0 && rc < 128 )) || fail "with no display ($case) the exit status is $rc"
    [[ $(wc -l <"$work/err") -eq 1 ]] || fail "with no display ($case) it said: $(cat "$work/err")"
    grep -q "display" "$work/err" || fail "with no display ($case) it said: $(cat "$work/err")"
    echo "no display ($case): $(cat "$work/err")"
done
echo "command line — 1 passed, 0 failed"
