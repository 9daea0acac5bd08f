# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# What the AT-SPI probes share: failing with one line, pumping the client's
# event loop while waiting, finding the game on the bus, walking its
# objects, and pressing keys.
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def fail(why):
    print("FAIL: " + why, file=sys.stderr)
    sys.exit(1)


def pump():
    ctx = GLib.MainContext.default()
    while ctx.pending():
        ctx.iteration(False)


def wait_for(what, check, seconds=10.0):
    """Pumps the event loop until check() returns something true."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        got = check()
        if got:
            return got
        pump()
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def app():
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and a.name == "luokapo":
            return a
    return None


def key(*keys):
    """Keys pressed on the X server, as a player presses them."""
    subprocess.run(["xdotool", "key", "--delay", "60"] + list(keys), check=True)


def descendants(root):
    """Every object under root; a table's cells are read through its Table
    interface, not walked."""
    for child in root:
        if child is None:
            continue
        yield child
        if child.getRole() != pyatspi.ROLE_TABLE:
            yield from descendants(child)
