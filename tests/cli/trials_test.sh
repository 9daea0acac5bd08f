#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# luokapo --records --trials read as a researcher reads it, with the calls
# the manual gives: by pandas (read_csv(path, sep="\t")) and by R
# (read.delim(path, na.strings = "n/a")), both from Debian.
# Games played through the windows by the driver (a score carried in, balls
# hit and let go, rings left and struck, the clock stopped, a game over):
# one row a tick, the columns the dictionary names in its order, each row
# what the game's course says of that tick; the dictionary printed is the
# one installed; nothing recorded is the header alone.
set -uo pipefail
drive=$1 game=$2 sidecar=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work
export QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=$work/data

"$game" --records --trials >"$work/none.tsv" || fail "--trials with nothing recorded exited $?"
[[ $(wc -l <"$work/none.tsv") -eq 1 ]] || fail "with nothing recorded, more than the header: $(cat "$work/none.tsv")"
"$game" --records --trials-sidecar >"$work/sidecar.json" || fail "--trials-sidecar exited $?"
cmp -s "$work/sidecar.json" "$sidecar" || fail "the dictionary printed is not the one installed"

"$drive" --record >/dev/null <<'SCN' || fail "the driver could not record the games"
draw 0.9 0.05 0.2 0.6 0.9 0.5 0.9 0.75 0.1 0.3 0.9 0.15
release title.start
click game.start
tick
click game.cell0
tick
tick
click game.cell4
tick
click game.pause
click game.pause
tick
tick
click game.cell1
menu game.kaishi
draw 0.9 0.95 0.2 0.7 0.1 0.35
tick
click game.cell8
tick
tick
click game.cell3
SCN
"$game" --records --trials >"$work/trials.tsv" || fail "--trials exited $?"
"$game" --records --course >"$work/course.json" || fail "--records --course exited $?"

/usr/bin/python3 - "$work/trials.tsv" "$work/course.json" "$sidecar" <<'PY' || fail "pandas does not read the rows the courses hold"
import json, sys
import pandas as pd
t = pd.read_csv(sys.argv[1], sep="\t")
games = [json.loads(l) for l in open(sys.argv[2])]
columns = list(json.load(open(sys.argv[3])))
assert list(t.columns) == columns, list(t.columns)
assert list(t.columns[:4]) == ["onset", "duration", "trial_type", "response_time"]
for c in ("onset", "duration", "response_time", "pace", "score_after", "paused"):
    assert pd.api.types.is_numeric_dtype(t[c]), (c, t[c].dtype)
expected, presses = [], []
for number, g in enumerate(games, 1):
    hits, tick_at, onset = iter(g["hits"]), None, None
    for e in g["course"]:
        if e["event"] == "tick":
            tick_at = e["at"]
            expected.append(dict(game=number, cell=e["cell"], trial_type="ball" if e["ball"] else "ring",
                                 pace=e["pace"], pressed=0, correct=0 if e["ball"] else 1, score_after=e["score"],
                                 response_time=None, game_start=g["began"], paused=0, onset=e["at"] / 1000))
            presses.append(None)
        elif e["event"] == "shown" and expected and expected[-1]["game"] == number and expected[-1]["onset"] == tick_at / 1000:
            expected[-1]["onset"] = e["at"] / 1000
        elif e["event"] == "stop" and expected and expected[-1]["game"] == number:
            expected[-1]["paused"] = 1
        elif e["event"] == "press" and expected and expected[-1]["game"] == number:
            row = expected[-1]
            row["pressed"], row["score_after"] = 1, e["score"]
            if presses[-1] is None:
                presses[-1] = (e["at"] / 1000, e["hit"], next(hits) if e["hit"] else None, e["stamp"])
            elif e["hit"]:
                next(hits)
            row["correct"] = 1 if e["hit"] else 0
        elif e["event"] == "press" and e["hit"]:
            next(hits) # a hit before the game's first tick is no trial of it
# The response: a hit's reaction time; else the first click less the onset,
# negative where it came before the picture (a hit so has no reaction time),
# and none for a ball hit with the clock stopped during the trial.
for row, press in zip(expected, presses):
    if press is None:
        continue
    at, hit, ms, stamp = press
    if hit and ms is not None:
        row["response_time"] = ms / 1000
    elif not hit or (not row["paused"] and stamp is not None and at < row["onset"]):
        row["response_time"] = at - row["onset"]
assert len(t) == len(expected) == sum(g["ticks"] for g in games), (len(t), len(expected))
for i, (row, want) in enumerate(zip(t.itertuples(), expected)):
    for key, value in want.items():
        got = getattr(row, key)
        if key in ("response_time", "onset"):
            assert (pd.isna(got) and value is None) or abs(got - value) < 1e-9, (i, key, got, value)
        else:
            assert got == value, (i, key, got, value)
    assert row.row == (row.cell - 1) // 3 + 1 and row.column == (row.cell - 1) % 3 + 1, row
    assert row.trial == i + 1 - sum(1 for w in expected[:i] if w["game"] != want["game"]), row
    assert row.duration >= 0 and row.onset >= 0 and row.paused in (0, 1), row
    if row.pressed == 0:
        assert pd.isna(row.response_time) and pd.isna(row.press_stamp), row
print("pandas: %d rows of %d games, %d columns, every row as its course has it" % (len(t), len(games), len(t.columns)))
PY

Rscript --vanilla - "$work/trials.tsv" "$(wc -l <"$work/trials.tsv")" <<'R' || fail "R does not read the table"
args <- commandArgs(trailingOnly = TRUE)
t <- read.delim(args[1], na.strings = "n/a")
stopifnot(nrow(t) == as.integer(args[2]) - 1)
stopifnot(identical(names(t)[1:4], c("onset", "duration", "trial_type", "response_time")))
for (c in c("onset", "duration", "response_time", "game", "trial", "cell", "row", "column", "pace", "pressed",
           "correct", "guess", "lapse", "score_after", "paused"))
    stopifnot(is.numeric(t[[c]]))
stopifnot(all(t$trial_type %in% c("ball", "ring")), all(t$cell == (t$row - 1) * 3 + t$column))
stopifnot(all(is.na(t$response_time) | t$pressed == 1), all(t$paused %in% c(0, 1)))
cat(sprintf("R: %d rows, %d columns\n", nrow(t), ncol(t)))
R
echo "trials — 1 passed, 0 failed"
