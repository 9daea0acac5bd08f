# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# The records window and a game's page through a real AT-SPI client
# (pyatspi) and the real keyboard (xdotool on the X server), with a history
# of games already kept: the menu item's action returns, the tabs say which
# page is shown, one object holds the focus, the figures are read out, the
# keyboard moves between pages and in and out of the lists, Enter and a
# cell's press action open a game's page and leave the records window open,
# Escape closes only the window it is pressed in, the replay speaks once a
# tick. Prints what it saw; exits 1 on the first thing not as it should be.
import re
import sys
import time

import pyatspi
from gi.repository import GLib

from atspi_common import app, descendants, key, fail, pump, wait_for

GAMES = int(sys.argv[1])


def say(line):
    print(line)




def frame(pattern):
    a = app()
    if a is None:
        return None
    for f in a:
        if f is not None and re.fullmatch(pattern, f.name or "") and showing(f):
            return f
    return None


def showing(o):
    return o is not None and o.getState().contains(pyatspi.STATE_SHOWING)




def by_name(root, name, role=None):
    for o in descendants(root):
        if o.name == name and (role is None or o.getRole() == role):
            return o
    fail("no %s named %r in %r" % (role or "object", name, root.name))


def by_heading(root, heading, role=None):
    """The object whose name is its heading, or its heading and its words."""
    for o in descendants(root):
        if o.name.startswith(heading) and (role is None or o.getRole() == role):
            return o
    fail("no %s headed %r in %r" % (role or "object", heading, root.name))


def focused(root):
    """Every object under root that says it has the focus, table cells too."""
    out = []
    for o in descendants(root):
        if o.getState().contains(pyatspi.STATE_FOCUSED):
            out.append(o)
        if o.getRole() == pyatspi.ROLE_TABLE and showing(o):
            t = o.queryTable()
            for r in range(t.nRows):
                for c in range(t.nColumns):
                    cell = t.getAccessibleAt(r, c)
                    if cell.getState().contains(pyatspi.STATE_FOCUSED):
                        out.append(cell)
    return out


def the_focus(root):
    got = focused(root)
    return got[0] if len(got) == 1 else None


def act(o, name):
    action = o.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for i, n in enumerate(names):
        if n.lower() == name:
            start = time.monotonic()
            try:
                action.doAction(i)
            except GLib.GError as e:
                fail("the %s action of %r did not return (%s)" % (name, o.name, e))
            return time.monotonic() - start
    fail("%r offers no %s action, only %r" % (o.name, name, names))


def tabs(records):
    return [o for o in descendants(records) if o.getRole() == pyatspi.ROLE_PAGE_TAB]


def selected_tab(records):
    chosen = [t.name for t in tabs(records) if t.getState().contains(pyatspi.STATE_SELECTED)]
    return chosen[0] if len(chosen) == 1 else chosen


