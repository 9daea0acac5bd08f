# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# A real AT-SPI client (pyatspi, what screen readers use) against the running
# game: roles, names, states, descriptions and the press action of every
# picture button and cell; the title's start action opens the game window;
# a ball's press action scores. Prints what it saw; exits 1 on the first
# thing that is not as it should be.
import time

import pyatspi
from gi.repository import GLib

from atspi_common import app, descendants, fail, pump, wait_for

seen_lines = []


def say(line):
    seen_lines.append(line)
    print(line)


def frame(name):
    a = app()
    if a is None:
        return None
    for f in a:
        if f is not None and f.name == name:
            return f
    return None




def by_name(root, name, role=None):
    for o in descendants(root):
        if o.name == name and (role is None or o.getRole() == role):
            return o
    fail("no %s named %r" % (role or "object", name))


def states(o):
    return o.getState()


def enabled(o):
    s = states(o)
    return s.contains(pyatspi.STATE_ENABLED) and s.contains(pyatspi.STATE_SENSITIVE)


def showing(f):
    return f is not None and states(f).contains(pyatspi.STATE_SHOWING)


def press(o):
    action = o.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for i, n in enumerate(names):
        if n.lower() == "press":
            action.doAction(i)
            return
    fail("%r offers no press action, only %r" % (o.name, names))


def expect_button(o, is_enabled, description=None):
    if o.getRole() != pyatspi.ROLE_PUSH_BUTTON:
        fail("%r has role %r, not push button" % (o.name, o.getRoleName()))
    if enabled(o) != is_enabled:
        fail("%r should be %s" % (o.name, "enabled" if is_enabled else "disabled"))
    if description is not None and o.description != description:
        fail("%r describes itself as %r, not %r" % (o.name, o.description, description))
    action = o.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    say("  %s: role %s, %s, description %r, actions %s"
        % (o.name, o.getRoleName(), "enabled" if is_enabled else "disabled", o.description, names))


def main():
    wait_for("the game on the accessibility bus", lambda: showing(frame("洛卡珀")))
    title = frame("洛卡珀")
    say("title window %r:" % title.name)
    expect_button(by_name(title, "开始游戏"), True, "开始")
    expect_button(by_name(title, "退出游戏"), True, "退出")

    press(by_name(title, "开始游戏"))
    game = wait_for("the game window", lambda: showing(frame("zedera1vi")) and frame("zedera1vi"))
    wait_for("the title window to hide", lambda: not showing(frame("洛卡珀")))
    say("after the title's press action: game window showing, title window hidden")

    say("game window %r:" % game.name)
    cells = [by_name(game, "第%d格" % (i + 1)) for i in range(9)]
    for i, cell in enumerate(cells):
        expect_button(cell, False, "蓝球" if i % 2 == 0 else "圆环")
    buttons = {n: by_name(game, n) for n in ("开始游戏", "暂停游戏", "返回游戏", "重来游戏", "退出游戏")}
    for n, on, d in (("开始游戏", True, "开始"), ("暂停游戏", False, "暂停"), ("返回游戏", True, "返回"),
                     ("重来游戏", False, "重来"), ("退出游戏", True, "退出")):
        expect_button(buttons[n], on, d)
    score = by_name(game, "您的分数\n 0", pyatspi.ROLE_LABEL)
    by_name(game, "时间")
    say("  score label: %r (role %s)" % (score.name, score.getRoleName()))

    changes = []
    pyatspi.Registry.registerEventListener(
        lambda e: changes.append((e.source.name, e.source.description)),
        "object:property-change:accessible-description", "object:property-change:accessible-name")

    # A disabled cell's press action does nothing: the game takes the presses
    # in turn, so whatever it did would be told before what the start button
    # does next, and is among the changes heard once that is seen.
    press(cells[0])
    press(buttons["开始游戏"])
    wait_for("the board to blank", lambda: all(c.description == "" for c in cells))
    pump()
    if score.name != "您的分数\n 0" or any(n == "第1格" and d not in ("", "蓝球") for n, d in changes) \
            or any(n.startswith("您的分数") and n != "您的分数\n 0" for n, _ in changes):
        fail("a disabled cell reacted to its press action: %r" % changes)
    say("press action on disabled 第1格: nothing changed before the start")
    if enabled(buttons["开始游戏"]) or not enabled(buttons["暂停游戏"]):
        fail("start did not lock the start button and free the pause button")
    say("after the game's start press action: every cell blank, pause enabled, start disabled")

    # Ticks come every two seconds or so; wait for one that lights a ball.
    def lit_ball():
        for c in cells:
            if enabled(c) and c.description == "蓝球":
                return c
        return None

    ball = wait_for("a ball", lit_ball, 30)
    lit = [c.name for c in cells if enabled(c)]
    if lit != [ball.name]:
        fail("more than one cell enabled: %r" % lit)
    wait_for("the description change event", lambda: (ball.name, "蓝球") in changes, 5)
    say("a ball lit on %s (the only enabled cell); description-change events seen: %d"
        % (ball.name, len(changes)))

    press(ball)
    wait_for("the score label to read 100", lambda: any(
        o.getRole() == pyatspi.ROLE_LABEL and o.name == "您的分数\n 100" for o in descendants(game)))
    if ball.description != "圆环" or enabled(ball):
        fail("the struck ball should show the ring and be locked")
    say("press action on %s: score label reads '您的分数\\n 100', the cell shows 圆环 and is disabled"
        % ball.name)

    try:
        press(buttons["退出游戏"])
    except GLib.GError:
        pass  # the program ends before it can answer
    say("press action on 退出游戏 sent")


if __name__ == "__main__":
    main()
