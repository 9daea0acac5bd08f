#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# `make run` builds the game and what it needs, nothing more. The Makefile
# sends it through the game's own target, and CMake's build graph (read
# through its file API in a fresh build folder) gives that target no test,
# benchmark or tool among everything it depends on. `make install` and
# `make package` build only the game and its documents, a fresh build folder
# has no tests or benchmarks unless asked, and none of the three installs a
# package that only the tests need.
set -euo pipefail
src=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
grep -Eq '^run: game$' "$src/Makefile" || fail "make run does not go through the game-only target"
grep -Eq -- '--target luokapo$' "$src/Makefile" || fail "the game-only target builds more than luokapo"
grep -Eq -- '--target luokapo luokapo-docs$' "$src/Makefile" || fail "make install builds more than the game and its documents"
grep -Eq -- '--target luokapo luokapo-docs$' "$src/tools/package.sh" || fail "make package builds more than the game and its documents"
for set in run install package; do
    for only_for_tests in libgtest-dev libbenchmark-dev xvfb weston lintian python3-pyatspi; do
        "$src/tools/setup.sh" "$set" --list | grep -qx "$only_for_tests" && fail "tools/setup.sh $set installs $only_for_tests"
    done
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/.cmake/api/v1/query"
touch "$tmp/.cmake/api/v1/query/codemodel-v2"
cmake -S "$src" -B "$tmp" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
/usr/bin/python3 - "$tmp/.cmake/api/v1/reply" <<'PY'
import glob, json, os, sys
reply = sys.argv[1]
index = json.load(open(sorted(glob.glob(os.path.join(reply, "index-*.json")))[-1]))
model = json.load(open(os.path.join(reply, index["reply"]["codemodel-v2"]["jsonFile"])))
targets = {}
for t in model["configurations"][0]["targets"]:
    targets[t["id"]] = json.load(open(os.path.join(reply, t["jsonFile"])))
game = next(t for t in targets.values() if t["name"] == "luokapo")
needed, todo = set(), [game["id"]]
while todo:
    tid = todo.pop()
    if tid in needed:
        continue
    needed.add(tid)
    todo += [d["id"] for d in targets[tid].get("dependencies", [])]
sources = sorted({s["path"] for tid in needed for s in targets[tid].get("sources", [])
                  if not s.get("isGenerated")})
strays = [s for s in sources if s.split("/")[0] in ("tests", "bench", "tools")]
names = sorted(targets[t]["name"] for t in needed)
if strays:
    sys.exit("FAIL: make run would also build " + ", ".join(strays))
unasked = sorted(t["name"] for t in targets.values()
                 if any(s["path"].split("/")[0] in ("tests", "bench") for s in t.get("sources", [])))
if unasked:
    sys.exit("FAIL: a fresh build folder builds tests or benchmarks unasked: " + ", ".join(unasked))
print("make run builds %s: %d sources, none from tests, benchmarks or tools" % (", ".join(names), len(sources)))
PY
echo "make run builds the game only — 1 passed, 0 failed"
