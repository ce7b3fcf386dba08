#!/usr/bin/env bash
# Two processes saving the same save file and settings file at once (what two copies of the
# game on one folder would do; the program refuses that, the stores must survive it anyway),
# while a third reads both as the game does. Prints the checks made and the torn files found.
#   tools/torture/concurrent_writers.sh [ROUNDS] [BUILD_DIR]
set -euo pipefail
rounds=${1:-1000}
build=${2:-build/release}
tool="$build/tools/savestress/savestress"
[ -x "$tool" ] || tool="$build/tools/savestress"
dir=$(mktemp -d)
trap 'kill $a $b 2>/dev/null || true; rm -rf "$dir"' EXIT

"$tool" write "$dir" 1 1 # both files exist before the race starts
"$tool" write "$dir" 1 0 &
a=$!
"$tool" write "$dir" 2 0 &
b=$!
torn=0
seen1=0
seen2=0
for ((i = 1; i <= rounds; i++)); do
    if ! line=$("$tool" check "$dir"); then
        torn=$((torn + 1))
        echo "check $i: $line"
    fi
    case "$line" in *"save=1/"*) seen1=$((seen1 + 1)) ;; *"save=2/"*) seen2=$((seen2 + 1)) ;; esac
done
kill $a $b 2>/dev/null || true
wait $a $b 2>/dev/null || true
final=$("$tool" check "$dir") || torn=$((torn + 1))
echo "concurrent checks: $rounds (writer 1 seen $seen1, writer 2 seen $seen2), torn files: $torn; after both stopped: $final"
[ "$torn" -eq 0 ]
