#!/usr/bin/env bash
# Start-up against the size of the question bank: the shipped bank's questions repeated to
# 81, 324, 1,296 and 4,050 questions (shared among the four positions), each bank in a copy of
# the content folder, and the game run headless to its main menu (--autoplay "expect
# MainMenuScreen") ROUNDS times each, alternating. Prints the median wall time and peak memory
# of each size and their ratios to the 81-question bank (target: within 1.10 at 4,050).
#   bench/bank_scale/run.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
rounds=${2:-7}
game="$build/app/pennantia"
[ -x "$game" ] || { echo "run.sh: $game is not built" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "run.sh: needs GNU time (/usr/bin/time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'expect MainMenuScreen\n' >"$work/menu.txt"
sizes="81 324 1296 4050"
for n in $sizes; do
    mkdir -p "$work/c$n/data"
    for item in content/*; do
        [ "$(basename "$item")" = data ] || ln -s "$PWD/$item" "$work/c$n/"
    done
    for item in content/data/*; do
        [ "$(basename "$item")" = questions.json ] || ln -s "$PWD/$item" "$work/c$n/data/"
    done
    python3 - "$n" content/data/questions.json "$work/c$n/data/questions.json" <<'PY'
import json, sys
n, source, target = int(sys.argv[1]), sys.argv[2], sys.argv[3]
bank = json.load(open(source))
entries = bank["categoriesQuestionData"]
for k, entry in enumerate(entries):
    own = entry["questions"]
    wanted = n // len(entries) + (1 if k < n % len(entries) else 0)
    entry["questions"] = [dict(own[i % len(own)], questionIndex=i + 1) for i in range(wanted)]
json.dump(bank, open(target, "w"), indent=1)
PY
done

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
for _ in $(seq "$rounds"); do
    for n in $sizes; do
        rm -rf "$work/d$n"
        start=$(date +%s.%N)
        if ! /usr/bin/time -f "%M" -o "$work/t" "$game" --headless --data-dir "$work/d$n" \
            --content-dir "$work/c$n" --autoplay "$work/menu.txt" >/dev/null 2>&1; then
            echo "run.sh: the game did not reach its menu with the $n-question bank" >&2
            exit 1
        fi
        end=$(date +%s.%N)
        echo "$end - $start" | bc -l >>"$work/wall$n"
        cat "$work/t" >>"$work/peak$n"
    done
done
base_wall=$(median <"$work/wall81")
base_peak=$(median <"$work/peak81")
printf '%9s %12s %12s %10s %10s\n' questions "to menu (s)" "peak (MiB)" "time x" "memory x"
for n in $sizes; do
    wall=$(median <"$work/wall$n")
    peak=$(median <"$work/peak$n")
    printf '%9s %12.3f %12.1f %10.2f %10.2f\n' "$n" "$wall" "$(echo "$peak / 1024" | bc -l)" \
        "$(echo "$wall / $base_wall" | bc -l)" "$(echo "$peak / $base_peak" | bc -l)"
done
