#!/usr/bin/env bash
# Start-up in a window, against the least an SDL program needs to show a frame.
#   bench/window_start/run.sh [BUILD_DIR] [ROUNDS]
# Under Xvfb with the software renderer, it times, alternating, ROUNDS runs of
#   minimal_window            open the window, draw one frame, exit
#   pennantia --frames 1      open the window, load the boot scene, draw its first frame, exit
#   both again, ended at their first presented frame (exit_at_first_present preloaded)
#   pennantia --autoplay      the same up to the main menu's first frame (expect MainMenuScreen)
# and prints the medians, the ratios to the floor (targets: start to first frame at most 1.1,
# start, one frame and quit at most 1.3) and the menu time minus the 5 s of specified waits
# (the 2 s splash and the 3 s loading delay).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/bench} # the bench preset builds the game and minimal_window
rounds=${2:-7}
game="$build/app/pennantia"
minimal="$build/bench/minimal_window"
first="$(cd "$build/bench" && pwd)/libexit_at_first_present.so"
for p in "$game" "$minimal" "$first"; do
    [ -e "$p" ] || { echo "run.sh: $p is not built" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb :93 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 0.5
export DISPLAY=:93 SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
printf 'expect MainMenuScreen\n' >"$work/menu.txt"

seconds() { # command... -> wall seconds
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

: >"$work/min"; : >"$work/boot"; : >"$work/menu"; : >"$work/min1"; : >"$work/boot1"
for _ in $(seq "$rounds"); do
    seconds "$minimal" >>"$work/min"
    seconds "$game" --data-dir "$work/data" --frames 1 >>"$work/boot"
    seconds env LD_PRELOAD="$first" "$minimal" >>"$work/min1"
    seconds env LD_PRELOAD="$first" "$game" --data-dir "$work/data" --frames 1 >>"$work/boot1"
    seconds "$game" --data-dir "$work/data" --autoplay "$work/menu.txt" >>"$work/menu"
done
min=$(median <"$work/min")
min1=$(median <"$work/min1")
boot1=$(median <"$work/boot1")
boot=$(median <"$work/boot")
menu=$(median <"$work/menu")
printf 'minimal SDL window, one frame:   %.3f s\n' "$min"
printf 'pennantia to the boot frame:     %.3f s  (ratio %.2f)\n' "$boot" "$(echo "$boot / $min" | bc -l)"
printf 'minimal to its first present:    %.3f s\n' "$min1"
printf 'pennantia to its first present:  %.3f s  (ratio %.2f)\n' "$boot1" "$(echo "$boot1 / $min1" | bc -l)"
printf 'pennantia to the main menu:      %.3f s  (minus 5 s of waits: %.3f s)\n' "$menu" "$(echo "$menu - 5" | bc -l)"
