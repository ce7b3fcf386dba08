#!/usr/bin/env bash
# The browser test: serves build/web/dist on 127.0.0.1 and runs tests/web/*.test.mjs with node's
# test runner against it, in headless Chromium driven by playwright-core (installed here from
# npm on first use). Build first: scripts/web/build.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
[ -f "$root/build/web/dist/index.html" ] || { echo "tests/web: no web build; run scripts/web/build.sh" >&2; exit 1; }
[ -d "$here/node_modules/playwright-core" ] || (cd "$here" && npm install --silent)

# A free port on the loopback, then the server, stopped however this script ends.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build/web/dist" \
    >"$root/build/web/serve.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
    sleep 0.1
done

cd "$here"
PENNANTIA_WEB_URL="http://127.0.0.1:$port/" node --test --test-reporter=spec ./*.test.mjs
