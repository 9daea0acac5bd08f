#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# tests/reproducible_test.sh: the release builds to the same bytes, checked
# as distributions check a package.
#  1. The source tarball, made twice (another umask, time zone, locale and a
#     clock a day ahead the second time), is the same file.
#  2. From that tarball, unpacked, reprotest builds the Debian package twice
#     with tools/package.sh: once plainly, once with every variation it has
#     that this machine can give (listed in its log below), and compares the
#     two .deb files byte for byte; on a difference it prints diffoscope's
#     report.
# Two package builds: run by `make reproducible` and by .ci/run, not by
# `make test`.
set -uo pipefail
src=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d /tmp/luokapo-reproducible.XXXXXX)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; echo "reproducible: 0 passed, 1 failed"; exit 1; }

# 1. The source tarball.
"$src/tools/dist.sh" "$work/dist1" >/dev/null || fail "make dist failed"
(umask 002; TZ=Pacific/Kiritimati LC_ALL=zh_CN.UTF-8 faketime -f +1d "$src/tools/dist.sh" "$work/dist2" >/dev/null 2>&1) ||
    fail "make dist failed under faketime"
tarball=$(ls "$work"/dist1/luokapo-*.tar.gz)
cmp "$tarball" "$work/dist2/$(basename "$tarball")" ||
    { diffoscope --text - "$tarball" "$work/dist2/$(basename "$tarball")" | head -n 200; fail "the source tarball differs between two runs"; }
echo "source tarball: $(basename "$tarball") twice the same:"
(cd "$work" && sha256sum dist1/*.tar.gz dist2/*.tar.gz | sed 's/^/  /')

# 2. The package, built twice from the unpacked tarball.
mkdir "$work/source"
tar -xzf "$tarball" -C "$work/source"
tree=$(ls -d "$work"/source/luokapo-*)
variations=+all
# reprotest 0.7.23 runs "sudo -h localhost ...", which sudo 1.9 reads as a
# remote host and refuses; this sudo drops those two words, in its own
# arguments and in the sudo commands it is to run, and calls the real one.
mkdir "$work/bin"
cat >"$work/bin/sudo" <<'SHIM'
#!/bin/bash
args=() prev=sudo
while (($#)); do
    if [[ $prev == sudo && $1 == -h && ${2:-} == localhost ]]; then shift 2; continue; fi
    args+=("$1") prev=${1##*/}
    shift
done
exec /usr/bin/sudo "${args[@]}"
SHIM
chmod 755 "$work/bin/sudo"
export PATH="$work/bin:$PATH"
# Another user builds the second time: nobody, through sudo, as reprotest does.
variations+=",user_group.available+=nobody:nogroup,domain_host.use_sudo=1"
# A shuffled file order needs FUSE (disorderfs), mounted by the user who
# builds, nobody in the second build; without it, say so and go on.
if [[ ! -c /dev/fuse ]]; then
    echo "note: no /dev/fuse here: the file order is not varied"
    variations+=",-fileordering"
elif ! runuser -u nobody -- test -r /dev/fuse -a -w /dev/fuse 2>/dev/null; then
    echo "note: /dev/fuse is here but closed to nobody ($(stat -c %A /dev/fuse)): the file order is not varied"
    variations+=",-fileordering"
fi
reprotest --verbosity 1 --min-cpus="$(nproc)" --vary="$variations" \
    --store-dir="$work/store" \
    -s "$tree" 'tools/package.sh build-package out >/dev/null && (cd out && sha256sum luokapo_*.deb)' \
    'out/luokapo_*.deb' -- null \
    >"$work/reprotest.log" 2>&1
status=$?
grep -E 'variation|vary |IGNORING|WARNING|ERROR|Reproduc|reproduc' "$work/reprotest.log" | sed 's/^/  /'
if [[ $status -ne 0 ]]; then
    tail -n 400 "$work/reprotest.log"
    fail "the two package builds differ (reprotest exit $status)"
fi
echo "package built twice, the same bytes (control, then the varied build):"
grep -E '^[0-9a-f]{64}  luokapo_' "$work/reprotest.log" | sed 's/^/  /'
[[ $(grep -cE '^[0-9a-f]{64}  luokapo_' "$work/reprotest.log") == 2 ]] || fail "reprotest did not build the package twice"
echo "reproducible: 1 passed, 0 failed"
