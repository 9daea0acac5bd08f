#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# What a blind player hears: the real program under Orca itself on Xvfb,
# worked from the keyboard (and a cell's press action for the strike), with
# what Orca speaks read from its own debug output (tests/orca_probe.py).
set -euo pipefail
game=$1 drive=$2 history=$3
here=$(dirname "$0")
source "$here/orca_lib.sh"

QT_QPA_PLATFORM=offscreen /usr/bin/python3 "$history" record "$drive" "$XDG_DATA_HOME" 1
start_buses
start_orca
QT_ACCESSIBILITY=1 start_game "$game"
timeout 240 /usr/bin/python3 "$here/orca_probe.py" "$orca_log" "$game" || {
    echo "--- what Orca spoke:" >&2
    [[ -n ${LUOKAPO_KEEP_ORCA_LOG:-} ]] && cp "$orca_log" "$LUOKAPO_KEEP_ORCA_LOG"
    grep -o "SPEECH OUTPUT: '[^']*'" "$orca_log" | tail -n 40 >&2
    fail "Orca did not say what a player must hear (above)"
}
ended_within_a_second || true # the probe's second run is its own
echo "heard through Orca: 1 passed, 0 failed"
