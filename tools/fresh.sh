#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# The README's two commands on a Debian 12 that has never seen the game.
#   tools/fresh.sh [FOLDER]      (make fresh; FOLDER defaults to build-fresh)
#
# Builds a clean Debian 12 root in FOLDER/root with mmdebstrap: essential
# packages and apt, plus git, make and sudo, as a minimal install has them.
# Clones the commit being tested into it (HEAD of this work tree; what is
# not committed is not tested), then, in a mount and PID namespace of its
# own (proc, sys, dev, a fresh /tmp and /dev/shm), chroots into it and
#   1. runs `make run` with a private Xvfb as its display, waits for the
#      title window to be mapped, and ends the game as a desktop would;
#   2. runs `make test`'s set-up (`make setup`) while the network is there;
#   3. runs `make test` in a network namespace of its own, so that the X
#      servers, buses and Orca inside meet nothing outside.
# Prints the packages, megabytes and seconds of each set-up and what
# failed. Everything started inside dies with the PID namespace and every
# mount with the mount namespace, whether it passes, fails or is
# interrupted; the script checks that nothing is left before it ends.
# FRESH_KEEP=1 keeps the root after a pass (a failed one is always kept for
# a look; the next run starts from nothing again).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(realpath -m "${1:-build-fresh}")
root=$work/root
log=$work/fresh.log

if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "fresh: needs root (or sudo) for mmdebstrap, unshare and chroot" >&2; exit 1; }
    exec sudo --preserve-env=FRESH_KEEP "$0" "$work"
fi

# Everything the root is entered through; nothing of it is ever bound in.
left_in_root() {
    local mounted running
    mounted=$(findmnt -rn -o TARGET | awk -v r="$root" 'index($0, r) == 1' || true)
    running=""
    for p in /proc/[0-9]*; do
        [[ $(readlink "$p/root" 2>/dev/null) == "$root"* ]] && running+=" ${p#/proc/}"
    done
    [[ -n $mounted ]] && echo "fresh: still mounted under the root: $mounted" >&2
    [[ -n $running ]] && echo "fresh: still running in the root:$running" >&2
    [[ -z $mounted && -z $running ]]
}

mkdir -p "$work"
left_in_root || { echo "fresh: an earlier run left the above behind; not touching $root" >&2; exit 1; }
rm -rf "$root"
: >"$log"
commit=$(git -C "$here" rev-parse HEAD)
echo "fresh: commit $commit, in $root (the whole log: $log)"

# 1. A minimal Debian 12, with its updates as an installed machine has them.
t0=$(date +%s)
mmdebstrap --quiet --variant=apt --include=ca-certificates,git,make,sudo bookworm "$root" \
    "deb http://deb.debian.org/debian bookworm main" \
    "deb http://deb.debian.org/debian bookworm-updates main" \
    "deb http://deb.debian.org/debian-security bookworm-security main" >>"$log" 2>&1 ||
    { tail -n 20 "$log" >&2; echo "fresh: mmdebstrap could not make the root" >&2; exit 1; }
echo "fresh: a clean Debian 12 root in $(( $(date +%s) - t0 )) s"

# 2. The commit under test, cloned as a newcomer clones it.
git clone -q --no-hardlinks "$here" "$root/root/luokapo"
git -C "$root/root/luokapo" checkout -q --detach "$commit"

# 3. Inside: the namespaces, the mounts and the README's two commands.
inner=$work/inside.sh
cat >"$inner" <<'INSIDE'
set -uo pipefail
root=$1 log=$2
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The network's own: as the machine's name servers, the certificate
# authorities this machine trusts beyond Debian's (a proxy's on the way
# out) are trusted in the root too, or npm's registry could not be reached.
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
    chroot "$root" update-ca-certificates >>"$log" 2>&1
fi

inside() { # a command in the root, with a newcomer's bare environment
    chroot "$root" env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}
