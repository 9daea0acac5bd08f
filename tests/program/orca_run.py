# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# Starts Debian's Orca as /usr/bin/orca does, its debug file written a line
# at a time: a test reads what Orca spoke as it speaks it, not a buffer late.
#   python3 orca_run.py DEBUG_FILE
import builtins
import runpy
import sys

debug_file = sys.argv[1]


def line_buffered_open(name, mode="r", *args, **kwargs):
    if name == debug_file and "w" in mode:
        return builtins.open(name, mode, buffering=1, encoding="utf-8")
    return builtins.open(name, mode, *args, **kwargs)


sys.argv = ["orca", "--replace", "--debug-file", debug_file]
runpy.run_path("/usr/bin/orca", init_globals={"open": line_buffered_open}, run_name="__main__")
