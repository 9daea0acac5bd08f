#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# history.sh BUILD: a long history against none, side by side in one run.
# Real games are recorded through the driver, then copied forward in time to
# 10 000 and 100 000 games (bench/history.py); each history is opened and
# closed once by the game first, as a player's file is. Rows: the file's
# bytes a game; start-up to the title, CPU to idle and memory (on Xvfb,
# DISPLAY given); the records window, its pages and a game's page, with the
# memory then; `luokapo --records`, `--records --course`, `--records
# --trials` and `--records --study`, `--replay` and `--save` of the first
# game and the last; and a
# 100 000-game file of version 4 taken on to the present version.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
# Twenty-five rounds: a start now and then takes 10 ms longer than the
# ones beside it, whatever its history, and the median ratio of seven
# rounds moved by ±0.05 from run to run on the same files (of fifteen,
# ×1.00–1.11 in one run of the whole bench).
pairs=${PAIRS:-25}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Run alone too: every XDG folder is the benchmark's own, never the player's
# (each history below is its own XDG_DATA_HOME).
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache \
    XDG_STATE_HOME=$work/state XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

QT_QPA_PLATFORM=offscreen python3 "$here/history.py" record "$build/luokapo-drive" "$work/source" 8 2>/dev/null
source=$work/source/luokapo/records.sqlite
mkdir -p "$work/none" "$work/10000-games/luokapo" "$work/100000-games/luokapo"
for n in 10000 100000; do
    python3 "$here/history.py" grow "$source" "$work/$n-games/luokapo/records.sqlite" "$n" >/dev/null
    # Opened and closed whole once, as every file the game has closed is.
    XDG_DATA_HOME=$work/$n-games QT_QPA_PLATFORM=offscreen "$build/luokapo-drive" --record </dev/null >/dev/null 2>&1
done

row() { printf 'row|%s|%s|%s|%s|%s|%s\n' "$@"; }
# median of the numbers on standard input
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for n in 10000 100000; do
    bytes=$(stat -c %s "$work/$n-games/luokapo/records.sqlite")
    a=$((bytes / n))
    row "file a game, $n games (bytes)" "$a" "-" "-" "<= 1000" "$( ((a <= 1000)) && echo yes || echo NO)"
done

if [[ -n ${DISPLAY:-} ]] && xdpyinfo >/dev/null 2>&1; then
    QT_QPA_PLATFORM=xcb "$build/bench/luokapo-bench-launch" --histories "$pairs" "$build/luokapo" \
        "$work/none" "$work/10000-games" "$work/100000-games" | grep '^row|'
fi

for h in none 10000-games 100000-games; do
    file=$work/$h/luokapo/records.sqlite # with none, the recorder makes it
    label=$h
    IFS='|' read -r _ open page gamepage rss rsswin < <("$build/bench/luokapo-bench-history" window "$file" | grep '^window|')
    ok() { awk -v v="$1" -v t="$2" 'BEGIN { print (v < t) ? "yes" : "NO" }'; }
    row "records window, $label (ms)" "$open" "-" "-" "< 100 ms" "$(ok "$open" 100)"
    row "  its slowest page (ms)" "$page" "-" "-" "< 50 ms" "$(ok "$page" 50)"
    case $gamepage in
        -) met=- ;; # with no game there is no game's page to open
        failed) met=NO ;;
        *) met=$(ok "$gamepage" 50) ;;
    esac
    row "  a game's page (ms)" "$gamepage" "-" "-" "< 50 ms" "$met"
    row "  memory, file open / window open (MiB)" "$rss" "$rsswin" "-" "-" "-"
    for course in "" "--course" "--trials"; do
        times=() mem=() failed=0
        for _ in 1 2 3; do
            read -r t m rc < <(XDG_DATA_HOME=$work/$h /usr/bin/time -f '%e %M %x' "$build/luokapo" --records $course 2>&1 >/dev/null | tail -n 1)
            times+=("$t") mem+=("$m")
            [[ $rc == 0 ]] || failed=1
        done
        (( ! failed )) || continue # an older build without the option
        t=$(printf '%s\n' "${times[@]}" | median) m=$(printf '%s\n' "${mem[@]}" | median)
        row "  luokapo --records $course (s, MiB)" "$t" "$(awk -v m="$m" 'BEGIN { printf "%.1f", m / 1024 }')" "-" \
            "$([[ -z $course ]] && echo '< 1 s' || echo '-')" "$([[ -z $course ]] && ok "$t" 1 || echo -)"
    done
    # The study folder beside --trials, which reads the same: two files a
    # game more, made by the file system (an older build has no --study).
    if [[ $h != none ]]; then
        times=() mem=() failed=0
        for _ in 1 2 3; do
            rm -rf "$work/study"
            read -r t m rc < <(XDG_DATA_HOME=$work/$h /usr/bin/time -f '%e %M %x' "$build/luokapo" --records --study "$work/study" 2>&1 >/dev/null | tail -n 1)
            times+=("$t") mem+=("$m")
            [[ $rc == 0 ]] || failed=1
        done
        rm -rf "$work/study"
        if (( ! failed )); then
            t=$(printf '%s\n' "${times[@]}" | median) m=$(printf '%s\n' "${mem[@]}" | median)
            row "  luokapo --records --study DIR (s, MiB)" "$t" "$(awk -v m="$m" 'BEGIN { printf "%.1f", m / 1024 }')" "-" "-" "-"
        fi
    fi
    # The first game, and the last with every game its program played
    # before it (in these histories, an eighth of them).
    if [[ $h != none ]]; then
        games=${h%-games}
        for n in 1 "$games"; do
            read -r t m < <(XDG_DATA_HOME=$work/$h /usr/bin/time -f '%e %M' "$build/luokapo" --replay "$n" 2>&1 >/dev/null | tail -n 1)
            row "  luokapo --replay $n (s, MiB)" "$t" "$(awk -v m="$m" 'BEGIN { printf "%.1f", m / 1024 }')" "-" "-" "-"
            # An older build has no --save: it gives no row.
            read -r t m rc < <(XDG_DATA_HOME=$work/$h /usr/bin/time -f '%e %M %x' "$build/luokapo" --save "$n" "$work/game.luokapo" 2>&1 >/dev/null | tail -n 1)
            if [[ $rc == 0 ]]; then
                row "  luokapo --save $n (s, MiB)" "$t" "$(awk -v m="$m" 'BEGIN { printf "%.1f", m / 1024 }')" "-" "-" "-"
            fi
        done
    fi
done

IFS='|' read -r _ ms before after < <("$build/bench/luokapo-bench-history" move \
    "$work/100000-games/luokapo/records.sqlite" "$work/v4.sqlite" | grep '^move|')
row "100 000 games from version 4: the move (ms)" "$ms" "-" "-" "-" "-"
row "  the file before / after (MB)" "$(awk -v b="$before" 'BEGIN { printf "%.0f", b / 1e6 }')" \
    "$(awk -v a="$after" 'BEGIN { printf "%.0f", a / 1e6 }')" "-" "-" "-"
