#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# fuzz_test.sh SOURCE WORK SEEDS SECONDS: builds the fuzz target over the
# packed course and the hit list with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer (float-to-integer overflow among its
# checks), seeds it from whole games, and runs it for SECONDS. Any fault it
# finds fails the test and leaves the input that made it in WORK.
set -uo pipefail
src=$1 work=$2 seeds=$3 seconds=$4
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v clang++ >/dev/null || fail "clang++ is not installed (tools/setup.sh installs it)"
mkdir -p "$work/corpus"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined,float-cast-overflow -fno-sanitize-recover=all
       -fno-omit-frame-pointer -I"$src")
clang++ "${flags[@]}" "$src/tests/record/course_fuzz.cpp" "$src"/record/{account,courseplayer,gamerecord,names,packedcourse}.cpp \
    "$src/game/game.cpp" -lz -o "$work/course_fuzz" 2>"$work/build.log" || fail "the fuzz target did not build: $(tail -n 20 "$work/build.log")"
"$seeds" "$work/corpus" || fail "no seeds"
cd "$work" || exit 1
./course_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 corpus >fuzz.log 2>&1
rc=$?
grep -E '^stat::number_of_executed_units|^#[0-9]+.*(DONE|cov)' fuzz.log | tail -n 2
(( rc == 0 )) || fail "the fuzzer found a fault (status $rc): $(grep -m5 -E 'ERROR|runtime error|SUMMARY|Test unit written' fuzz.log)"
echo "fuzz: 1 passed, 0 failed"
