#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
# Starts the game from the build folder, or says plainly why it cannot.
set -eu
build=${1:-build}
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "luokapo: no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the game window cannot open." >&2
    echo "luokapo: run 'make run' in a desktop session; 'make test' works without one." >&2
    exit 1
fi
if [[ ! -x "$build/luokapo" ]]; then
    echo "luokapo: the game window is not built yet ($build/luokapo is missing)." >&2
    exit 1
fi
exec "$build/luokapo"
