#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# bench/reaction.sh BUILD: how true the recorded reaction times are, held
# against the X server's own stamps (its drawing of each ball, its receipt
# of each press), on a quiet machine and with two busy loops beside the game,
# side by side; and on Wayland (weston, headless) how long after a frame is
# asked for the compositor presents it. Prints rows for bench/run.sh:
#   rrow|measure|quiet|loaded|target|met
set -euo pipefail
build=$1
games=${GAMES:-2}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
busy=()
# The Xvfb helpers look at the screen through the test build's probe.
export LUOKAPO_XPROBE=${LUOKAPO_XPROBE:-$build/tests/luokapo-xprobe}
trap 'kill "${busy[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT

for load in quiet loaded; do
    if [[ $load == loaded ]]; then
        for _ in 1 2; do sh -c 'while :; do :; done' & busy+=($!); done
    fi
    for n in $(seq "$games"); do
        echo "bench: reaction times, $load, game $n of $games (about a minute) ..." >&2
        # The Xvfb test's own set-up: a private server, the game, its records.
        bash -c '
            set -euo pipefail
            source "$1/../tests/program/xvfb_lib.sh"
            export QT_LOGGING_RULES="luokapo.timing.debug=true"
            start_game "$2"
            to_game
            win=$(window "^zedera1vi$")
            press_game_start
            hand=(); chrt -f 10 true 2>/dev/null && hand=(chrt -f 10)
            timeout 150 "${hand[@]}" "$3" "$win" play 40 20 >"$4.presses"
            xdotool windowfocus --sync "$(window "^结束$")" key Return
            ended_within_a_second
            "$2" --records >"$4.records"
            cp "$xdg/game.log" "$4.log"
        ' _ "$here" "$build/luokapo" "$build/tests/luokapo-hit-probe" "$work/$load-$n"
    done
    kill "${busy[@]}" 2>/dev/null || true
    busy=()
done

echo "bench: onsets on Wayland (weston, headless) ..." >&2
bash "$here/../tests/program/wayland_onset_test.sh" "$build/tests/luokapo-onset-probe" 60 >"$work/wayland" 2>&1 || true

/usr/bin/python3 - "$work" "$games" <<'PY'
import json, os, re, statistics, sys
work, games = sys.argv[1], int(sys.argv[2])
def quantile(v, q):
    v = sorted(v)
    return v[min(len(v) - 1, int(round(q * (len(v) - 1))))]
figures = {}
for load in ("quiet", "loaded"):
    errors, painted = [], []
    for n in range(1, games + 1):
        base = os.path.join(work, "%s-%d" % (load, n))
        presses = [[int(v) for v in l.split()[1:]] for l in open(base + ".presses") if l.startswith("ball ")]
        hits = json.loads(open(base + ".records").read().splitlines()[0])["hits"]
        due = [int(d) // 10**6 for d in re.findall(r"tick due at (\d+) ns", open(base + ".log").read())]
        # Each hit belongs to the next ball pressed no later than the next
        # tick was due (a press on that very millisecond may go either way).
        left = list(hits)
        for cell, onset, press, release, paint in presses:
            if not left or press > min(d for d in due if d > onset):
                continue
            if left[0] is not None and abs(left[0] - (press - onset)) <= 5:
                errors.append(left.pop(0) - (press - onset))
                if paint:
                    painted.append(paint - release)
        assert not left, (base, left)
    figures[load] = (errors, painted)
rows = [
    ("hits timed", lambda e, p: len(e), ">= 40", lambda q, l: q >= 40 and l >= 40),
    ("error: median (ms)", lambda e, p: statistics.median(e), "-", None),
    ("error: 95th percentile, absolute (ms)", lambda e, p: quantile([abs(x) for x in e], 0.95), "<= 1 ms", lambda q, l: q <= 1 and l <= 1),
    ("error: largest, absolute (ms)", lambda e, p: max(abs(x) for x in e), "<= 1 ms", lambda q, l: q <= 1 and l <= 1),
    ("hit painted after release: median (ms)", lambda e, p: statistics.median(p), "-", None),
    ("hit painted after release: largest (ms)", lambda e, p: max(p), "-", None),
]
for name, f, target, ok in rows:
    q, l = f(*figures["quiet"]), f(*figures["loaded"])
    print("rrow|%s|%s|%s|%s|%s" % (name, q, l, target, "-" if ok is None else ("yes" if ok(q, l) else "NO")))
m = re.search(r"onset after asking: median ([\d.]+) ms, least ([\d.]+) ms, most ([\d.]+) ms", open(os.path.join(work, "wayland")).read())
if m:
    print("rrow|wayland: presented after handed over, median (ms)|%s|-|-|-" % m.group(1))
    print("rrow|wayland: presented after handed over, range (ms)|%s-%s|-|-|-" % (m.group(2), m.group(3)))
else:
    print("rrow|wayland: presented after handed over|failed|-|-|NO")
PY
