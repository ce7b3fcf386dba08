#!/usr/bin/env bash
# Kill -9 torture of the save file and the settings file: a writer saves both as fast as it
# can and is killed at a random moment, ROUNDS times; after every kill both files are read as
# the game reads them. Prints the rounds, the torn files found and the temporary files left
# (which the next start of the game removes).
#   tools/torture/kill_loop.sh [ROUNDS] [BUILD_DIR]
set -euo pipefail
rounds=${1:-400}
build=${2:-build/release}
tool="$build/tools/savestress/savestress"
[ -x "$tool" ] || tool="$build/tools/savestress"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

torn=0
leftover=0
for ((i = 1; i <= rounds; i++)); do
    "$tool" write "$dir" "$i" 0 &
    pid=$!
    # 1 to 40 ms: a kill lands anywhere in a save, often in the middle of one.
    sleep "0.0$(printf '%02d' $((RANDOM % 40 + 1)))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if ! line=$("$tool" check "$dir"); then
        torn=$((torn + 1))
        echo "round $i: $line"
    fi
    n=${line##*temporaries=}
    leftover=$((leftover + n))
    # As the next start of the game does (DataFolderLock): stale temporaries go.
    find "$dir" -maxdepth 1 -name '*.tmp-????????' -delete
done
echo "kill -9 rounds: $rounds, torn files: $torn, rounds that left a temporary file: $leftover"
[ "$torn" -eq 0 ]
