#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# Runs every benchmark and prints one table. Start-up and memory (21 pairs) are taken on
# a private Xvfb server, game and bare window alternately; the cost of play
# and the timer on the offscreen platform.
set -euo pipefail
build=${1:-build}
pairs=${PAIRS:-21}
rows=$(mktemp)
# The game keeps records under XDG_DATA_HOME: every XDG folder is the
# benchmark's own, never the player's.
xdg=$(mktemp -d)
export XDG_DATA_HOME=$xdg/data XDG_CONFIG_HOME=$xdg/config XDG_CACHE_HOME=$xdg/cache \
    XDG_STATE_HOME=$xdg/state XDG_RUNTIME_DIR=$xdg/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
trap 'rm -rf "$rows" "$xdg"; [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null; true' EXIT

display=""
for n in $(seq 141 190); do
    if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

echo "bench: start-up, memory and idle on Xvfb ($pairs pairs after a warm-up) ..." >&2
DISPLAY=$display QT_QPA_PLATFORM=xcb "$build/bench/luokapo-bench-launch" "$pairs" \
    "$build/luokapo" "$build/bench/luokapo-bench-bare" | grep '^row|' >>"$rows"

echo "bench: cost of play (offscreen, 9 repetitions) ..." >&2
QT_QPA_PLATFORM=offscreen "$build/bench/luokapo-bench-play" --benchmark_repetitions=9 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '/_median"?,/ {
        name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
        if (name ~ /^BM_ExitWrite/) {
            printf "row|exit: records written, file closed (ms, median)|%.3f|-|-|< 200 ms|%s\n", $3, ($3 < 200 ? "yes" : "NO")
            next
        }
        what = (name ~ /^BM_Tick/) ? "tick with repaint" : "strike with repaint"
        if (name ~ /recording:1/) what = what ", recording"
        printf "row|%s (ms, median)|%.4f|-|-|< 0.5 ms|%s\n", what, $3, ($3 < 0.5 ? "yes" : "NO")
    }' >>"$rows"

echo "bench: a long history: 10 000 recorded games ..." >&2
QT_QPA_PLATFORM=offscreen "$build/bench/luokapo-bench-records" "$build/luokapo" "$xdg/history" | grep '^row|' >>"$rows"

echo "bench: the largest game file the reader takes ..." >&2
QT_QPA_PLATFORM=offscreen "$build/bench/luokapo-bench-gamefile" 2>/dev/null | grep '^row|' >>"$rows"

echo "bench: long histories, 10 000 and 100 000 games against none (a few minutes) ..." >&2
DISPLAY=$display bench/history.sh "$build" | grep '^row|' >>"$rows"

echo "bench: timer accuracy, one whole game at real speed (about a minute) ..." >&2
QT_QPA_PLATFORM=offscreen "$build/bench/luokapo-bench-timer" 2>/dev/null | grep '^row|' >>"$rows"

echo "bench: reaction times against the X server's stamps, and onsets on Wayland (about five minutes) ..." >&2
bench/reaction.sh "$build" | grep '^rrow|' >"$rows.reaction"

printf '\n%-44s %10s %10s %8s %15s %4s\n' "measure" "luokapo" "bare Qt" "ratio" "target" "met"
printf '%s\n' "$(printf '%.0s-' $(seq 96))"
while IFS='|' read -r _ measure game ref ratio target met; do
    printf '%-44s %10s %10s %8s %15s %4s\n' "$measure" "$game" "$ref" "$ratio" "$target" "$met"
done <"$rows"

printf '\n%-44s %10s %10s %15s %4s\n' "reaction times and onsets" "quiet" "loaded" "target" "met"
printf '%s\n' "$(printf '%.0s-' $(seq 88))"
while IFS='|' read -r _ measure quiet loaded target met; do
    printf '%-44s %10s %10s %15s %4s\n' "$measure" "$quiet" "$loaded" "$target" "$met"
done <"$rows.reaction"
rm -f "$rows.reaction"
