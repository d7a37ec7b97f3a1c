#!/usr/bin/env bash
# Which shell tests ctest runs alone: those that drive the program on an X
# server (they source scripts/drive.sh), and no others.
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
ctest=$(dirname "${TARVO_CMAKE:-$(command -v cmake)}")/ctest
listing=$("$ctest" --test-dir "$TARVO_BUILD_DIR" --show-only=json-v1) || fail "ctest lists no tests"
faults=$(python3 -c '
import json, sys
for test in json.loads(sys.argv[1])["tests"]:
    command = test.get("command") or [""]
    script = command[-1]
    if not script.endswith(".sh"):
        continue
    props = {p["name"]: p["value"] for p in test.get("properties", [])}
    alone = bool(props.get("RUN_SERIAL"))
    drives = "scripts/drive.sh" in open(script).read()
    if alone != drives:
        print(test["name"], "runs alone" if alone else "runs beside others",
              "and drives X" if drives else "and needs no X server")
' "$listing")
[ -z "$faults" ] || fail "$faults"
echo "only the shell tests that drive X run alone"
