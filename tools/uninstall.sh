#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# tools/uninstall.sh LIST: removes every file that tools/install.sh listed,
# then the game's own folder of documents if it is left empty, then LIST.
set -euo pipefail
list=$1
[[ -f $list ]] || { echo "uninstall: nothing to remove: $list is missing (make install writes it)" >&2; exit 1; }
while IFS= read -r file || [[ -n $file ]]; do
    [[ -n $file ]] || continue
    if [[ -e $file || -L $file ]]; then
        rm -f -- "$file"
        echo "removed $file"
    fi
    case $file in
        */share/doc/luokapo/*) rmdir --ignore-fail-on-non-empty -- "$(dirname -- "$file")" ;;
    esac
done <"$list"
rm -f -- "$list"
