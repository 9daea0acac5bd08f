#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# The records window and a game's page of the real program under Xvfb, with
# a history of games recorded through the driver: read and worked by a real
# AT-SPI client (tests/atspi_records_probe.py) and the real keyboard
# (xdotool), on a private session bus with its own accessibility bus.
set -euo pipefail
game=$1 drive=$2 history=$3
here=$(dirname "$0")
source "$here/atspi_lib.sh"

# One program's run of eight games: left, begun again, a few lost, the last
# to its 60th tick.
QT_QPA_PLATFORM=offscreen /usr/bin/python3 "$history" record "$drive" "$XDG_DATA_HOME" 1
games=$(QT_QPA_PLATFORM=offscreen "$game" --records | wc -l)
((games == 8)) || fail "the history holds $games games, not 8"

start_buses

start_game "$game"
timeout 150 /usr/bin/python3 "$here/atspi_records_probe.py" "$games" || fail "the accessibility client saw a fault (above)"
ended_within_a_second || fail "the exit button's press action did not end the program"
echo "records by keyboard and screen reader: 1 passed, 0 failed"
