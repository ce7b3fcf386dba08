#!/usr/bin/env bash
# Seeds every fuzz target and runs each for SECONDS (libFuzzer, clang build). The seeds give
# each target a head start on the paths that once crashed the game: JSON nested far deeper
# than the reader allows (100,000 levels, about 100 KB), just past the limit, and whole valid
# inputs. Prints the executions and the outcome of every target.
#   CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DPENNANTIA_BUILD_TESTS=OFF -DPENNANTIA_BUILD_BENCH=OFF
#   cmake --build build/fuzz -j 4
#   tools/fuzz/run.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
seconds=${1:-60}
build=${2:-build/fuzz}
corpus="$build/fuzz-corpus"

brackets() { head -c "$1" /dev/zero | tr '\0' "$2"; }

seed() { # seed TARGET NAME: the rest of the input on stdin
    mkdir -p "$corpus/$1"
    cat >"$corpus/$1/$2"
}

record='{"isFirstLaunch":false,"playerStats":[12.5,0,83.4,0,0]}'
# save_read_fuzz: the first byte picks the stage (1: JSON enciphered first).
printf '\001%s' "$record" | seed save_read_fuzz record
{ printf '\001{"playerStats":'; brackets 300 '['; brackets 300 ']'; printf '}'; } |
    seed save_read_fuzz just_too_deep
{ printf '\001{"playerStats":'; brackets 100000 '['; brackets 100000 ']'; printf '}'; } |
    seed save_read_fuzz deep
{ printf '\001{"playerStats":'; brackets 100000 '['; } | seed save_read_fuzz deep_unfinished
# save_decode_fuzz: the first byte even: the text as it stands.
if [ -x build/release/tools/savetool ]; then
    { printf '\000'; printf '%s' "$record" |
        build/release/tools/savetool encode --password fuzz-password; } |
        seed save_decode_fuzz record
fi
printf '\001some ciphertext bytes' | seed save_decode_fuzz raw
# content_load_fuzz: a scene or template text.
printf '{"objects":[{"name":"A","components":[{"type":"Probe","speed":2,"label":"x","points":[[1,2,3]]}],"children":[{"name":"B"}]}]}' |
    seed content_load_fuzz scene
{ printf '{"objects":[{"name":"A","components":[{"type":"Probe","points":'; brackets 100000 '[';
    brackets 100000 ']'; printf '}]}]}'; } | seed content_load_fuzz deep_field
{ printf '{"objects":'; brackets 300 '['; brackets 300 ']'; printf '}'; } |
    seed content_load_fuzz just_too_deep

status=0
for target in save_read_fuzz save_decode_fuzz content_load_fuzz; do
    exe="$build/tools/$target"
    [ -x "$exe" ] || { echo "$target: not built (needs clang)"; status=1; continue; }
    log="$build/$target.log"
    if "$exe" -max_total_time="$seconds" -max_len=210000 -print_final_stats=1 \
        -artifact_prefix="$build/$target-" "$corpus/$target" >"$log" 2>&1; then
        outcome="no crash"
    else
        outcome="FAILED (see $log)"
        status=1
    fi
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    echo "$target: $seconds s, $runs executions, $outcome"
done
exit $status