def main():
    wait_for("the game on the accessibility bus", lambda: frame("洛卡珀"))
    title = frame("洛卡珀")

    # The menu item's press action answers at once; the window follows.
    item = by_name(title, "成绩记录…", pyatspi.ROLE_MENU_ITEM)
    took = act(item, "press")
    records = wait_for("the records window", lambda: frame("成绩记录"))
    say("menu item 成绩记录…: press action returned (%.2f s), records window showing" % took)

    # The tabs: the current one selected; one object with the focus.
    names = [t.name for t in tabs(records)]
    if names != ["概况", "进步", "棋盘", "最近二十局", "最好的十局"]:
        fail("the pages' tabs are %r" % names)
    if selected_tab(records) != "概况":
        fail("selected tab(s) %r, not 概况" % selected_tab(records))
    focus = wait_for("one object with the focus", lambda: the_focus(records))
    say("tabs %s; selected: %s; the one focused object: %s %r"
        % (names, selected_tab(records), focus.getRoleName(), focus.name))

    # What a sighted player reads, read out.
    # Each label's words are its name (a screen reader speaks no label's
    # description), after its heading where they do not begin with it.
    wait_for("the totals", lambda: by_heading(records, "总计", pyatspi.ROLE_LABEL).name.startswith(
        "总计：%d 局，命中" % GAMES))
    for name, start in (("总计", "总计：%d 局" % GAMES), ("稳定程度", "稳定程度"),
                        ("反应时间是怎么计的", "反应时间是怎么计的：反应时间：")):
        n = by_heading(records, name, pyatspi.ROLE_LABEL).name
        if not n.startswith(start):
            fail("label %s is named %r" % (name, n))
        say("  label %s: %r" % (name, n[:40] + "…"))

    # Ctrl+Tab and Ctrl+PgDn/PgUp turn the pages; the tab bar has the focus.
    key("ctrl+Tab", "ctrl+Tab")
    wait_for("进步 after two Ctrl+Tab", lambda: selected_tab(records) == "棋盘")
    key("ctrl+Next")
    wait_for("最近二十局 after Ctrl+PgDn", lambda: selected_tab(records) == "最近二十局")
    key("ctrl+Prior", "ctrl+shift+Tab")
    wait_for("进步 after Ctrl+PgUp, Ctrl+Shift+Tab", lambda: selected_tab(records) == "进步")
    key("ctrl+Next", "ctrl+Next")
    wait_for("最近二十局 again", lambda: selected_tab(records) == "最近二十局")
    focus = wait_for("the focus on the tab", lambda: the_focus(records), seconds=3) if len(focused(records)) == 1 \
        else fail("focused after turning pages: %r" % [(o.getRoleName(), o.name) for o in focused(records)])
    if focus.getRole() != pyatspi.ROLE_PAGE_TAB or focus.name != "最近二十局":
        fail("after turning pages the focus is on %s %r" % (focus.getRoleName(), focus.name))
    say("Ctrl+Tab, Ctrl+PgDn, Ctrl+PgUp, Ctrl+Shift+Tab turn the pages; focus on tab %r" % focus.name)

    # The list through the Table interface: every cell named, an empty one "无".
    table = by_name(records, "最近二十局", pyatspi.ROLE_TABLE)
    t = table.queryTable()
    if t.nRows != min(GAMES, 20) or t.nColumns != 9:
        fail("最近二十局 is %d x %d" % (t.nRows, t.nColumns))
    headers = [t.getColumnHeader(c).name for c in range(t.nColumns)]
    cells = [[t.getAccessibleAt(r, c) for c in range(t.nColumns)] for r in range(t.nRows)]
    unnamed = [(r, c) for r in range(t.nRows) for c in range(t.nColumns) if not cells[r][c].name]
    if unnamed:
        fail("cells with no name: %r" % unnamed)
    # Headers shortened on the screen are read whole.
    if "新纪录" not in headers or "漏掉的球" not in headers:
        fail("headers not read whole: %r" % headers)
    record_col = headers.index("新纪录")
    empties = [cells[r][record_col].name for r in range(t.nRows) if cells[r][record_col].name == "无"]
    if not empties:
        fail("no 纪录 cell says 无: %r" % [cells[r][record_col].name for r in range(t.nRows)])
    say("最近二十局: %d x %d, headers %s; %d 纪录 cells say 无" % (t.nRows, t.nColumns, headers, len(empties)))

    # Tab into the list, Down, Tab out and back: the arrows move inside,
    # Tab leaves.
    key("Tab")
    cell = wait_for("the focus in the list", lambda: (lambda f: f if f and f.getRole() == pyatspi.ROLE_TABLE_CELL
                                                      else None)(the_focus(records)))
    first = t.getRowAtIndex(cell.getIndexInParent()) + 1
    key("Down")
    wait_for("Down to move a row", lambda: (lambda f: f is not None and f.getRole() == pyatspi.ROLE_TABLE_CELL
                                            and f.name != "" and t.getRowAtIndex(f.getIndexInParent()) == 1)
             (the_focus(records)))
    key("Tab")
    out = wait_for("Tab to leave the list", lambda: (lambda f: f if f and f.getRole() != pyatspi.ROLE_TABLE_CELL
                                                     else None)(the_focus(records)))
    key("shift+Tab")
    wait_for("Shift+Tab back into the list", lambda: (lambda f: f is not None and f.getRole() == pyatspi.ROLE_TABLE_CELL)
             (the_focus(records)))
    say("Tab into the list (row %s), Down to row 2, Tab out to %s %r, Shift+Tab back"
        % (first, out.getRoleName(), out.name))

    # Enter opens the row's game; the records window stays; Escape closes
    # the page alone.
    key("Return")
    page = wait_for("the game's page after Enter", lambda: frame("这一局：.*"))
    if not frame("成绩记录"):
        fail("Enter on a row closed the records window")
    say("Enter on row 2: page %r open, records window still open" % page.name)
    key("Escape")
    wait_for("Escape to close the page", lambda: frame("这一局：.*") is None)
    # The key that closed the page would have closed the records window
    # with it, before the answer that the page is gone; and the press action
    # next opens a page from that window.
    pump()
    if not frame("成绩记录"):
        fail("Escape on the page closed the records window too")
    say("Escape on the page: page closed, records window still open")

    # A cell's press action opens its game, and answers at once.
    t = by_name(records, "最近二十局", pyatspi.ROLE_TABLE).queryTable()
    opener = t.getAccessibleAt(0, t.nColumns - 1)
    took = act(opener, "press")
    page = wait_for("the game's page after a cell's press action", lambda: frame("这一局：.*"))
    say("press action on %r of row 1 returned (%.2f s); page %r open" % (opener.name, took, page.name))

    # The page: its figures read out, a board described without empty parts,
    # the replay heard once a tick and its button renamed only as it turns.
    wait_for("the page's replay", lambda: any(o.name == "两倍速" for o in descendants(page)))
    figures = by_heading(page, "这一局的数字", pyatspi.ROLE_LABEL).name
    if not figures.startswith("这一局的数字：分数："):
        fail("the game's figures are named %r" % figures)
    where = by_heading(page, "重放到哪里了", pyatspi.ROLE_LABEL)
    board = by_heading(page, "重放的棋盘")
    if board.description.startswith("；") or "；；" in board.description:
        fail("the replay board's description has empty parts: %r" % board.description)
    play = by_name(page, "播放重放", pyatspi.ROLE_PUSH_BUTTON)
    heard = []  # (what changed, whose name when told)
    pyatspi.Registry.registerEventListener(
        lambda e: heard.append((e.type, e.source.name, e.source.getRole())),
        "object:property-change:accessible-name", "object:state-changed:showing")
    act(play, "press")
    # The driver's games ran in a blink: the replay plays them as fast.
    wait_for("the replay's end", lambda: where.description.startswith("重放完了"), 60)
    wait_for("the play button back to 播放重放", lambda: any(
        o.name == "播放重放" for o in descendants(page) if o.getRole() == pyatspi.ROLE_PUSH_BUTTON))
    # At its end the replay tells nothing more; what it told before the
    # button read 播放重放 came before that answer: it is all heard now.
    pump()
    moves = sum(1 for what, n, _ in heard if "accessible-name" in what and n.startswith("重放的棋盘"))
    renamed = sum(1 for what, n, _ in heard if "accessible-name" in what and n in ("播放重放", "暂停重放"))
    # It turned twice (to 暂停 and back), each turn told by its words and its name.
    if renamed > 4:
        fail("the play button was renamed %d times in one play of %d moves" % (renamed, moves))
    say("replay played through (%d moves of the board): play button renamed %d times" % (moves, renamed))

    # A tick at a time: the position is told once a tick.
    act(by_name(page, "从头重放", pyatspi.ROLE_PUSH_BUTTON), "press")
    wait_for("the replay back at its start", lambda: where.description.startswith("第 0 拍"))
    pump()
    del heard[:]
    step = by_name(page, "重放一拍", pyatspi.ROLE_PUSH_BUTTON)
    for k in (1, 2, 3):
        act(step, "press")
        wait_for("tick %d" % k, lambda: where.description.startswith("第 %d 拍" % k))
    pump()
    told = sum(1 for what, n, role in heard if "showing" in what and role == pyatspi.ROLE_NOTIFICATION
               and n.startswith("第 "))
    if told != 3:
        fail("three ticks stepped, the position told %d times: %r" % (told, heard))
    say("three ticks stepped: the position told 3 times, now %r" % where.description)

    # The page's controls, all reached by Tab in turn.
    wanted = {"播放重放", "重放退一拍", "重放一拍", "从头重放", "四分之一速", "半速", "原速", "两倍速", "关闭"}
    reached = []
    # Each Tab is followed by the focus event it makes.
    gained = []
    pyatspi.Registry.registerEventListener(
        lambda e: gained.append((e.source.getRole(), e.source.name)) if e.detail1 == 1 else None,
        "object:state-changed:focused")
    pump()
    del gained[:]
    for _ in range(20):
        seen = len(gained)
        key("Tab")
        wait_for("Tab to move the focus on the page", lambda: len(gained) > seen)
        role, name = gained[-1]
        if role in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX):
            reached.append(name)
    if not wanted <= set(reached):
        fail("Tab reaches %r on the page, not %r" % (reached, wanted))
    # In the order they stand: the replay's buttons, its speeds, then 关闭.
    order = ["播放重放", "重放退一拍", "重放一拍", "从头重放", "四分之一速", "半速", "原速", "两倍速", "关闭"]
    begin = reached.index("播放重放")
    if reached[begin:begin + len(order)] != order:
        fail("Tab goes %r on the page, not %r" % (reached, order))
    say("Tab on the page reaches, in turn: %s" % " → ".join(order))

    key("Escape")
    wait_for("Escape to close the page", lambda: frame("这一局：.*") is None)
    key("Escape")
    wait_for("Escape to close the records window", lambda: frame("成绩记录") is None)
    # As above: the same key would have closed it before that answer came,
    # and the title window's exit button is pressed next.
    pump()
    if not frame("洛卡珀"):
        fail("Escape on the records window closed the title window")
    say("Escape on the records window: it closed, the title window stays")

    button = by_name(frame("洛卡珀"), "退出游戏")
    action = button.queryAction()
    try:
        action.doAction([action.getName(i).lower() for i in range(action.nActions)].index("press"))
    except GLib.GError:
        pass  # the program ends before it can answer
    say("press action on 退出游戏 sent")


if __name__ == "__main__":
    main()
