#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# A game file opened from the desktop, through the desktop's own plumbing:
# the game installed into a prefix, shared-mime-info's and the desktop
# entries' databases made there by update-mime-database and
# update-desktop-database; then xdg-mime names the file's type (by its name,
# and by its content alone), xdg-mime names the game as its default
# application, and `gio open` (what a file manager's double click does)
# starts the game on a real X server with the game's page open, marked as
# from a file; a file that is no game opens the one message saying why.
# The receiver's own records get no game.
set -uo pipefail
build=$1 here=$(cd "$(dirname "$0")/../program" && pwd)
source "$here/xvfb_lib.sh"
work=$xdg/desktop
mkdir -p "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "the install failed: $(tail -n 3 "$work/install.log")"
update-mime-database "$prefix/share/mime" 2>"$work/mime.log" || fail "update-mime-database failed: $(cat "$work/mime.log")"
update-desktop-database "$prefix/share/applications" || fail "update-desktop-database failed"
export XDG_DATA_DIRS=$prefix/share:/usr/share PATH=$prefix/bin:$PATH
type=application/x-luokapo-game

# A friend's game: played through the windows, saved with --save.
XDG_DATA_HOME=$work/friend "$build/luokapo-drive" --record >/dev/null <<'SCN' || fail "the driver could not record the game"
draw 0.9 0.05 0.2 0.6 0.9 0.5
release title.start
click game.start
tick
click game.cell0
tick
tick
click game.cell4
SCN
XDG_DATA_HOME=$work/friend luokapo --save 1 "$work/朋友的一局.luokapo" || fail "--save failed"
cp "$work/朋友的一局.luokapo" "$work/no-name-at-all"
printf 'not a game at all\n' >"$work/坏的.luokapo"

[[ $(xdg-mime query filetype "$work/朋友的一局.luokapo") == "$type" ]] \
    || fail "xdg-mime names the file's type $(xdg-mime query filetype "$work/朋友的一局.luokapo")"
[[ $(gio info -a standard::content-type "$work/no-name-at-all" | sed -n 's/.*standard::content-type: //p') == "$type" ]] \
    || fail "by its content alone, the file is $(gio info -a standard::content-type "$work/no-name-at-all")"
[[ $(xdg-mime query default "$type") == org.luokapo.luokapo.desktop ]] \
    || fail "xdg-mime names $(xdg-mime query default "$type") as the type's application"
echo "the type: $type, by its name and by its content; its application: org.luokapo.luokapo.desktop"

opened() { # the file, the window title looked for
    gio open "$1" 2>"$work/gio.err" || fail "gio open failed: $(cat "$work/gio.err")"
    local id pid
    id=$(window "$2")
    [[ -n $id ]] || fail "no window '$2' after gio open $1: $(xdotool search --name . getwindowname %@ 2>/dev/null | sort -u | tr '\n' ' ')"
    # The game gio started, and no other: the one that owns the window.
    pid=$(xdotool getwindowpid "$id") || fail "the window names no process"
    [[ $(readlink "/proc/$pid/exe") == "$prefix/bin/luokapo" ]] || fail "the window is not the installed game's: $(readlink "/proc/$pid/exe")"
    kill "$pid"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
}
export XDG_DATA_HOME=$work/receiver
opened "$work/朋友的一局.luokapo" '^这一局（来自文件）：'
echo "gio open: the game's page, from a file"
opened "$work/坏的.luokapo" '^打不开这一局$'
echo "gio open on a file that is no game: its message"
# Started with a file operand that is no game file: a missing one, a name
# that looks like an option of Qt's, a pipe, a link round to itself. Each is
# told in the window, as a double click would show; Qt takes none of them.
started() { # the window title looked for, then the file operand
    "$prefix/bin/luokapo" -- "$2" >"$work/started.log" 2>&1 &
    local pid=$! id
    id=$(window "$1")
    [[ -n $id ]] || fail "no window '$1' for luokapo -- $2: $(cat "$work/started.log")"
    kill "$pid"
    wait "$pid" 2>/dev/null
}
mkfifo "$work/a-pipe.luokapo"
ln -s "$work/round.luokapo" "$work/round.luokapo"
printf 'QWidget { background: red; }' >"$work/x.qss"
for operand in "$work/missing.luokapo" "-stylesheet=$work/x.qss" "$work/a-pipe.luokapo" "$work/round.luokapo"; do
    started '^打不开这一局$' "$operand"
    echo "luokapo -- $operand: its message in the window"
done
[[ -z $(luokapo --records) ]] || fail "the receiver's records got a game: $(luokapo --records)"
echo "desktop — 1 passed, 0 failed"
