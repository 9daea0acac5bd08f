# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# Drives the real program (argv[2], already started) under Orca from the
# keyboard (xdotool) and checks what Orca speaks, read from its debug file
# (argv[1]) as it speaks it: the
# title window, a game's start and a strike with its score, the pause the
# records window makes, a chart's figures on focus, a page turned by
# Ctrl+Tab, the resume, the time-up message; then, in the next run, that
# game's row on entering the list, its page, its replay started, its place
# as it plays, its pause; then that game saved as a file (--save) and opened
# as a friend opens one (luokapo FILE): its page from a file, the player's
# own game on its board in 比一比's menu, the race on opening and a tick of
# it. Exits 1 on the first thing not heard.
import os
import re
import subprocess
import sys
import time

import pyatspi

from atspi_common import app, descendants, key, fail, pump, wait_for

log_path = sys.argv[1]
game_path = sys.argv[2]
read_up_to = 0  # lines of the log already heard


def spoken():
    """Every line Orca spoke so far; one of several lines is read as one, its line feeds as blanks."""
    with open(log_path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    return [" ".join(m.group(1).split())
            for m in re.finditer(r"SPEECH OUTPUT: '(.*?)'(?= ?\{| voice=|\n\S|\n?\Z)", text, re.S)]


def heard(pattern, what):
    """The first line since the last one heard that matches, consumed with
    what came before it; none if Orca has not spoken it yet."""
    global read_up_to
    said = spoken()
    for i in range(read_up_to, len(said)):
        if re.search(pattern, said[i]):
            read_up_to = i + 1
            print("heard %s: %r" % (what, said[i]))
            return said[i]
    return None


def listen(pattern, what, seconds):
    """Waits until Orca speaks a line matching pattern; later lines stay to
    be heard. None if it has not within `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        got = heard(pattern, what)
        if got is not None:
            return got
        pump()
        time.sleep(0.05)
    return None


def hear(pattern, what, seconds=15.0):
    got = listen(pattern, what, seconds)
    if got is None:
        fail("Orca never spoke %s (/%s/); since the last step it said %r" % (what, pattern, spoken()[read_up_to:]))
    return got


def where_am_i():
    """Orca's Where Am I (keypad Enter): the focus told again."""
    key("KP_Enter")


def hear_shown(pattern, what, shown, tries=3, again=None):
    """Waits until the program shows it (`shown`, read from the bus), then
    until Orca speaks it. Orca drops events it cannot keep up with on a busy
    machine, so what the program shows and Orca did not say is asked for
    again, as a player asks (`again`; Where Am I unless told), up to `tries`
    times."""
    wait_for("the program to show " + what, shown, 30)
    for _ in range(tries):
        got = listen(pattern, what, 10)
        if got is not None:
            return got
        (again or where_am_i)()
    fail("Orca never spoke %s (/%s/), shown and asked for %d times; since the last step it said %r"
         % (what, pattern, tries, spoken()[read_up_to:]))


def hear_title():
    """The title window's start button, focused as the window opens."""
    hear_shown(r"开始游戏", "the title window's focused button", lambda: focused(r"开始游戏"),
               again=lambda: key("Tab", "shift+Tab"))


def focused(pattern):
    """The program's focused object named by pattern (its menus' items
    included), if it is there."""
    a = app()
    if a is None:
        return None
    for f in a:
        if f is None:
            continue
        for o in descendants(f):
            if re.fullmatch(pattern, o.name or "") and o.getState().contains(pyatspi.STATE_FOCUSED):
                return o
    return None


def frame(pattern):
    a = app()
    if a is None:
        return None
    for f in a:
        if f is not None and re.fullmatch(pattern, f.name or ""):
            return f
    return None




def press(o):
    action = o.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    action.doAction(names.index("press"))


def settle(quiet=0.8, most=6.0):
    """Waits until Orca has said nothing new for `quiet` seconds; returns its lines since the last step."""
    deadline = time.monotonic() + most
    count, since = len(spoken()), time.monotonic()
    while time.monotonic() < deadline and time.monotonic() - since < quiet:
        pump()
        time.sleep(0.05)
        now = len(spoken())
        if now != count:
            count, since = now, time.monotonic()
    return spoken()


def tab_until(pattern, what, most=30):
    """Tab until Orca speaks a line matching pattern. A Tab after which Orca
    said nothing at all (it dropped the focus event) is asked for again."""
    global read_up_to
    for _ in range(most):
        key("Tab")
        said = settle()
        if len(said) == read_up_to:
            where_am_i()
            said = settle()
        got = heard(pattern, what)
        if got is not None:
            return got
        read_up_to = len(said)
    fail("Tab never reached %s (/%s/)" % (what, pattern))


def open_records():
    # Alt alone takes the menu bar; the program shows its first menu focused.
    key("alt")
    hear_shown(r"文件", "the menu bar", lambda: focused(r"文件"))
    key("Right", "Down")
    hear_shown(r"当前分数", "the 分数 menu", lambda: focused(r"当前分数"))
    key("Down", "Down")
    hear_shown(r"成绩记录", "成绩记录… in the menu", lambda: focused(r"成绩记录…"))
    key("Return")


def main():
    # Orca may not yet follow a program that shows its first window as Orca
    # starts, and then knows only the window: the player moves the focus
    # away and back.
    hear_title()
    # Orca's left click (keypad /) on the focus: the title's start button.
    key("KP_Divide")
    hear(r"开始游戏", "the game window's start button, focused")
    key("KP_Divide")
    # The start button goes grey as the game starts: the focus goes on.
    hear(r"返回游戏", "the focus moving on from the started game's start button")

    # A strike on the lit ball through the cell's press action.
    game = wait_for("the game window", lambda: frame("zedera1vi"))
    for _ in range(3):
        lit = wait_for("a lit cell", lambda: next(
            (o for o in descendants(game) if re.fullmatch(r"第\d格", o.name or "")
             and o.getState().contains(pyatspi.STATE_SENSITIVE) and "蓝球" in (o.description or "")), None), 20)
        press(lit)
        try:
            hear(r"打对啦！，您的分数 ?[1-9]\d*", "the feedback and score after a strike", 5)
            break
        except SystemExit:
            continue  # the ball went dark before the press came: the next one
    else:
        fail("no strike on a ball was heard in three tries")

    # The records window by the menu, from the keyboard: it pauses the game.
    open_records()
    hear(r"成绩记录.*游戏暂停了", "the records window and the pause it made")
    # A chart's figures as its focus comes; pages turned by Ctrl+Tab.
    tab_until(r"反应时间.*毫秒", "a chart of 概况 with its figures")
    key("ctrl+Tab")
    hear(r"进步", "the page turned by Ctrl+Tab")
    key("Escape")
    hear(r"zedera1vi", "the game window again")
    # The player resumes and strikes no more: the game runs to its 60th
    # tick, and the message that ends it is heard.
    tab_until(r"暂停游戏", "the pause button")
    key("KP_Divide")
    hear(r"游戏继续", "the game resumed")
    hear(r"您太棒了！您的时间到了 您的当前分数是 \d+", "the time-up message", 90)
    # Its OK ends the run.
    key("Return")
    wait_for("the program to end", lambda: app() is None, 20)

    # That game in the records of the next run: its row on entering the
    # list, its page, its course's figures, its replay started, placed tick
    # by tick, paused.
    global next_run
    next_run = subprocess.Popen([game_path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    hear_title()
    key("KP_Divide")
    hear(r"开始游戏", "the game window's start button")
    open_records()
    hear(r"成绩记录", "the records window")
    key("ctrl+Tab", "ctrl+Tab", "ctrl+Tab")
    hear(r"最近二十局", "the list's page")
    tab_until(r"第几局 9，日期 .*结局 时间到.*分数 \d", "the row the list is on: the game just played")
    key("Return")
    hear(r"这一局：\d", "the game's page")
    tab_until(r"这一局的经过：\d+ 拍", "the course's chart with its figures")
    tab_until(r"半速|四分之一", "the slowest speed")
    key("space")
    tab_until(r"播放重放", "the replay's play button", most=12)
    key("space")
    hear(r"重放开始", "the replay's start")
    hear(r"第 [1-9]\d* 拍", "the replay's place as it plays")
    key("space")
    hear(r"重放暂停", "the replay's pause")

    # The game just played (the first of its run), saved as a file and
    # opened as a double click opens it.
    next_run.terminate()
    next_run.wait(10)
    next_run = None
    wait_for("the program to end", lambda: app() is None, 20)
    saved = os.path.join(os.environ["XDG_DATA_HOME"], "那一局.luokapo")
    subprocess.run([game_path, "--save", "9", saved], check=True)
    next_run = subprocess.Popen([game_path, saved], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    hear(r"这一局（来自文件）：", "the page of the game from a file")
    tab_until(r"和另一局比一比", "比一比…")
    key("space")
    settle()
    for _ in range(12):
        if heard(r"同一盘：第 9 局", "the player's own game on its board, in 比一比's menu") is not None:
            break
        key("Down")
        settle()
    else:
        fail("比一比's menu never named game 9 on the same board; Orca said %r" % spoken()[read_up_to:])
    key("Return")
    hear(r"比一比：.*同一盘：两局一拍一拍", "the race as it opens, read with its dialog")
    tab_until(r"两局都重放一拍", "the race's step button")
    key("space")
    hear(r"第 1 拍，(蓝球|圆环)：", "the tick both replays stand at")
    print("every step heard")


next_run = None

if __name__ == "__main__":
    try:
        main()
    finally:
        if next_run is not None:
            next_run.terminate()
            next_run.wait(10)