installed() { # packages and megabytes installed in the root
    inside dpkg-query -W -f '${db:Status-Abbrev} ${Installed-Size}\n' |
        awk '$1 == "ii" { n++; kb += $2 } END { printf "%d packages, %d MB", n, kb / 1024 }'
}
failed=0
echo "fresh: the root holds $(installed)"

# make run: the game's set-up, its build, and its title window on a
# private X server (this machine's Xvfb, reached through its abstract
# socket: nothing of the host is put into the root).
exec {fd}< <(Xvfb -displayfd 1 -nolisten tcp -noreset -screen 0 1366x768x24 2>>"$log")
read -r -u "$fd" display
t0=$(date +%s)
before=$(installed)
inside env DISPLAY=":$display" sh -c 'cd /root/luokapo && make run' >>"$log" 2>&1 &
run_pid=$!
DISPLAY=":$display" xdotool search --sync --onlyvisible --name '^洛卡珀$' >"$root/tmp/title-window" 2>>"$log" &
look_pid=$!
wait -n "$run_pid" "$look_pid"
if [[ -s $root/tmp/title-window ]]; then
    echo "fresh: make run showed the title window after $(( $(date +%s) - t0 )) s"
    pkill -TERM -x luokapo
    wait "$run_pid"; rc=$?
    (( rc == 0 )) || { echo "fresh: make run: the game, asked to end, ended with status $rc" >&2; failed=1; }
else
    wait "$run_pid"; rc=$?
    kill "$look_pid" 2>/dev/null
    echo "fresh: make run ended with status $rc before any title window appeared:" >&2
    tail -n 30 "$log" >&2
    failed=1
fi
echo "fresh: make run's set-up: $before before, $(installed) after"

# make test: its set-up while the network is there...
t0=$(date +%s)
before=$(installed)
if inside sh -c 'cd /root/luokapo && make setup' >>"$log" 2>&1; then
    echo "fresh: make test's set-up took $(( $(date +%s) - t0 )) s: $before before, $(installed) after"
else
    echo "fresh: make test's set-up failed:" >&2; tail -n 30 "$log" >&2; exit 1
fi
# ...then the whole command, with no network but its own loopback.
t0=$(date +%s)
if unshare --net sh -c "ip link set lo up && chroot '$root' env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin sh -c 'cd /root/luokapo && make test'" \
        >>"$log" 2>&1; then
    echo "fresh: make test passed in $(( $(date +%s) - t0 )) s: $(grep -E 'tests passed' "$log" | tail -n 1)"
else
    echo "fresh: make test failed after $(( $(date +%s) - t0 )) s:" >&2
    # Each failed test with what it printed, then CTest's list.
    awk '/\*\*\*(Failed|Timeout|Exception)/ { on = 1; print; next }
         on && (/^ *[0-9]+\/[0-9]+ Test/ || /^ *Start /) { on = 0 }
         on { print }' "$log" | head -n 200 >&2
    sed -n '/tests passed/,$p' "$log" | head -n 40 >&2
    failed=1
fi
exit "$failed"
INSIDE

set +e
# --kill-child: should unshare end, the namespace's first process goes with
# it, and with it every process inside. unshare itself ignores INT and TERM
# while it waits: an interrupted run ends it with KILL.
unshare --mount --pid --fork --mount-proc --propagation private --kill-child \
    bash "$inner" "$root" "$log" &
ns_pid=$!
trap 'kill -KILL "$ns_pid" 2>/dev/null; wait "$ns_pid"; echo "fresh: interrupted" >&2; left_in_root; exit 130' INT TERM
wait "$ns_pid"
rc=$?
trap - INT TERM
set -e
left_in_root || rc=1
if (( rc == 0 )); then
    [[ -n ${FRESH_KEEP:-} ]] || rm -rf "$root"
    echo "fresh: passed on a machine that had never seen the game"
else
    echo "fresh: FAILED (the root is kept in $root, the whole log in $log)" >&2
fi
exit "$rc"
