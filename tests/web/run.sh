#!/usr/bin/env bash
# The browser test: tests/web/*.test.mjs with node's test runner, in headless Chromium driven by
# playwright-core (installed here from npm on first use). The test serves build/web/dist itself
# on 127.0.0.1 (it takes the server away and changes what it serves). Build first:
# scripts/web/build.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
[ -f "$root/build/web/dist/index.html" ] || { echo "tests/web: no web build; run scripts/web/build.sh" >&2; exit 1; }
[ -d "$here/node_modules/playwright-core" ] || (cd "$here" && npm install --silent)

cd "$here"
PENNANTIA_WEB_DIST="$root/build/web/dist" node --test --test-reporter=spec ./*.test.mjs
