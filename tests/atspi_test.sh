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
source "$here/xvfb_lib.sh"

bus_pid=""
launcher_pid=""
a11y_cleanup() {
    [[ -n $launcher_pid ]] && kill "$launcher_pid" 2>/dev/null || true
    [[ -n $bus_pid ]] && kill "$bus_pid" 2>/dev/null || true
    cleanup
}
trap a11y_cleanup EXIT

read -r DBUS_SESSION_BUS_ADDRESS bus_pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -sd ' ')
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher_pid=$!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export XDG_RUNTIME_DIR=$xdg/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

start_game "$game"
timeout 60 /usr/bin/python3 "$here/atspi_probe.py" || fail "the accessibility client saw a fault (above)"
ended_within_a_second || fail "the exit button's press action did not end the program"
echo "accessibility: roles, names, states, descriptions and press actions — 1 passed, 0 failed"
