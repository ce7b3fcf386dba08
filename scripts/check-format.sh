#!/usr/bin/env bash
# Checks that every C++ file under the source folders is laid out as the project's
# .clang-format says; lists the ones that are not and exits 1. With --fix, formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed (./setup.sh)" >&2; exit 2; }
mapfile -t files < <(git ls-files -- engine app game tests tools bench | grep -E '\.(cpp|hpp|h)$')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
bad=()
for f in "${files[@]}"; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
    echo "check-format: not formatted (run scripts/check-format.sh --fix):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files formatted"
