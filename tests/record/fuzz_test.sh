#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# fuzz_test.sh SOURCE WORK SEEDS SECONDS TARGET [DRIVE [GAME]]: builds a fuzz target with
# clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# (float-to-integer overflow among its checks), seeds it from whole games,
# and runs it for SECONDS. TARGET: `course`, the packed course and the hit
# list; `records`, a records file and its rows as the game reads and opens
# it; `gamefile`, a game file from anyone and the packed course in it
# (seeded from made-up games and, with DRIVE and GAME, games played through
# the windows and saved by `luokapo --save`). Any fault it finds fails the test and leaves the input that made it in
# WORK.
set -uo pipefail
src=$1 work=$2 seeds=$3 seconds=$4 target=${5:-course}
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v clang++ >/dev/null || fail "clang++ is not installed (tools/setup.sh installs it)"
rm -rf "$work/corpus"
mkdir -p "$work/corpus"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined,float-cast-overflow -fno-sanitize-recover=all
       -fno-omit-frame-pointer -I"$src")
record=("$src"/record/{account,courseplayer,gamerecord,names,packedcourse,trials}.cpp "$src/game/game.cpp")
case $target in
course)
    sources=("$src/tests/record/course_fuzz.cpp" "${record[@]}") libs=(-lz)
    "$seeds" "$work/corpus" || fail "no seeds" ;;
records)
    sources=("$src/tests/store/records_fuzz.cpp" "${record[@]}"
             "$src"/store/{liveness,pagescan,problem,recordsfile,gamerows,rowsinorder,salvage,schema,seal,store}.cpp)
    libs=(-lsqlite3 -lz)
    "$seeds" "$work/corpus" "$work/template.sqlite" || fail "no seeds"
    # And a file the game itself wrote, games played through its windows by
    # the driver (DRIVE, when given).
    if [[ -n ${6:-} ]]; then
        real=$work/real
        rm -rf "$real"
        { for g in 1 2 3 4 5; do
              printf 'release title.start\nrelease game.start\n'
              for t in $(seq $((2 + g))); do
                  printf 'draw %s %s\ntick\n' "$( ((t % 3)) && echo 0.9 || echo 0.1)" "$(awk -v c=$(( (g + t) % 9 )) 'BEGIN { printf "%.3f", (c + 0.5) / 9 }')"
                  ((t % 3)) && printf 'click game.cell%d\n' $(( (g + t) % 9 ))
              done
              printf 'click game.back\n'
          done; } | XDG_DATA_HOME=$real QT_QPA_PLATFORM=offscreen "$6" --record >/dev/null 2>"$work/drive.err" \
            || fail "the driver could not write a file: $(tail -n 3 "$work/drive.err")"
        { printf '\0'; cat "$real/luokapo/records.sqlite"; } >"$work/corpus/file-played"
    fi
    export LUOKAPO_FUZZ_TEMPLATE=$work/template.sqlite
    # Each run writes and syncs a file or two: in memory where it can.
    scratch=$(mktemp -d -p "$([[ -d /dev/shm && -w /dev/shm ]] && echo /dev/shm || echo "${TMPDIR:-/tmp}")")
    trap 'rm -rf "$scratch"' EXIT
    export TMPDIR=$scratch ;;
gamefile)
    # The course's timeline is painted too: its widget and the teller it
    # speaks through, with their meta-objects made by Qt's moc.
    moc=$(pkg-config --variable=libexecdir Qt6Core)/moc
    for h in recordsview/gametimeline platform/teller; do
        "$moc" -I"$src" "$src/$h.h" -o "$work/moc_$(basename "$h").cpp" || fail "moc could not read $h.h"
    done
    sources=("$src/tests/gamefile/gamefile_fuzz.cpp" "$src/gamefile/gamefile.cpp" "$src/replay/replay.cpp"
             "$src/replay/playback.cpp" "$src"/stats/{course,measures,race,stats}.cpp "${record[@]}"
             "$src"/recordsview/{gametimeline,recordslook}.cpp "$src"/platform/{teller,fonts}.cpp
             "$work"/moc_{gametimeline,teller}.cpp)
    libs=($(pkg-config --libs Qt6Widgets) -lz)
    flags+=(-fPIC $(pkg-config --cflags Qt6Widgets))
    "$seeds" "$work/corpus" "$work/template.luokapo" || fail "no seeds"
    if [[ -n ${6:-} && -n ${7:-} ]]; then
        real=$work/real
        rm -rf "$real"
        { printf 'release title.start\nrelease game.start\n'
          for t in $(seq 12); do
              printf 'draw %s %s\ntick\n' "$( ((t % 4)) && echo 0.9 || echo 0.1)" "$(awk -v c=$(( t % 9 )) 'BEGIN { printf "%.3f", (c + 0.5) / 9 }')"
              ((t % 4)) && printf 'click game.cell%d\n' $(( t % 9 ))
              ((t == 5)) && printf 'click game.pause\nclick game.pause\n'
          done
          printf 'click game.back\n'; } | XDG_DATA_HOME=$real QT_QPA_PLATFORM=offscreen "$6" --record >/dev/null 2>"$work/drive.err" \
            || fail "the driver could not write a file: $(tail -n 3 "$work/drive.err")"
        XDG_DATA_HOME=$real "$7" --save 1 "$work/played.luokapo" 2>"$work/save.err" || fail "--save: $(cat "$work/save.err")"
        { printf '\0'; cat "$work/played.luokapo"; } >"$work/corpus/file-played"
    fi
    export LUOKAPO_FUZZ_TEMPLATE=$work/template.luokapo ;;
*) fail "no fuzz target '$target'" ;;
esac
clang++ "${flags[@]}" "${sources[@]}" "${libs[@]}" -o "$work/$target-fuzz" 2>"$work/build.log" \
    || fail "the fuzz target did not build: $(tail -n 20 "$work/build.log")"
cd "$work" || exit 1
# Font caches outside the game's code live as long as the process.
export LSAN_OPTIONS=suppressions=$src/tests/helpers/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}
"./$target-fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 corpus >fuzz.log 2>&1
rc=$?
grep -E '^stat::number_of_executed_units|^#[0-9]+.*(DONE|cov)' fuzz.log | tail -n 2
(( rc == 0 )) || fail "the fuzzer found a fault (status $rc): $(grep -m5 -E 'ERROR|runtime error|SUMMARY|Test unit written' fuzz.log)"
echo "fuzz: 1 passed, 0 failed"
