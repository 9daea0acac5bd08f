#!/bin/sh
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# manpage.sh SCDOC SOURCE CHANGELOG OUTPUT.gz: the manual page from its
# source, dated by the newest changelog entry so that every build of one
# release writes the same bytes.
set -eu
scdoc=$1 source=$2 changelog=$3 output=$4
SOURCE_DATE_EPOCH=$(sh "$(dirname "$0")/../tools/release-date.sh" "$changelog")
export SOURCE_DATE_EPOCH
"$scdoc" <"$source" | gzip -9n >"$output.tmp"
mv "$output.tmp" "$output"
