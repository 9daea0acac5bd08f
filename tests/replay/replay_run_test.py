# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# replay_run_test.py GAME DRIVE SEED: one long run of mixed games through the
# driver (starts that keep the score, restarts, back and in again, game
# overs, pauses, the records window opened mid-game, the last game to time
# up), recorded; then every game printed with `luokapo --replay N`, played
# by the driver into a fresh folder, and its course compared with the kept
# one event by event: every tick's draws, lit cell, kind, pace, score and
# highest, every strike, the stops, goes and end (times aside).
import json
import os
import random
import subprocess
import sys
import tempfile

GAME, DRIVE, SEED = sys.argv[1], sys.argv[2], int(sys.argv[3])
env = dict(os.environ, QT_QPA_PLATFORM="offscreen")


def fail(why):
    print("FAIL: " + why, file=sys.stderr)
    sys.exit(1)


def draws(rng, ball):
    kind = rng.randrange(1 << 23) + ((1 << 23) if ball else 0)
    where = rng.randrange(1 << 24)
    return kind / (1 << 24), where / (1 << 24), min(8, where * 9 // (1 << 24))


def mixed_run(rng, games):
    """The script of one program run of `games` games of every kind."""
    lines = ["release title.start", "menu game.kaishi"]
    score = 0
    for g in range(games):
        last = g == games - 1
        ticks = 0
        ended = False
        while not ended:
            ball = rng.random() < 0.6
            d1, d2, cell = draws(rng, ball)
            lines += ["draw %.24f %.24f" % (d1, d2), "tick"]
            ticks += 1
            if ball and rng.random() < 0.8:
                lines.append("click game.cell%d" % cell)
                score += 100
            elif not ball and not last and rng.random() < (0.5 if score <= 300 and ticks > 6 else 0.05):
                lines.append("click game.cell%d" % cell)
                score -= 300
                if score <= 0:  # game over: its box, the board reset, the title again
                    lines += ["release title.start", "menu game.kaishi"]
                    score = 0
                    ended = True
                    continue
            r = rng.random()
            if r < 0.05:
                lines += ["click game.pause", "click game.pause"]
            elif r < 0.08:
                lines += ["menu game.chengjijilu", "click game.pause"]
            if last:
                ended = ticks >= 70  # time up comes at the 60th tick of the clock
                continue
            if ticks >= rng.choice([5, 9, 14, 20]):
                how = rng.random()
                if how < 0.3:
                    lines += ["click game.back", "release title.start", "menu game.kaishi"]
                elif how < 0.55:
                    lines.append("click game.restart")
                    score = 0
                else:
                    lines.append("menu game.kaishi")  # keeps the score
                ended = True
    return lines


def records(home):
    out = subprocess.run([GAME, "--records", "--course"], env=dict(env, XDG_DATA_HOME=home), check=True,
                         capture_output=True, text=True).stdout
    return [json.loads(line) for line in out.splitlines()]


def drive(home, script):
    subprocess.run([DRIVE, "--record"], input=script, text=True, env=dict(env, XDG_DATA_HOME=home), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


TIMES = ("at", "stamp", "how")


def course(game):
    return [{k: v for k, v in e.items() if k not in TIMES} for e in (game.get("course") or [])]


def main():
    rng = random.Random(SEED)
    work = tempfile.mkdtemp()
    try:
        kept_home = os.path.join(work, "kept")
        drive(kept_home, "\n".join(mixed_run(rng, 16)) + "\n")
        kept = records(kept_home)
        if len(kept) < 12:
            fail("the run kept %d games" % len(kept))
        ends = sorted({g["end"] for g in kept})
        parted, events = [], 0
        for n, game in enumerate(kept, start=1):
            script = subprocess.run([GAME, "--replay", str(n)], env=dict(env, XDG_DATA_HOME=kept_home), check=True,
                                    capture_output=True, text=True).stdout
            home = os.path.join(work, "again-%d" % n)
            drive(home, script)
            again = records(home)
            if not again:
                fail("game %d: its script recorded nothing" % n)
            want, got = course(game), course(again[-1])
            events += len(want)
            if want != got:
                at = next((i for i, (a, b) in enumerate(zip(want, got)) if a != b), min(len(want), len(got)))
                parted.append("game %d (%s) parts at event %d of %d: kept %s, played %s"
                              % (n, game["end"], at + 1, len(want), want[at] if at < len(want) else None,
                                 got[at] if at < len(got) else None))
        print("replay of a mixed run: %d games (%s), %d events compared; %d games part"
              % (len(kept), ", ".join(ends), events, len(parted)))
        for p in parted:
            print("  " + p)
        if parted:
            fail("%d of %d games do not replay event by event" % (len(parted), len(kept)))
    finally:
        subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    main()
