#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# The real program under Xvfb, read and worked through the accessibility bus
# by a real AT-SPI client (tests/atspi_probe.py), on a private session bus
# with its own accessibility bus. The exit button's press action must end it.
set -euo pipefail
game=$1
here=$(dirname "$0")
source "$here/atspi_lib.sh"

start_buses

start_game "$game"
timeout 60 /usr/bin/python3 "$here/atspi_probe.py" || fail "the accessibility client saw a fault (above)"
ended_within_a_second || fail "the exit button's press action did not end the program"
echo "accessibility: roles, names, states, descriptions and press actions — 1 passed, 0 failed"
