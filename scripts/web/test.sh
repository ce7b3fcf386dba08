#!/usr/bin/env bash
# The web build's tests: the engine's and game's test programs built with em++ and run under
# node, then the browser test (tests/web) in headless Chromium against the served build.
#   scripts/web/test.sh             both
#   scripts/web/test.sh --unit      only the test programs under node
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${JOBS:-4}

scripts/web/build.sh --tests
ctest --preset web -j "$jobs"
[ "${1:-}" = "--unit" ] && exit 0
tests/web/run.sh
