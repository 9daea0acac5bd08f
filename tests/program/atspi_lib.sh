# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# Shared by the tests of the real program through the accessibility bus:
# the Xvfb set-up of xvfb_lib.sh, then a private session bus with its own
# accessibility bus, Qt's accessibility always on. Source it; it sets a trap.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"

bus_pid=""
launcher_pid=""
a11y_cleanup() {
    [[ -n $launcher_pid ]] && kill "$launcher_pid" 2>/dev/null || true
    [[ -n $bus_pid ]] && kill "$bus_pid" 2>/dev/null || true
    cleanup
}
trap a11y_cleanup EXIT

# Starts the buses; call before the game.
start_buses() {
    read -r DBUS_SESSION_BUS_ADDRESS bus_pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -sd ' ')
    export DBUS_SESSION_BUS_ADDRESS
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    launcher_pid=$!
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    export XDG_RUNTIME_DIR=$xdg/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}
