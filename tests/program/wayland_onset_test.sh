#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# On Wayland (weston, headless) the moment a frame counts as shown is the
# presentation time the compositor reported for the commit that carried it:
# weston's own log of the protocol shows each feedback asked for, the commit
# it attached to, and the time it reported; the game's onset is that time,
# on the clock weston announced, put on the game's clock, after the frame
# was asked for. Prints the gap from asking to presentation.
#   wayland_onset_test.sh PROBE [FRAMES]
set -euo pipefail
probe=$1
frames=${2:-12}
fail() { echo "FAIL: $*" >&2; echo "wayland onset: 0 passed, 1 failed"; exit 1; }

export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_DATA_HOME=$XDG_RUNTIME_DIR/data XDG_CONFIG_HOME=$XDG_RUNTIME_DIR/config XDG_CACHE_HOME=$XDG_RUNTIME_DIR/cache
weston_pid=""
cleanup() {
    [[ -n $weston_pid ]] && kill "$weston_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT
out=$XDG_RUNTIME_DIR

weston --backend=headless-backend.so --socket=luokapo-onset --idle-time=0 --logger-scopes=log,proto \
    >"$out/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 50); do [[ -S $XDG_RUNTIME_DIR/luokapo-onset ]] && break; sleep 0.1; done
[[ -S $XDG_RUNTIME_DIR/luokapo-onset ]] || fail "weston did not start: $(cat "$out/weston.log")"

WAYLAND_DISPLAY=luokapo-onset QT_QPA_PLATFORM=wayland QT_LOGGING_RULES="luokapo.timing.debug=true" \
    timeout 60 "$probe" "$frames" >"$out/probe.out" 2>"$out/probe.err" || fail "the probe failed: $(cat "$out/probe.err")"
kill "$weston_pid"
wait "$weston_pid" 2>/dev/null || true
weston_pid=""

/usr/bin/python3 - "$out/probe.out" "$out/probe.err" "$out/weston.log" "$frames" <<'PY' || fail "the onsets are not the compositor's presentation times"
import json, re, statistics, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
frames, gap = lines[:-1], lines[-1]["monotonic_minus_raw_ns"]
told = [m.groups() for m in re.finditer(r"wayland presented (\d+)\.(\d+) on clock (\d+)", open(sys.argv[2]).read())]
log = open(sys.argv[3]).read().splitlines()
assert len(frames) == int(sys.argv[4]) and len(told) == len(frames), (frames, told)

# What weston did, in its order: the clock it announced, and for each
# feedback the commit it attached to and the time it reported.
clock = re.search(r"wp_presentation@\d+\.clock_id\((\d+)\)", "\n".join(log)).group(1)
reported, asked = [], {}
for n, line in enumerate(log):
    m = re.search(r"rq wp_presentation@\d+\.feedback\((wl_surface@\d+), new id (wp_presentation_feedback@\d+)\)", line)
    if m:
        asked[m.group(2)] = (n, m.group(1), None)
    m = re.search(r"rq (wl_surface@\d+)\.commit\(\)", line)
    if m:
        for fb, (at, surface, commit) in asked.items():
            if surface == m.group(1) and commit is None:
                asked[fb] = (at, surface, n)
    m = re.search(r"ev (wp_presentation_feedback@\d+)\.presented\((\d+), (\d+), (\d+),", line)
    if m:
        at, surface, commit = asked.pop(m.group(1))
        assert commit is not None and at < commit < n, "presented before its commit: %s" % line
        reported.append((m.group(3), m.group(4)))

for f, (sec, nsec, on) in zip(frames, told):
    assert f["how"] == "presented", f
    assert on == clock, (on, clock)
    assert (sec, str(int(nsec))) in reported, "the game's %s.%s is no time weston reported" % (sec, nsec)
    raw = int(sec) * 10**9 + int(nsec)
    # On the game's clock: weston's clock (4, CLOCK_MONOTONIC_RAW, here)
    # moved by the gap between the two, as read on its own.
    shift = gap if clock == "4" else 0
    assert abs(f["onset_ns"] - (raw + shift)) < 1_000_000, (f, raw, shift)
    assert f["onset_ns"] > f["asked_ns"], f
waits = sorted((f["onset_ns"] - f["asked_ns"]) / 1e6 for f in frames)
print("onset after asking: median %.1f ms, least %.1f ms, most %.1f ms" % (statistics.median(waits), waits[0], waits[-1]))
PY
echo "wayland onset: 1 passed, 0 failed"
