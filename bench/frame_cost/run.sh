#!/usr/bin/env bash
# The frame costs beside their floor (bench/frame_cost_bench.cpp) in a window under Xvfb with
# the software renderer the game takes there, at 540 x 960 and at 1080 x 1920.
#   bench/frame_cost/run.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/bench}
bench="$build/bench/frame_cost_bench"
[ -x "$bench" ] || { echo "run.sh: $bench is not built" >&2; exit 1; }
Xvfb :94 -screen 0 1200x2000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 0.5
export DISPLAY=:94 SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
for size in 540x960 1080x1920; do
    echo "== $size"
    PENNANTIA_BENCH_SIZE=$size "$bench" --benchmark_counters_tabular=true
done
