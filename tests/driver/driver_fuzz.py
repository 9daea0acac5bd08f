#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# driver_fuzz.py DRIVE SCENARIOS COUNT SEED: garbage into luokapo-drive.
# COUNT scripts, some made of random commands and words, most the scenario
# files mutated (lines dropped, doubled, swapped and cut; words replaced by
# others, by odd numbers, by bytes that are not text); each played by DRIVE
# (a third of them with --record into a folder of their own). Never a
# crash, a sanitizer report or a hang; every line printed is JSON; a run
# that ends 2 has printed exactly one `error` line, its last, and a run that
# ends 0 none. A failing script is kept for the report.

import glob
import json
import os
import random
import subprocess
import sys
import tempfile

CONTROLS = ["title.start", "title.exit", "game.start", "game.pause", "game.back", "game.restart",
            "game.exit"] + ["game.cell%d" % i for i in range(9)]
COMMANDS = ["draw", "press", "release", "click", "menu", "popup", "tick", "close", "state"]
ODD = ["", "0", "1", "-0", "0.5", "0.999999999999999999", "1e-400", "1e309", "nan", "inf", "-inf", "0x1p-2",
       "0,5", "\uff10.\uff15", ".5", "5.", "+0.5", "0.5.5", "9" * 400, "-1", "left", "right", "middle",
       "title", "game", "game.cell9", "game.cell-1", "title.kaishi", "game.tuichu", "game.zanting",
       "kaishi", "dangqianfenshu", "=>", "#", "\t", "\x00", "\x7f", "\u00e9", "\ud7ff", "state", "tick"]


def random_line(rnd):
    cmd = rnd.choice(COMMANDS + ODD)
    words = [cmd]
    for _ in range(rnd.choice([0, 0, 1, 1, 2, 3, 9])):
        words.append(rnd.choice(CONTROLS + ODD + ["%.6f" % rnd.random()]))
    return " ".join(words)


def mutate(lines, rnd):
    lines = list(lines)
    for _ in range(rnd.randint(1, 6)):
        op = rnd.randrange(7)
        if not lines:
            lines.append(random_line(rnd))
            continue
        i = rnd.randrange(len(lines))
        if op == 0:
            del lines[i]
        elif op == 1:
            lines.insert(i, lines[i])
        elif op == 2:
            j = rnd.randrange(len(lines))
            lines[i], lines[j] = lines[j], lines[i]
        elif op == 3:
            lines[i] = lines[i][: rnd.randrange(len(lines[i]) + 1)]
        elif op == 4:
            words = lines[i].split(" ")
            words[rnd.randrange(len(words))] = rnd.choice(CONTROLS + ODD)
            lines[i] = " ".join(words)
        elif op == 5:
            lines.insert(i, random_line(rnd))
        else:
            lines[i] = lines[i] + rnd.choice([" ", "  x", " left", " 0.5", "\r", "\x00", "\xff"])
    return lines


def encode(lines, rnd):
    data = "\n".join(lines).encode("utf-8", "surrogatepass")
    if rnd.random() < 0.1:  # bytes that are not UTF-8
        data += bytes([0xff, 0xfe, 0xc3]) + b"\n"
    if rnd.random() < 0.3:
        data += b"\n"
    return data


def main():
    drive, scenarios, count, seed = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    rnd = random.Random(seed)
    corpus = []
    for path in sorted(glob.glob(os.path.join(scenarios, "*.scn"))):
        with open(path, encoding="utf-8") as f:
            corpus.append([l.rstrip("\n") for l in f if not l.startswith("=>")])
    work = tempfile.mkdtemp()
    env = dict(os.environ)
    for var in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"):
        env[var] = os.path.join(work, var.lower())
    env["XDG_RUNTIME_DIR"] = os.path.join(work, "runtime")
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    ended = {0: 0, 2: 0}
    for n in range(count):
        if rnd.random() < 0.25:
            lines = [random_line(rnd) for _ in range(rnd.randint(1, 40))]
        else:
            lines = mutate(rnd.choice(corpus), rnd)
        script = encode(lines, rnd)
        args = [drive] + (["--record"] if n % 3 == 0 else [])
        try:
            p = subprocess.run(args, input=script, capture_output=True, timeout=120, env=env)
        except subprocess.TimeoutExpired:
            return fail(work, n, script, "hung")
        err = p.stderr.decode("utf-8", "replace")
        if "Sanitizer" in err or "runtime error:" in err:
            return fail(work, n, script, "sanitizer: " + err[-2000:])
        if p.returncode not in (0, 2):
            return fail(work, n, script, "ended %d: %s" % (p.returncode, err[-1000:]))
        events = []
        for line in p.stdout.decode("utf-8", "replace").splitlines():
            try:
                events.append(json.loads(line)["event"])
            except (ValueError, KeyError, TypeError):
                return fail(work, n, script, "printed a line that is not an event: %r" % line[:300])
        errors = events.count("error")
        if p.returncode == 2 and (errors != 1 or events[-1] != "error"):
            return fail(work, n, script, "ended 2 with %d error lines, the last %r" % (errors, events[-1:]))
        if p.returncode == 0 and errors:
            return fail(work, n, script, "ended 0 after an error line")
        ended[p.returncode] += 1
    print("driver fuzz: %d scripts: %d played to their end (exit 0), %d stopped at a bad line (error, exit 2)"
          % (count, ended[0], ended[2]))
    subprocess.run(["rm", "-rf", work])
    return 0


def fail(work, n, script, why):
    kept = os.path.join(tempfile.gettempdir(), "luokapo-fuzz-failed-%d.scn" % n)
    with open(kept, "wb") as f:
        f.write(script)
    print("FAIL: script %d %s; kept as %s:\n%s" % (n, why, kept, script.decode("utf-8", "replace")[:3000]),
          file=sys.stderr)
    subprocess.run(["rm", "-rf", work])
    return 1


if __name__ == "__main__":
    sys.exit(main())
