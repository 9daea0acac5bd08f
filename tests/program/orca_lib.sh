# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# Debian's Orca on the private X server and buses of atspi_lib.sh, speaking
# through speech-dispatcher and espeak-ng into ALSA's null device (no sound
# card needed); every line it speaks is in $orca_log as "SPEECH OUTPUT:". A
# window manager (openbox) gives windows the focus as a desktop does; Xvfb
# starts with NumLock off, as Orca's keypad commands want.
# Source it; call start_orca after start_buses, before the program.
source "$(dirname "${BASH_SOURCE[0]}")/atspi_lib.sh"

orca_log=$xdg/orca.log
orca_pid="" wm_pid=""
orca_cleanup() {
    [[ -n $orca_pid ]] && kill "$orca_pid" 2>/dev/null || true
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null || true
    pkill -f "speech-dispatcher.*$XDG_RUNTIME_DIR" 2>/dev/null || true
    a11y_cleanup
}
trap orca_cleanup EXIT

start_orca() {
    # Orca speaks its own words in the desktop's language; the game's are
    # Chinese in any.
    export LANG=zh_CN.UTF-8 LANGUAGE=zh_CN
    mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
    cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
    openbox >"$xdg/openbox.log" 2>&1 &
    wm_pid=$!
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/orca_run.py" "$orca_log" >"$xdg/orca.out" 2>&1 &
    orca_pid=$!
    for _ in $(seq 200); do
        grep -q "SPEECH OUTPUT" "$orca_log" 2>/dev/null && return 0
        kill -0 "$orca_pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "Orca did not start: $(tail -n 5 "$xdg/orca.out")"
}
