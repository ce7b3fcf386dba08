#!/usr/bin/env bash
# Builds the web version and serves it on this machine only: http://127.0.0.1:8080/
#   scripts/web/serve.sh [PORT]         build, then serve until Ctrl-C
#   scripts/web/serve.sh --no-build [PORT]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=true
if [ "${1:-}" = "--no-build" ]; then build=false; shift; fi
port=${1:-8080}
$build && scripts/web/build.sh
echo "serving build/web/dist on http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/dist
