#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# study_test.sh DRIVE GAME HISTORY VALIDATOR: `luokapo --records --study DIR
# --participant LABEL` on a 26-game history played through the driver over
# two days (bench/history.py makes it) lays the games out as BIDS does:
# one run a game, a session a local day, each run's rows that game's rows
# of --trials, its sidecar beside it, the dictionary, the description, the
# participant and a README at the top. npm's bids-validator (VALIDATOR,
# which the set-up installs) finds no error in it; pandas and R read every
# run with the calls the manual gives. A folder not empty is refused.
set -uo pipefail
drive=$1 game=$2 history=$3 validator=$4
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -x $validator ]] || fail "no BIDS validator at $validator: make setup installs it"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work
export QT_QPA_PLATFORM=offscreen TZ=UTC
py=/usr/bin/python3

XDG_DATA_HOME=$work/played $py "$history" record "$drive" "$work/played" 3 || fail "the driver could not play the games"
mkdir -p "$work/data/luokapo"
# 24 games of a day, and two a day later.
n=$($py "$history" grow "$work/played/luokapo/records.sqlite" "$work/data/luokapo/records.sqlite" 26 86400) \
    || fail "could not make the history"
(( n == 26 )) || fail "the history holds $n games"
export XDG_DATA_HOME=$work/data

# Refused: a folder not empty (the command line's own refusals are in
# cli_test.sh).
mkdir -p "$work/full" && touch "$work/full/mine"
"$game" --records --study "$work/full" 2>"$work/err"; status=$?
(( status == 1 )) && grep -q "is not an empty folder" "$work/err" && [[ $(ls "$work/full") == mine ]] \
    || fail "a folder not empty: $status $(cat "$work/err")"

"$game" --records --study "$work/study" --participant p7 2>"$work/err" || fail "--study exited $?: $(cat "$work/err")"
[[ ! -s $work/err ]] || fail "--study said: $(cat "$work/err")"
"$game" --records --trials >"$work/trials.tsv" || fail "--trials exited $?"
"$game" --records --trials-sidecar >"$work/sidecar.json" || fail "--trials-sidecar exited $?"

"$validator" --json "$work/study" >"$work/validation.json" 2>"$work/validation.err"
status=$?
$py - "$work/validation.json" "$status" <<'PY' || fail "the BIDS validator finds errors: $(head -c 2000 "$work/validation.json") $(head -c 500 "$work/validation.err")"
import json, sys
v = json.load(open(sys.argv[1]))
errors = v["issues"]["errors"]
assert not errors and sys.argv[2] == "0", [(e["key"], e.get("reason")) for e in errors]
print("bids-validator: no error, %d warnings (%s)" % (len(v["issues"]["warnings"]), ", ".join(w["key"] for w in v["issues"]["warnings"])))
PY

$py - "$work/study" "$work/trials.tsv" "$work/sidecar.json" <<'PY' || fail "the study does not hold the games as --trials does"
import csv, glob, json, os, re, sys
import pandas as pd
top, trials, sidecar = sys.argv[1:4]
assert sorted(os.listdir(top)) == ["README", "dataset_description.json", "participants.tsv", "sub-p7",
                                   "task-luokapo_events.json"], os.listdir(top)
assert open(os.path.join(top, "task-luokapo_events.json")).read() == open(sidecar).read()
assert open(os.path.join(top, "participants.tsv")).read() == "participant_id\nsub-p7\n"
d = json.load(open(os.path.join(top, "dataset_description.json")))
assert d["BIDSVersion"] and d["Name"] and d["GeneratedBy"][0]["Name"] == "luokapo", d
sessions = sorted(os.listdir(os.path.join(top, "sub-p7")))
assert len(sessions) == 2 and all(re.fullmatch(r"ses-\d{8}", s) for s in sessions), sessions
header, *rows = open(trials).read().splitlines(True)
by_game = {}
for r in rows:
    by_game.setdefault(int(r.split("\t")[4]), []).append(r)
runs = {}
for session in sessions:
    tsvs = glob.glob(os.path.join(top, "sub-p7", session, "beh", "*_events.tsv"))
    numbers = sorted(int(re.search(r"_run-(\d+)_", t).group(1)) for t in tsvs)
    assert numbers == list(range(1, len(tsvs) + 1)), (session, numbers)
    for t in tsvs:
        name = os.path.basename(t)
        run = int(re.search(r"_run-(\d+)_", name).group(1))
        assert name == "sub-p7_%s_task-luokapo_run-%d_events.tsv" % (session, run), name
        lines = open(t).read().splitlines(True)
        assert lines[0] == header, name
        games = {int(l.split("\t")[4]) for l in lines[1:]}
        assert len(games) == 1, (name, games)
        number = games.pop()
        assert lines[1:] == by_game[number], name
        meta = json.load(open(t[:-4] + ".json"))["Game"]
        assert meta["Number"] == number and meta["RulesVersion"] == 1 and meta["End"], meta
        assert meta["OnsetStamp"] == "delivered" and meta["WindowSystem"] == "n/a", meta  # offscreen
        assert re.fullmatch(r"luokapo \d+\.\d+\.\d+", meta["Program"]), meta
        shown = json.load(open(t[:-4] + ".json"))["StimulusPresentation"]
        w, h, hz = re.fullmatch(r"(\d+)x(\d+)@(\d+\.\d{3})", meta["Display"]).groups()
        assert shown["ScreenResolution"] == "%sx%s" % (w, h) and shown["ScreenRefreshRate"] == float(hz), shown
        assert shown["SoftwareVersion"] == meta["Program"].split()[1], shown
        assert abs(meta["PausedSeconds"] - sum(b - a for a, b in meta["Pauses"])) < 1e-9, meta
        runs[(session, run)] = number
        # The documented call; every number a number.
        f = pd.read_csv(t, sep="\t")
        for c in ("onset", "duration", "response_time", "pace", "score_after", "paused"):
            assert pd.api.types.is_numeric_dtype(f[c]), (name, c, f[c].dtype)
assert sorted(runs.values()) == list(range(1, 27)), sorted(runs.values())
# Runs in the order played within each session.
for s in sessions:
    played = [runs[(s, r)] for r in range(1, 1 + sum(1 for k in runs if k[0] == s))]
    assert played == sorted(played), (s, played)
print("study: 26 runs in %d sessions, each run its game's rows" % len(sessions))
PY

Rscript --vanilla - "$work/study" <<'R' || fail "R does not read every run"
args <- commandArgs(trailingOnly = TRUE)
runs <- list.files(args[1], pattern = "_events[.]tsv$", recursive = TRUE, full.names = TRUE)
stopifnot(length(runs) == 26)
for (run in runs) {
    t <- read.delim(run, na.strings = "n/a")
    stopifnot(nrow(t) >= 1, identical(names(t)[1:4], c("onset", "duration", "trial_type", "response_time")))
    for (c in c("onset", "duration", "response_time", "trial", "pace", "pressed", "paused"))
        stopifnot(is.numeric(t[[c]]))
}
cat(sprintf("R: %d runs read\n", length(runs)))
R
echo "study — 1 passed, 0 failed"
